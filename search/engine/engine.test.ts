// The engine's JavaScript interface over its WebAssembly build: texts cross
// intact, results carry the stored fields, failures are thrown.
import { describe, expect, it } from 'vitest';
import createEngine, { type EngineDocument } from '@jotlings/search-engine';

const note = (title: string, body: string, ts = 1): EngineDocument => ({
  id: `2024-02-03|${title}`,
  date: '2024-02-03',
  title,
  body,
  ts,
});

describe('search engine module', () => {
  it('adds, replaces, removes and clears notes by id', async () => {
    const engine = await createEngine();
    engine.add(note('Alpha', 'first words'));
    engine.add(note('Beta', 'second words'));
    engine.add(note('Alpha', 'replaced text', 2));
    expect(engine.documentCount).toBe(2);
    expect(engine.search('first')).toEqual([]);
    expect(engine.search('replaced')).toEqual([
      { id: '2024-02-03|Alpha', date: '2024-02-03', title: 'Alpha', ts: 2, score: expect.any(Number) },
    ]);
    engine.remove('2024-02-03|Beta');
    engine.remove('2024-02-03|Unknown');
    expect(engine.has('2024-02-03|Beta')).toBe(false);
    expect(engine.has('2024-02-03|Alpha')).toBe(true);
    // A new note may take the removed one's place inside; its own fields come back.
    engine.add(note('Gamma', 'second words', 3));
    expect(engine.search('second').map((r) => [r.title, r.ts])).toEqual([['Gamma', 3]]);
    engine.clear();
    expect(engine.documentCount).toBe(0);
    expect(engine.search('words')).toEqual([]);
  });

  it('keeps separate instances apart', async () => {
    const [first, second] = await Promise.all([createEngine(), createEngine()]);
    first.add(note('Only', 'here'));
    expect(second.documentCount).toBe(0);
    expect(second.search('here')).toEqual([]);
  });

  it('passes every UTF-16 text through unchanged, unpaired surrogates and NUL included', async () => {
    const engine = await createEngine();
    const odd = ['lone \uD800 high', 'lone \uDC00 low', 'nul \u0000 inside', 'ΟΔΟΣ İstanbul ﬁle 😀'];
    odd.forEach((text) => engine.add(note(text, text)));
    const restored = await createEngine();
    restored.importIndex(engine.exportIndex());
    for (const subject of [engine, restored]) {
      expect(subject.search('\uD800').map((r) => r.title)).toEqual([odd[0]]);
      expect(subject.search('\uDC00').map((r) => r.title)).toEqual([odd[1]]);
      expect(subject.search('\u0000').map((r) => r.title)).toEqual([odd[2]]);
      expect(subject.search('οδος i\u0307stanbul ﬁle').map((r) => r.id)).toEqual([`2024-02-03|${odd[3]}`]);
    }
  });

  it('indexes a 50 MB note', async () => {
    const engine = await createEngine();
    const body = 'lorem ipsum dolor sit amet consectetur adipiscing '.repeat(1_000_000);
    engine.add(note('Huge', `${body} needle`));
    engine.add(note('Small', 'needles'));
    expect(engine.search('needle').map((r) => r.title)).toEqual(['Huge', 'Small']);
    expect(engine.search('adipiscing').map((r) => r.title)).toEqual(['Huge']);
  });

  it('throws on an import it cannot read and is left empty', async () => {
    const engine = await createEngine();
    const cases: Array<[string, RegExp]> = [
      ['not json', /not valid JSON/],
      ['{"format":"jotlings-search-index","version":99,"data":""}', /version 99 is not supported/],
      ['{"format":"jotlings-search-index","version":1,"data":"AAAA"}', /damaged/],
      ['{"serializationVersion":2,"documentCount":0}', /not a search index/],
      ['{"format":"jotlings-search-index","version":1,"data":"é"}', /damaged/],
    ];
    for (const [text, message] of cases) {
      engine.add(note('Kept', 'until the import'));
      expect(() => engine.importIndex(text)).toThrow(message);
      expect(engine.documentCount).toBe(0);
      expect(engine.search('import')).toEqual([]);
    }
  });

  it('refuses arguments that are not texts', async () => {
    const engine = await createEngine();
    const broken = { ...note('Title', 'body'), body: undefined } as unknown as EngineDocument;
    expect(() => engine.add(broken)).toThrow(TypeError);
    expect(() => engine.search(42 as unknown as string)).toThrow(TypeError);
    expect(engine.documentCount).toBe(0);
  });
});
