import type { Jotling } from '../../storage/jotling';

/**
 * Newest date first, then the most recently saved first (a missing time counts as 0); notes equal
 * in both keep their input order, so relevance never decides what comes first. Returns a new list.
 */
export function sortForDisplay(list: readonly Jotling[]): Jotling[] {
  const count = list.length;
  const days = new Float64Array(count);
  const times = new Float64Array(count);
  for (let index = 0; index < count; index += 1) {
    const day = dayNumber(list[index].date);
    if (day < 0) return [...list].sort(compareForDisplay);
    days[index] = day;
    times[index] = list[index].ts || 0;
  }
  // Runs on every keystroke over up to every note: numbers in typed arrays compare much faster
  // than the records' date texts, and the position as last key keeps equal notes in order.
  const order = new Uint32Array(count);
  for (let index = 0; index < count; index += 1) order[index] = index;
  order.sort((a, b) => days[b] - days[a] || times[b] - times[a] || a - b);
  return Array.from(order, (index) => list[index]);
}

function compareForDisplay(a: Jotling, b: Jotling): number {
  if (a.date !== b.date) return a.date < b.date ? 1 : -1;
  return (b.ts || 0) - (a.ts || 0);
}

const DIGIT_POSITIONS = [0, 1, 2, 3, 5, 6, 8, 9];

/** YYYYMMDD as a number, which orders exactly as the date text does; -1 for any other text. */
function dayNumber(date: string): number {
  if (date.length !== 10 || date[4] !== '-' || date[7] !== '-') return -1;
  let day = 0;
  for (const position of DIGIT_POSITIONS) {
    const digit = date.charCodeAt(position) - 48;
    if (digit < 0 || digit > 9) return -1;
    day = day * 10 + digit;
  }
  return day;
}
