import { afterEach, describe, expect, it } from 'vitest';
import { formatDateLabel, formatLocalDate } from './local-date';

const originalZone = process.env.TZ;
afterEach(() => {
  process.env.TZ = originalZone;
});

// Zones at both ends of the offset range catch any computation done in UTC.
const zones = ['UTC', 'Pacific/Kiritimati', 'Pacific/Pago_Pago', 'America/Sao_Paulo'];

describe.each(zones)('in %s', (zone) => {
  it.each([
    [[2025, 2, 9, 0, 0], '2025-03-09'],
    [[2025, 2, 9, 23, 59], '2025-03-09'],
    [[2024, 11, 31, 12, 0], '2024-12-31'],
  ])('formats the local moment %j as %s', (parts, expected) => {
    process.env.TZ = zone;
    const [year, month, day, hour, minute] = parts;
    expect(formatLocalDate(new Date(year, month, day, hour, minute))).toBe(expected);
  });

  it.each([
    ['2025-01-02', '2025-01-02 Thu'],
    ['2024-02-29', '2024-02-29 Thu'],
    ['2025-03-30', '2025-03-30 Sun'],
    ['0099-01-01', '0099-01-01 Thu'],
  ])('labels %s', (date, label) => {
    process.env.TZ = zone;
    expect(formatDateLabel(date)).toBe(label);
  });
});

it.each(['2025-13-01', '2025-02-30', '2025-04-31', '2025-01-32', '2025-00-10', '2023-02-29'])(
  'labels the non-calendar date %s with the date alone',
  (date) => {
    expect(formatDateLabel(date)).toBe(date);
  },
);

it.each([
  ['Pacific/Kiritimati', '2025-03-10'],
  ['Pacific/Pago_Pago', '2025-03-09'],
])('takes the day of one instant in the local zone %s', (zone, expected) => {
  process.env.TZ = zone;
  expect(formatLocalDate(new Date(Date.UTC(2025, 2, 9, 12, 30)))).toBe(expected);
});

it('formats now when no moment is given', () => {
  const before = formatLocalDate(new Date());
  expect([before, formatLocalDate(new Date())]).toContain(formatLocalDate());
});
