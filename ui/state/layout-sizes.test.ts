// @vitest-environment jsdom
import { get } from 'svelte/store';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { parseStoredSize } from './layout-sizes';

describe('parseStoredSize', () => {
  it.each([
    [null, 500],
    ['', 500],
    ['612.5', 612],
    ['640px', 640],
    [' 320', 320],
    ['wide', 500],
    ['NaN', 500],
  ])('%j gives %d', (stored, expected) => {
    expect(parseStoredSize(stored, 500)).toBe(expected);
  });
});

describe('persisted sizes', () => {
  beforeEach(() => {
    localStorage.clear();
    vi.resetModules();
  });

  it('start from storage, write the parsed value back at once, and keep every change', async () => {
    localStorage.setItem('jotlings-editorWidth', '612.5');
    localStorage.setItem('jotlings-editorHeight', 'tall');
    const sizes = await import('./layout-sizes');

    expect([get(sizes.leftPanelWidth), get(sizes.editorWidth), get(sizes.editorHeight)]).toEqual([300, 612, 400]);
    expect(localStorage.getItem('jotlings-editorWidth')).toBe('612');
    expect(localStorage.getItem('jotlings-editorHeight')).toBe('400');
    expect(localStorage.getItem('jotlings-leftPanelWidth')).toBe('300');

    sizes.leftPanelWidth.set(350);
    expect(localStorage.getItem('jotlings-leftPanelWidth')).toBe('350');
  });
});
