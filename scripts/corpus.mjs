#!/usr/bin/env node
// Seeded generator of realistic notes, shared by the benchmarks and tests so
// that every figure is measured on the same notes: sizes from one line to long
// documents, markdown, a Zipf-like vocabulary with a long tail, and the text
// that makes searching hard (accents, Greek with final sigma, dotted capital
// I, ligatures, CJK, emoji, symbols such as c++ or $100, e-mail addresses).
//
// As a program: node scripts/corpus.mjs --count N [--seed S] --out FOLDER
// writes N notes as "YYYY-MM-DD Title.md" files whose modification time is the note's ts.
import { mkdirSync, utimesSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

/** A small fast seeded generator (mulberry32): numbers in [0, 1). */
export function createRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const COMMON = `the of and to a in is it you that he was for on are with as I his they be at one have this
from or had by hot word but what some we can out other were all there when up use your how said an each she
which do their time if will way about many then them write would like so these her long make thing see him two
has look more day could go come did number sound no most people my over know water than call first who may down
side been now find any new work part take get place made live where after back little only round man year came
show every good me give our under name very through just form sentence great think say help low line differ turn
cause much mean before move right boy old too same tell does set three want air well also play small end put home
read hand port large spell add even land here must big high such follow act why ask men change went light kind off
need house picture try us again animal point mother world near build self earth father head stand own page should
country found answer school grow study still learn plant cover food sun four between state keep eye never last let
thought city tree cross farm hard start might story saw far sea draw left late run while press close night real life
few north open seem together next white children begin got walk example ease paper group always music those both
mark often letter until mile river car feet care second book carry took science eat room friend began idea fish
mountain stop once base hear horse cut sure watch color face wood main enough plain girl usual young ready above ever
red list though feel talk bird soon body dog family direct pose leave song measure door product black short numeral
class wind question happen complete ship area half rock order fire south problem piece told knew pass since top whole
king space heard best hour better true during hundred five remember step early hold west ground interest reach fast
verb sing listen six table travel less morning ten simple several vowel toward war lay against pattern slow center
love person money serve appear road map rain rule govern pull cold notice voice unit power town fine certain fly fall
lead cry dark machine note wait plan figure star box noun field rest correct able pound done beauty drive stood
contain front teach week final gave green oh quick develop ocean warm free minute strong special mind behind clear
tail produce fact street inch multiply nothing course stay wheel full force blue object decide surface deep moon
island foot system busy test record boat common gold possible plane stead dry wonder laugh thousand ago ran check game
shape equate miss brought heat snow tire bring yes distant fill east paint language among meeting meetings notes
notebook notebooks draft drafts project projects budget review release deploy server client database query index
search cache folder editor markdown schedule agenda recipe garden travel invoice receipt journal reading summary`
  .split(/\s+/);

const UNICODE_WORDS = [
  'café', 'naïve', 'Zürich', 'résumé', 'façade', 'São', 'Ångström', 'Straße', 'crème', 'brûlée', 'Málaga',
  'ΟΔΟΣ', 'Σίσυφος', 'ΚΑΛΗΜΕΡΑ', 'ΚΟΣΜΟΣ', 'Ελληνικά', 'ΑΣ', 'ΣΟΦΙΑΣ', 'ΛΟΓΟΣ', 'İstanbul', 'DİKKAT', 'İzmir',
  'ﬁle', 'ﬂow', 'ﬁnal', 'oﬃce', 'diﬀerent', '日本語', 'テキスト', '中文笔记', '东京', '한국어', '메모',
  '🎉', '👍🏽', '❤️', '🚀', '👨‍👩‍👧', '✅', 'Ⅻ', 'Ǆemal', 'ǅ', 'ŉ', 'ΐ',
];

const SYMBOL_TOKENS = [
  'c++', 'C#', '$100', '€20', 'x+y=z', 'a<b', 'b>a', '~home', '50%', '`code`', '^caret', 'a|b', '=>', '<=',
  'e-mail', 'jane.doe@example.com', 'ops-team@jotlings.app', 'https://example.com/path?q=1&r=2', '#project',
  '@alice', '2024-03-01', '10:30', '3.14', 'v1.2.3', 'TODO:', '(see', 'above)', '"quoted"', "it's", 'don’t',
  '«guillemets»', '—', '…', '¿qué?', '¡hola!', 'tab\tinside', 'x²', '±5', '→', '§3', '1/2',
];

const SYLLABLES = ['ka', 'lo', 'mi', 'ren', 'sa', 'tor', 'vel', 'qui', 'zan', 'dor', 'fe', 'gli', 'hab', 'jun',
  'mor', 'nes', 'pra', 'sto', 'ul', 'wen', 'xi', 'yor', 'bri', 'cla', 'dre', 'fro', 'gra', 'ple', 'tri', 'vos'];

function pseudoWord(random) {
  const parts = 1 + Math.floor(random() * 4);
  let word = '';
  for (let i = 0; i < parts; i++) word += SYLLABLES[Math.floor(random() * SYLLABLES.length)];
  return word;
}

function buildVocabulary(random) {
  const tail = new Set();
  while (tail.size < 40000) tail.add(pseudoWord(random));
  return [...COMMON, ...tail];
}

// Zipf-like: rank r is drawn with probability about 1 / r.
function zipfIndex(random, size) {
  return Math.min(size - 1, Math.floor(Math.exp(random() * Math.log(size + 1))) - 1);
}

function pick(random, list) {
  return list[Math.floor(random() * list.length)];
}

function typo(random, word) {
  if (word.length < 4) return word;
  const i = 1 + Math.floor(random() * (word.length - 2));
  switch (Math.floor(random() * 3)) {
    case 0: return word.slice(0, i) + word.slice(i + 1);
    case 1: return word.slice(0, i) + word[i + 1] + word[i] + word.slice(i + 2);
    default: return word.slice(0, i) + pick(random, ['e', 'a', 'o', 'x']) + word.slice(i);
  }
}

function makeWord(random, vocabulary) {
  const roll = random();
  if (roll < 0.02) return pick(random, UNICODE_WORDS);
  if (roll < 0.035) return pick(random, SYMBOL_TOKENS);
  if (roll < 0.04) return String(Math.floor(random() * 100000));
  let word = vocabulary[zipfIndex(random, vocabulary.length)];
  if (roll < 0.05) word = typo(random, word);
  const caseRoll = random();
  if (caseRoll < 0.06) word = word[0].toUpperCase() + word.slice(1);
  else if (caseRoll < 0.065) word = word.toUpperCase();
  return word;
}

function sentence(random, vocabulary) {
  const length = 4 + Math.floor(random() * 14);
  const words = [];
  for (let i = 0; i < length; i++) {
    let word = makeWord(random, vocabulary);
    const decoration = random();
    if (decoration < 0.02) word = `**${word}**`;
    else if (decoration < 0.03) word = `_${word}_`;
    else if (decoration < 0.035) word = `[${word}](https://example.org/${word})`;
    words.push(word);
    if (random() < 0.08) words[words.length - 1] += ',';
  }
  words[0] = words[0][0].toUpperCase() + words[0].slice(1);
  return `${words.join(' ')}${pick(random, ['.', '.', '.', '!', '?', ':', '…'])}`;
}

function block(random, vocabulary) {
  const kind = random();
  if (kind < 0.12) return `${'#'.repeat(1 + Math.floor(random() * 3))} ${sentence(random, vocabulary).slice(0, 40)}`;
  if (kind < 0.3) {
    const items = 2 + Math.floor(random() * 6);
    const marker = pick(random, ['-', '*', '1.', '- [ ]', '- [x]']);
    return Array.from({ length: items }, () => `${marker} ${sentence(random, vocabulary)}`).join('\n');
  }
  if (kind < 0.35) {
    const lines = Array.from({ length: 2 + Math.floor(random() * 6) },
      () => `  const ${pseudoWord(random)} = ${pick(random, SYMBOL_TOKENS)};`);
    return ['```js', ...lines, '```'].join('\n');
  }
  if (kind < 0.4) return `> ${sentence(random, vocabulary)}`;
  const sentences = 1 + Math.floor(random() * 5);
  return Array.from({ length: sentences }, () => sentence(random, vocabulary)).join(' ');
}

function bodyBlocks(random) {
  const size = random();
  if (size < 0.15) return 0;
  if (size < 0.5) return 1 + Math.floor(random() * 3);
  if (size < 0.85) return 4 + Math.floor(random() * 9);
  if (size < 0.97) return 20 + Math.floor(random() * 40);
  return 100 + Math.floor(random() * 200);
}

function makeBody(random, vocabulary) {
  const blocks = bodyBlocks(random);
  if (blocks === 0) return sentence(random, vocabulary);
  const separator = random() < 0.1 ? '\r\n\r\n' : '\n\n';
  return Array.from({ length: blocks }, () => block(random, vocabulary)).join(separator) + '\n';
}

function makeTitle(random, vocabulary) {
  const words = 1 + Math.floor(random() * 4);
  const parts = [];
  for (let i = 0; i < words; i++) {
    const roll = random();
    const word = roll < 0.05 ? pick(random, UNICODE_WORDS) : vocabulary[zipfIndex(random, vocabulary.length)];
    parts.push(i === 0 ? word[0].toUpperCase() + word.slice(1) : word);
  }
  return parts.join(' ');
}

const DAY = 86_400_000;
const FIRST_DAY = Date.UTC(2019, 0, 1);
const DAYS = 7 * 365;

/**
 * Yields count notes {date, title, body, ts}, the same ones for the same seed.
 * Titles are unique within a date, as note identity requires.
 */
export function* generateNotes({ seed = 1, count }) {
  const random = createRandom(seed);
  const vocabulary = buildVocabulary(random);
  const titlesByDate = new Map();
  for (let n = 0; n < count; n++) {
    const day = FIRST_DAY + Math.floor(random() * DAYS) * DAY;
    const date = new Date(day).toISOString().slice(0, 10);
    const titles = titlesByDate.get(date) ?? new Set();
    titlesByDate.set(date, titles);
    let title = makeTitle(random, vocabulary);
    for (let k = 2; titles.has(title); k++) title = `${title} ${k}`;
    titles.add(title);
    const body = makeBody(random, vocabulary);
    const ts = day + Math.floor(random() * 30 * DAY);
    yield { date, title, body, ts };
  }
}

/** The same notes as an array. */
export function generateCorpus({ seed = 1, count }) {
  return [...generateNotes({ seed, count })];
}

function writeFolder({ seed, count, out }) {
  mkdirSync(out, { recursive: true });
  for (const note of generateNotes({ seed, count })) {
    const path = join(out, `${note.date} ${note.title}.md`);
    writeFileSync(path, note.body);
    const seconds = note.ts / 1000;
    utimesSync(path, seconds, seconds);
  }
}

function parseArguments(args) {
  const options = { seed: 1, count: undefined, out: undefined };
  for (let i = 0; i < args.length; i += 2) {
    const [name, value] = [args[i], args[i + 1]];
    if (name === '--seed') options.seed = Number(value);
    else if (name === '--count') options.count = Number(value);
    else if (name === '--out') options.out = value;
    else throw new Error(`unknown option ${name}`);
  }
  if (!Number.isInteger(options.count) || options.count < 0 || !Number.isInteger(options.seed) || !options.out) {
    throw new Error('usage: node scripts/corpus.mjs --count N [--seed S] --out FOLDER');
  }
  return options;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    const options = parseArguments(process.argv.slice(2));
    writeFolder(options);
    console.log(`wrote ${options.count} notes (seed ${options.seed}) to ${options.out}`);
  } catch (error) {
    console.error(error instanceof Error ? error.message : String(error));
    process.exit(2);
  }
}
