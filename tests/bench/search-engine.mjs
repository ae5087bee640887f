// The search engine (WebAssembly) side by side with MiniSearch configured by
// the same rules, in this one process, on the seeded 10,000-note corpus:
// index build time, query latency over a mixed query set (typed prefixes,
// words, typos, several terms), memory, export size and import time.
import v8 from 'node:v8';
import vm from 'node:vm';
import MiniSearch from 'minisearch';
import createEngine from '../../build/search-engine/engine.mjs';
import { createRandom, generateCorpus } from '../../scripts/corpus.mjs';
import { createReference, referenceOptions, splitText } from '../../search/engine/minisearch-reference.mjs';

v8.setFlagsFromString('--expose-gc');
const gc = vm.runInNewContext('gc');

const NOTE_COUNT = 10_000;

function heapUsed() {
  gc();
  gc();
  return process.memoryUsage().heapUsed;
}

function timed(action) {
  const start = performance.now();
  const result = action();
  return [performance.now() - start, result];
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];
}

function mixedQueries(notes) {
  const random = createRandom(99);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const wordOf = () => pick(splitText(pick(notes).body).filter((w) => w.length > 2)) ?? 'note';
  const queries = [];
  // Typing words letter by letter, as the search box sends them.
  for (let i = 0; i < 60; i++) {
    const word = wordOf();
    for (let end = 1; end <= word.length; end++) queries.push(word.slice(0, end));
  }
  for (let i = 0; i < 300; i++) queries.push(wordOf());
  for (let i = 0; i < 150; i++) {
    const word = wordOf();
    const at = Math.floor(random() * word.length);
    queries.push(word.slice(0, at) + word.slice(at + 1));
  }
  for (let i = 0; i < 150; i++) queries.push(`${wordOf()} ${wordOf().slice(0, 4)}`);
  return queries;
}

function latencies(search, queries) {
  for (const query of queries.slice(0, 100)) search(query);  // warm up
  const times = queries.map((query) => timed(() => search(query))[0]);
  return times.sort((a, b) => a - b);
}

const sameIds = (a, b) => a.length === b.length && a.every((id, i) => id === b[i]);

const notes = generateCorpus({ seed: 1, count: NOTE_COUNT });
const documents = notes.map((note) => ({ id: `${note.date}|${note.title}`, ...note }));
const textBytes = documents.reduce((sum, d) => sum + d.body.length + d.title.length, 0);
const queries = mixedQueries(notes);

let base = heapUsed();
const reference = createReference();
const [referenceBuild] = timed(() => documents.forEach((d) => reference.add(d)));
const referenceMemory = heapUsed() - base;

const engine = await createEngine();
base = heapUsed();
const engineMemoryBefore = engine.memoryBytes;
const [engineBuild] = timed(() => documents.forEach((d) => engine.add(d)));
const engineMemory = heapUsed() - base + engine.memoryBytes - engineMemoryBefore;

const referenceTimes = latencies((q) => reference.search(q), queries);
const engineTimes = latencies((q) => engine.search(q), queries);

let identical = 0;
for (const query of queries) {
  const ours = engine.search(query).map((r) => r.id).sort();
  const theirs = reference.search(query).map((r) => r.id).sort();
  if (sameIds(ours, theirs)) identical++;
}

const [referenceExport, referenceJson] = timed(() => JSON.stringify(reference));
const [engineExport, engineText] = timed(() => engine.exportIndex());
const [referenceImport] = timed(() => MiniSearch.loadJSON(referenceJson, referenceOptions));
const restored = await createEngine();
const [engineImport] = timed(() => restored.importIndex(engineText));

const ms = (value) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;
const mb = (value) => `${(value / 1e6).toFixed(1)} MB`;
const rows = [
  ['index build', ms(referenceBuild), ms(engineBuild), referenceBuild / engineBuild, '≥ 3×'],
  ['query p50', ms(percentile(referenceTimes, 50)), ms(percentile(engineTimes, 50)),
    percentile(referenceTimes, 50) / percentile(engineTimes, 50), ''],
  ['query p95', ms(percentile(referenceTimes, 95)), ms(percentile(engineTimes, 95)),
    percentile(referenceTimes, 95) / percentile(engineTimes, 95), '≥ 5×'],
  ['query max', ms(referenceTimes.at(-1)), ms(engineTimes.at(-1)), referenceTimes.at(-1) / engineTimes.at(-1), ''],
  ['memory', mb(referenceMemory), mb(engineMemory), referenceMemory / engineMemory, '≥ 3×'],
  ['export size', mb(referenceJson.length), mb(engineText.length), referenceJson.length / engineText.length, ''],
  ['export time', ms(referenceExport), ms(engineExport), referenceExport / engineExport, ''],
  ['import time', ms(referenceImport), ms(engineImport), referenceImport / engineImport, '≥ 5×'],
];
console.log(`search engine (WebAssembly) vs MiniSearch: ${NOTE_COUNT} notes, ${mb(textBytes * 2)} of UTF-16 text, ` +
  `${queries.length} queries`);
console.log(`${'figure'.padEnd(14)}${'MiniSearch'.padStart(14)}${'engine'.padStart(12)}${'ratio'.padStart(9)}  target`);
for (const [name, theirs, ours, ratio, target] of rows) {
  console.log(`${name.padEnd(14)}${theirs.padStart(14)}${ours.padStart(12)}${`${ratio.toFixed(1)}×`.padStart(9)}  ${target}`);
}
console.log(`identical result sets: ${identical} of ${queries.length} queries`);
if (identical !== queries.length) process.exitCode = 1;
