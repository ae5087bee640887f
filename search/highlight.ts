/**
 * Marks the words of a search query in titles and in rendered note bodies.
 *
 * Text is handled as a list of units: one character, or in HTML one whole character reference
 * (`&amp;`, `&#38;`, ...), which stands for its character when matching and is copied through
 * unchanged, so a mark never cuts a reference in two.
 */

interface TextUnit {
  /** The unit as it appears in the source text. */
  source: string;
  /** The character it stands for, lower-cased for case-insensitive matching. */
  folded: string;
}

const HTML_ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

/** Escapes the four characters that could start markup or end an attribute; apostrophes stay. */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (character) => HTML_ESCAPES[character]);
}

/** The query lower-cased and split at white space; unlike search terms, punctuation stays. */
export function queryWords(query: string): string[] {
  return query.toLowerCase().split(/\s+/).filter((word) => word !== '');
}

export function highlightTitle(title: string, query: string): string {
  const words = queryWords(query);
  if (words.length === 0) return escapeHtml(title);
  const units = Array.from(title, (character) => ({ source: escapeHtml(character), folded: character.toLowerCase() }));
  return markUnits(units, words);
}

/** A tag is a run from "<" to the next ">" with at least one character between them. */
const TAG_PATTERN = /<[^>]+>/g;

export function highlightHtml(html: string, query: string): string {
  const words = queryWords(query);
  if (words.length === 0) return html;
  let result = '';
  let textStart = 0;
  for (const tag of html.matchAll(TAG_PATTERN)) {
    result += markUnits(htmlTextUnits(html.slice(textStart, tag.index)), words) + tag[0];
    textStart = tag.index + tag[0].length;
  }
  return result + markUnits(htmlTextUnits(html.slice(textStart)), words);
}

const REFERENCE_OR_CHARACTER = /&(?:#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);|[\s\S]/gu;

/**
 * The rendered bodies come from a sanitiser's serialisation, which writes only these named
 * references; any other name is still kept whole but matches no word.
 */
const NAMED_REFERENCES: Record<string, string> = {
  amp: '&',
  lt: '<',
  gt: '>',
  quot: '"',
  apos: "'",
  nbsp: '\u00a0',
};
const UNKNOWN_CHARACTER = '\ufffc';

function htmlTextUnits(text: string): TextUnit[] {
  return Array.from(text.matchAll(REFERENCE_OR_CHARACTER), ([source]) => ({
    source,
    folded: source.length > 1 && source.startsWith('&') ? decodeReference(source).toLowerCase() : source.toLowerCase(),
  }));
}

function decodeReference(reference: string): string {
  const name = reference.slice(1, -1);
  if (!name.startsWith('#')) return NAMED_REFERENCES[name] ?? UNKNOWN_CHARACTER;
  const codePoint = /^#[xX]/.test(name) ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
  return codePoint > 0 && codePoint <= 0x10ffff ? String.fromCodePoint(codePoint) : UNKNOWN_CHARACTER;
}

/**
 * Marks each word in query order, left to right without overlap; an occurrence that would touch
 * a mark made for an earlier word is skipped. Matches must begin and end on unit boundaries.
 */
function markUnits(units: TextUnit[], words: string[]): string {
  const folded = units.map((unit) => unit.folded).join('');
  const unitAt = new Map<number, number>();
  let offset = 0;
  units.forEach((unit, index) => {
    unitAt.set(offset, index);
    offset += unit.folded.length;
  });
  unitAt.set(offset, units.length);

  const markedUnits = new Array<boolean>(units.length).fill(false);
  const markStarts = new Map<number, number>();
  for (const word of words) {
    let from = 0;
    for (let found = folded.indexOf(word, from); found >= 0; found = folded.indexOf(word, from)) {
      const first = unitAt.get(found);
      const end = unitAt.get(found + word.length);
      if (first === undefined || end === undefined || markedUnits.slice(first, end).some(Boolean)) {
        from = found + 1;
        continue;
      }
      markedUnits.fill(true, first, end);
      markStarts.set(first, end);
      from = found + word.length;
    }
  }
  return renderMarks(units, markStarts);
}

function renderMarks(units: TextUnit[], markStarts: Map<number, number>): string {
  let result = '';
  let index = 0;
  while (index < units.length) {
    const end = markStarts.get(index);
    if (end === undefined) {
      result += units[index].source;
      index += 1;
    } else {
      result += `<mark>${units.slice(index, end).map((unit) => unit.source).join('')}</mark>`;
      index = end;
    }
  }
  return result;
}
