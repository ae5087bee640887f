// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeMobileHost, type FakePreferences } from '../../tests/support/fake-mobile-host';
import { MobileConfig } from './mobile';
import { DEFAULT_CONFIG } from './settings';
import { WebConfig } from './web';

const KEY = 'jotlings-config';

/** The two hosts that keep the settings as one JSON text, each with its way to plant and break it. */
interface Host {
  create(): WebConfig | MobileConfig;
  stored(): string | null;
  plant(text: string): void;
  breakWrites(): void;
}

let preferences: FakePreferences;

const hosts: Array<[string, Host]> = [
  [
    '[WebConfig]',
    {
      create: () => new WebConfig(),
      stored: () => localStorage.getItem(KEY),
      plant: (text) => localStorage.setItem(KEY, text),
      breakWrites: () =>
        vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
          throw new DOMException('full', 'QuotaExceededError');
        }),
    },
  ],
  [
    '[MobileConfig]',
    {
      create: () => new MobileConfig(),
      stored: () => preferences.values.get(KEY) ?? null,
      plant: (text) => preferences.values.set(KEY, text),
      breakWrites: () => (preferences.failWrites = new Error('preferences unavailable')),
    },
  ],
];

beforeEach(() => {
  localStorage.clear();
  const host = fakeMobileHost();
  preferences = host.plugins.Preferences;
  (window as unknown as Record<string, unknown>).__JOTLINGS_MOBILE__ = host;
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe.each(hosts)('%s', (tag, host) => {
  async function loaded() {
    const config = host.create();
    await config.init();
    return config;
  }

  it('starts from the defaults on a first run', async () => {
    expect((await loaded()).getAll()).toEqual(DEFAULT_CONFIG);
  });

  it('writes the whole record and reads it back in the next run', async () => {
    const first = await loaded();
    await first.set('leftPanelWidth', 333);
    await first.set('recentFolders', [{ name: 'Notes', path: '/home/me/Notes', lastOpened: 9 }]);
    expect(JSON.parse(host.stored()!)).toEqual({
      ...DEFAULT_CONFIG,
      leftPanelWidth: 333,
      recentFolders: [{ name: 'Notes', path: '/home/me/Notes', lastOpened: 9 }],
    });
    const second = await loaded();
    expect(second.get('leftPanelWidth')).toBe(333);
    expect(second.get('recentFolders')).toEqual([{ name: 'Notes', path: '/home/me/Notes', lastOpened: 9 }]);
  });

  it('lays stored keys over the defaults and keeps keys it does not know', async () => {
    host.plant(JSON.stringify({ editorSize: { width: 800, height: 600 }, futureKey: [1] }));
    const config = await loaded();
    expect(config.getAll()).toEqual({ ...DEFAULT_CONFIG, editorSize: { width: 800, height: 600 }, futureKey: [1] });
    await config.set('leftPanelWidth', 300);
    expect(JSON.parse(host.stored()!).futureKey).toEqual([1]);
  });

  it.each([
    ['damaged JSON', '{"leftPanelWidth": 3'],
    ['a JSON value that is no object', '"text"'],
  ])('falls back to the defaults on %s and replaces it at the next change', async (_case, text) => {
    host.plant(text);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const config = await loaded();
    expect(config.getAll()).toEqual(DEFAULT_CONFIG);
    expect(warn).toHaveBeenCalledWith(`${tag} Failed to load config:`, expect.any(Error));
    await config.set('leftPanelWidth', 310);
    expect(JSON.parse(host.stored()!).leftPanelWidth).toBe(310);
  });

  it('gives the default for a stored value of the wrong shape, so nothing later trips on it', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    host.plant(
      JSON.stringify({
        recentFolders: null,
        lastFolderPath: null,
        leftPanelWidth: 'wide',
        editorSize: { width: 900 },
      }),
    );
    expect((await loaded()).getAll()).toEqual(DEFAULT_CONFIG);
  });

  it('drops malformed entries of the recent list', async () => {
    host.plant(JSON.stringify({ recentFolders: [{ name: 'A', path: '/a' }, 'junk', { name: 'B' }] }));
    expect((await loaded()).get('recentFolders')).toEqual([{ name: 'A', path: '/a', lastOpened: 0 }]);
  });

  it('logs a failed save and keeps the value for this run', async () => {
    const config = await loaded();
    host.breakWrites();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await config.set('leftPanelWidth', 400);
    expect(config.get('leftPanelWidth')).toBe(400);
    expect(error).toHaveBeenCalledWith(`${tag} Failed to save config:`, expect.anything());
  });

  it('hands out copies, so a caller cannot change the settings behind its back', async () => {
    const config = await loaded();
    config.get('editorSize').width = 1;
    config.getAll().recentFolders.push({ name: 'X', path: '/x', lastOpened: 0 });
    expect(config.getAll()).toEqual(DEFAULT_CONFIG);
  });
});
