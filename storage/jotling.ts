/** One note. Its identity is `date` and `title` (case-sensitive); `ts` only orders and detects changes. */
export interface Jotling {
  /** `YYYY-MM-DD`, chosen by the user; independent of the file's timestamps. */
  date: string;
  /** The rest of the file name, kept exactly as written. */
  title: string;
  /** Modification time in ms since the epoch; readers treat a missing value as 0. */
  ts: number;
}

/**
 * Date, white space, title, ".md". JavaScript's `\d` is ASCII-only without the `u` flag, `\s`
 * covers the Unicode spaces and the zero-width no-break space, and `.` stops at line terminators —
 * exactly the classes the file names are defined with. Greedy `\s+` makes the title start at its
 * first non-space character; greedy `.+` makes it run to the last ".md".
 */
const FILENAME_PATTERN = /^(\d{4}-\d{2}-\d{2})\s+(.+)\.md$/;

export function getJotlingKey(jotling: Pick<Jotling, 'date' | 'title'>): string {
  return `${jotling.date}|${jotling.title}`;
}

/** Splits a key at its first bar: dates never hold one, titles may. */
export function splitJotlingKey(key: string): Pick<Jotling, 'date' | 'title'> {
  const bar = key.indexOf('|');
  return bar < 0 ? { date: key, title: '' } : { date: key.slice(0, bar), title: key.slice(bar + 1) };
}

export function getJotlingFilename(jotling: Pick<Jotling, 'date' | 'title'>): string {
  return `${jotling.date} ${jotling.title}.md`;
}

export function parseJotlingFilename(filename: string, modifiedAt: number): Jotling | null {
  const match = FILENAME_PATTERN.exec(filename);
  return match ? { date: match[1], title: match[2], ts: modifiedAt } : null;
}

export function isSameJotling(a: Jotling | null | undefined, b: Jotling | null | undefined): boolean {
  if (!a || !b) return !a && !b;
  return a.date === b.date && a.title === b.title;
}
