import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeMobileHost } from '../tests/support/fake-mobile-host';

/** Selection state lives for a page's life, so every case loads the modules afresh. */
async function freshModules() {
  vi.resetModules();
  return {
    storage: await import('./storage'),
    features: await import('./features'),
    platform: await import('./platform'),
  };
}

function stubPage(search: string, globals: Record<string, unknown> = {}) {
  vi.stubGlobal('window', globals);
  vi.stubGlobal('location', { search });
}

const desktopBridge = { invoke: vi.fn() };

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('feature flags', () => {
  it.each([
    ['?features=local-storage', ['local-storage']],
    ['?features=LOCAL-STORAGE,%20debug%20', ['local-storage', 'debug']],
    ['?features=local-storage,unknown', ['local-storage']],
    ['?features=debug', ['debug']],
    ['?other=1', []],
    ['', []],
  ])('%j enables %j', async (search, enabled) => {
    stubPage(search);
    const { features } = await freshModules();
    expect(['local-storage', 'debug', 'unknown'].filter((flag) => features.isFeatureEnabled(flag))).toEqual(enabled);
  });

  it('logs the enabled set once and keeps it for the run', async () => {
    stubPage('?features=debug');
    const { features } = await freshModules();
    features.isFeatureEnabled('debug');
    vi.stubGlobal('location', { search: '' });
    expect(features.isFeatureEnabled('debug')).toBe(true);
    expect(console.log).toHaveBeenCalledTimes(1);
    expect(console.log).toHaveBeenCalledWith('[Features] Enabled:', ['debug']);
  });
});

describe('detectPlatform', () => {
  it.each([
    ['the desktop bridge', { __JOTLINGS__: desktopBridge }, 'desktop'],
    ['the bridge under its second name', { __JOTLINGS_INTERNALS__: desktopBridge }, 'desktop'],
    ['the bridge and a mobile host', { __JOTLINGS__: desktopBridge, __JOTLINGS_MOBILE__: fakeMobileHost() }, 'desktop'],
    ['a native mobile host', { __JOTLINGS_MOBILE__: fakeMobileHost(true) }, 'mobile'],
    ['a mobile runtime in a browser', { __JOTLINGS_MOBILE__: fakeMobileHost(false) }, 'web'],
    ['nothing', {}, 'web'],
  ])('finds %s', async (_case, globals, kind) => {
    stubPage('', globals);
    const { platform } = await freshModules();
    expect(platform.detectPlatform()).toBe(kind);
  });

  it('is web without a window', async () => {
    const { platform } = await freshModules();
    expect(platform.detectPlatform()).toBe('web');
  });
});

describe('backend selection', () => {
  it.each([
    ['desktop', '', { __JOTLINGS__: desktopBridge }, 'DesktopStorageBackend'],
    ['mobile', '', { __JOTLINGS_MOBILE__: fakeMobileHost() }, 'MobileStorageBackend'],
    ['web', '', {}, 'WebStorageBackend'],
    ['test mode on the desktop', '?features=local-storage', { __JOTLINGS__: desktopBridge }, 'LocalStorageBackend'],
  ])('%s gets %s, once for the whole run', async (_case, search, globals, backendName) => {
    stubPage(search, globals);
    const { storage } = await freshModules();
    const [first, second] = await Promise.all([storage.getStorage(), storage.getStorage()]);
    expect(first.constructor.name).toBe(backendName);
    expect(second).toBe(first);
    expect(storage.requireStorage()).toBe(first);
  });

  it('announces test mode', async () => {
    stubPage('?features=local-storage');
    const { storage } = await freshModules();
    await storage.getStorage();
    expect(console.log).toHaveBeenCalledWith('[Storage] Using localStorage backend (test mode)');
  });

  it('refuses requireStorage before any getStorage', async () => {
    const { storage } = await freshModules();
    expect(() => storage.requireStorage()).toThrow('Storage not initialized. Call getStorage() first.');
  });

  it('asks the selected backend whether it is supported and to pick a folder', async () => {
    const folder = { kind: 'directory', name: 'n', getFileHandle: vi.fn() };
    stubPage('', { showDirectoryPicker: vi.fn(async () => folder) });
    const { storage } = await freshModules();
    expect(await storage.isStorageSupported()).toBe(true);
    expect(await storage.selectStorageFolder()).toBe(folder);
  });
});
