import { describe, expect, it } from 'vitest';
import {
  getJotlingFilename,
  getJotlingKey,
  isSameJotling,
  parseJotlingFilename,
  splitJotlingKey,
  type Jotling,
} from './jotling';

describe('parseJotlingFilename', () => {
  it.each([
    ['one space', '2025-01-01 Getting Started.md', { date: '2025-01-01', title: 'Getting Started' }],
    ['two spaces', '2025-01-01  Getting Started.md', { date: '2025-01-01', title: 'Getting Started' }],
    ['a tab', '2025-01-01\tGetting Started.md', { date: '2025-01-01', title: 'Getting Started' }],
    ['no-break space', '2025-01-01\u00a0Notes.md', { date: '2025-01-01', title: 'Notes' }],
    ['zero-width no-break space', '2025-01-01\ufeffNotes.md', { date: '2025-01-01', title: 'Notes' }],
    ['ideographic space', '2025-01-01\u3000Notes.md', { date: '2025-01-01', title: 'Notes' }],
    ['title of white space only keeps the last one', '2025-01-01   .md', { date: '2025-01-01', title: ' ' }],
    ['double extension keeps the first in the title', '2025-01-01 Plan.md.md', { date: '2025-01-01', title: 'Plan.md' }],
    ['bars and inner spaces stay in the title', '2025-01-01 a | b  c.md', { date: '2025-01-01', title: 'a | b  c' }],
    ['calendar is not checked', '2025-13-32 Odd.md', { date: '2025-13-32', title: 'Odd' }],
  ])('%s', (_case, name, expected) => {
    expect(parseJotlingFilename(name, 42)).toEqual({ ...expected, ts: 42 });
  });

  it.each([
    ['one-digit month', '2025-1-01 Title.md'],
    ['one-digit day', '2025-01-1 Title.md'],
    ['capitalised extension', '2025-01-01 Title.MD'],
    ['other extension', '2025-01-01 Title.txt'],
    ['hidden prefix', '.2025-01-01 Title.md'],
    ['empty title', '2025-01-01 .md'],
    ['no white space after the date', '2025-01-01Title.md'],
    ['no date', 'Title.md'],
    ['non-ASCII digits', '٢٠٢٥-01-01 Title.md'],
    ['line feed in the title', '2025-01-01 a\nb.md'],
    ['line separator in the title', '2025-01-01 a\u2028b.md'],
    ['text after the extension', '2025-01-01 Title.md.bak'],
  ])('rejects %s', (_case, name) => {
    expect(parseJotlingFilename(name, 0)).toBeNull();
  });

  it('gives records with one key for names that differ only in the white space after the date', () => {
    const keys = ['2025-01-01 A.md', '2025-01-01  A.md', '2025-01-01\tA.md'].map((name) =>
      getJotlingKey(parseJotlingFilename(name, 0)!),
    );
    expect(new Set(keys)).toEqual(new Set(['2025-01-01|A']));
  });
});

describe('file name and key', () => {
  it('round-trips the seed name', () => {
    const jotling = parseJotlingFilename('2025-01-01 Getting Started.md', 7)!;
    expect(getJotlingKey(jotling)).toBe('2025-01-01|Getting Started');
    expect(getJotlingFilename(jotling)).toBe('2025-01-01 Getting Started.md');
  });

  it('recomputes the name with a single space whatever the listed name was', () => {
    expect(getJotlingFilename(parseJotlingFilename('2025-01-01\t\tA.md', 0)!)).toBe('2025-01-01 A.md');
  });

  it('writes an empty title as a name the parser refuses', () => {
    const name = getJotlingFilename({ date: '2025-01-01', title: '' });
    expect(name).toBe('2025-01-01 .md');
    expect(parseJotlingFilename(name, 0)).toBeNull();
  });

  it.each([
    ['a | b', '2025-01-01|a | b'],
    ['|', '2025-01-01||'],
    ['x||y|', '2025-01-01|x||y|'],
  ])('keeps bars in the title %j when splitting a key at its first bar', (title, key) => {
    expect(getJotlingKey({ date: '2025-01-01', title })).toBe(key);
    expect(splitJotlingKey(key)).toEqual({ date: '2025-01-01', title });
  });
});

describe('isSameJotling', () => {
  const note: Jotling = { date: '2025-01-01', title: 'A', ts: 1 };
  it.each([
    ['none and none', null, undefined, true],
    ['none and a record', null, note, false],
    ['a record and none', note, null, false],
    ['different ts', note, { ...note, ts: 99 }, true],
    ['title differs in case', note, { ...note, title: 'a' }, false],
    ['date differs', note, { ...note, date: '2025-01-02' }, false],
  ])('%s', (_case, a, b, expected) => {
    expect(isSameJotling(a, b)).toBe(expected);
  });
});
