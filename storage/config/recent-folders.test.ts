// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { RecentFolder } from './settings';

function folder(name: string, path = `/home/me/${name}`, lastOpened = 1): RecentFolder {
  return { name, path, lastOpened };
}

/** A fresh page: the settings service is created once per page, so each case loads it anew. */
async function freshPage(stored?: object) {
  vi.resetModules();
  localStorage.clear();
  if (stored) localStorage.setItem('jotlings-config', JSON.stringify(stored));
  const recent = await import('./recent-folders');
  const layout = await import('./layout-sizes');
  const config = await (await import('./get-config')).getConfig();
  const writes = vi.spyOn(config, 'set');
  return { recent, layout, config, writes };
}

beforeEach(() => {
  vi.restoreAllMocks();
});

describe('recent folders', () => {
  it('start empty with no last folder', async () => {
    const { recent } = await freshPage();
    expect(await recent.getRecentFolders()).toEqual([]);
    expect(await recent.getLastFolderPath()).toBeNull();
  });

  it('put a new folder first, then remember its path as the last one, in two writes', async () => {
    const { recent, writes } = await freshPage({ recentFolders: [folder('A')] });
    await recent.addRecentFolder(folder('B'));
    expect(writes.mock.calls).toEqual([
      ['recentFolders', [folder('B'), folder('A')]],
      ['lastFolderPath', '/home/me/B'],
    ]);
  });

  it('keep the ten newest of eleven folders', async () => {
    const { recent } = await freshPage();
    const names = Array.from({ length: 11 }, (_, index) => `F${index}`);
    for (const name of names) await recent.addRecentFolder(folder(name));
    expect((await recent.getRecentFolders()).map((entry) => entry.name)).toEqual(names.slice(1).reverse());
  });

  it('move a listed name to the front with its new path and time; same names share one entry', async () => {
    const { recent } = await freshPage({ recentFolders: [folder('A'), folder('Notes', '/old/Notes'), folder('B')] });
    await recent.addRecentFolder(folder('Notes', '/new/Notes', 50));
    expect(await recent.getRecentFolders()).toEqual([folder('Notes', '/new/Notes', 50), folder('A'), folder('B')]);
    expect(await recent.getLastFolderPath()).toBe('/new/Notes');
  });

  it('are cleaned of later duplicates when read, and the cleaned list is written back', async () => {
    const stored = [folder('A', '/1'), folder('B'), folder('A', '/2'), folder('B', '/3')];
    const { recent, writes } = await freshPage({ recentFolders: stored });
    const cleaned = [folder('A', '/1'), folder('B')];
    expect(await recent.getRecentFolders()).toEqual(cleaned);
    expect(writes.mock.calls).toEqual([['recentFolders', cleaned]]);
    expect(JSON.parse(localStorage.getItem('jotlings-config')!).recentFolders).toEqual(cleaned);
  });

  it('are read without a write when there is nothing to clean', async () => {
    const { recent, writes } = await freshPage({ recentFolders: [folder('A'), folder('B')] });
    await recent.getRecentFolders();
    expect(writes).not.toHaveBeenCalled();
  });

  it('lose every entry of a removed name, but the last folder stays remembered', async () => {
    const { recent, writes } = await freshPage({
      recentFolders: [folder('A'), folder('B'), folder('A', '/2')],
      lastFolderPath: '/home/me/A',
    });
    await recent.removeRecentFolder('A');
    await recent.removeRecentFolder('Unlisted');
    expect(writes.mock.calls).toEqual([
      ['recentFolders', [folder('B')]],
      ['recentFolders', [folder('B')]],
    ]);
    expect(await recent.getLastFolderPath()).toBe('/home/me/A');
  });
});

describe('layout sizes', () => {
  it('default to a 280 px panel and a 700 × 500 editor, and keep what is set', async () => {
    const { layout } = await freshPage();
    expect(await layout.getLeftPanelWidth()).toBe(280);
    expect(await layout.getEditorSize()).toEqual({ width: 700, height: 500 });
    await layout.setLeftPanelWidth(320);
    await layout.setEditorSize({ width: 900, height: 650 });
    expect(JSON.parse(localStorage.getItem('jotlings-config')!)).toMatchObject({
      leftPanelWidth: 320,
      editorSize: { width: 900, height: 650 },
    });
  });
});
