// The corpus generator every benchmark shares: the same notes for the same
// seed, valid note identities and file names, and the folder it writes.
import { describe, expect, it } from 'vitest';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { generateCorpus } from './corpus.mjs';

describe('corpus generator', () => {
  it('gives the same notes for the same seed and others for another', () => {
    expect(generateCorpus({ seed: 4, count: 50 })).toEqual(generateCorpus({ seed: 4, count: 50 }));
    expect(generateCorpus({ seed: 5, count: 50 })).not.toEqual(generateCorpus({ seed: 4, count: 50 }));
  });

  it('makes notes that are valid and distinct as files', () => {
    const notes = generateCorpus({ seed: 1, count: 3000 });
    const names = new Set(notes.map((n) => `${n.date} ${n.title}.md`));
    expect(names.size).toBe(notes.length);
    for (const note of notes) {
      expect(note.date).toMatch(/^\d{4}-\d{2}-\d{2}$/);
      expect(note.title).not.toMatch(/^$|[/\0]|^\.|^\s|\s$/);
      expect(note.ts).toBeGreaterThanOrEqual(Date.parse(note.date));
    }
    const sizes = notes.map((n) => n.body.length).sort((a, b) => a - b);
    expect(sizes[0]).toBeLessThan(200);
    expect(sizes.at(-1)).toBeGreaterThan(20_000);
  });

  it('writes a folder of notes whose modification times are their ts', () => {
    const folder = mkdtempSync(join(tmpdir(), 'jotlings-corpus-'));
    try {
      execFileSync('node', ['scripts/corpus.mjs', '--count', '20', '--seed', '2', '--out', folder]);
      const notes = generateCorpus({ seed: 2, count: 20 });
      expect(readdirSync(folder).sort()).toEqual(notes.map((n) => `${n.date} ${n.title}.md`).sort());
      for (const note of notes) {
        const path = join(folder, `${note.date} ${note.title}.md`);
        expect(readFileSync(path, 'utf8')).toBe(note.body);
        expect(Math.abs(statSync(path).mtimeMs - note.ts)).toBeLessThan(1);
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
