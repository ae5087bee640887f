const DATE_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;

function pad2(value: number): string {
  return String(value).padStart(2, '0');
}

/** The `YYYY-MM-DD` of a moment in the local time zone. */
export function formatLocalDate(moment: Date = new Date()): string {
  return `${moment.getFullYear()}-${pad2(moment.getMonth() + 1)}-${pad2(moment.getDate())}`;
}

/**
 * Local midnight at the start of a `YYYY-MM-DD` date, or null when the text names no calendar day
 * (month 13, 31 April, ...). `setFullYear` keeps years below 100 as they are.
 */
export function localMidnight(date: string): Date | null {
  const match = DATE_PATTERN.exec(date);
  if (!match) return null;
  const [year, month, day] = match.slice(1).map(Number);
  const moment = new Date(2000, 0, 1);
  moment.setFullYear(year, month - 1, day);
  const isCalendarDay =
    moment.getFullYear() === year && moment.getMonth() === month - 1 && moment.getDate() === day;
  return isCalendarDay ? moment : null;
}

/**
 * The heading above a day's notes: the date and its short weekday ("2025-01-02 Thu").
 * A date that names no calendar day shows the date alone rather than the weekday of whatever
 * day it would roll over to.
 */
export function formatDateLabel(date: string): string {
  const midnight = localMidnight(date);
  return midnight ? `${date} ${midnight.toLocaleDateString('en-US', { weekday: 'short' })}` : date;
}
