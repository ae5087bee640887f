import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BridgeHost } from '../../tests/support/bridge-host';
import { DesktopConfig } from './desktop';
import { DEFAULT_CONFIG } from './settings';

let host: BridgeHost;

async function loadedConfig(): Promise<DesktopConfig> {
  const config = new DesktopConfig();
  await config.init();
  return config;
}

/** The settings file as the shell keeps it. */
function configFile(): string {
  const folder = host.shellFolder();
  if (!folder) throw new Error('the shell folder was not created');
  return join(folder, 'config.json');
}

/** Plants a settings file before the shell starts, in the folder where it will look. */
async function plantConfig(text: string): Promise<void> {
  const probe = new DesktopConfig();
  await probe.init();
  await probe.set('leftPanelWidth', 280);
  await host.exit();
  writeFileSync(configFile(), text);
  host = BridgeHost.start({ home: host.home, configHome: host.configHome });
  host.installInPage();
}

async function restart(): Promise<void> {
  await host.exit();
  host = BridgeHost.start({ home: host.home, configHome: host.configHome });
  host.installInPage();
}

beforeEach(() => {
  host = BridgeHost.start();
  host.installInPage();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(async () => {
  vi.restoreAllMocks();
  await host.dispose();
});

describe('DesktopConfig over the shell store', () => {
  it('starts a first run from the defaults and stores none of them as values', async () => {
    expect((await loadedConfig()).getAll()).toEqual(DEFAULT_CONFIG);
    await host.exit();
    expect(JSON.parse(readFileSync(configFile(), 'utf8'))).toEqual({});
  });

  it('keeps each key as a top-level entry of "config.json" and reads it in the next run', async () => {
    const config = await loadedConfig();
    const recent = [{ name: 'Notes', path: '/home/me/Notes', lastOpened: 1 }];
    await config.set('recentFolders', recent);
    await config.set('lastFolderPath', '/home/me/Notes');
    await config.set('editorSize', { width: 900, height: 640 });
    await restart();
    const stored = readFileSync(configFile(), 'utf8');
    expect(JSON.parse(stored)).toEqual({
      recentFolders: recent,
      lastFolderPath: '/home/me/Notes',
      editorSize: { width: 900, height: 640 },
    });
    expect(stored).toContain('\n  "');
    expect((await loadedConfig()).getAll()).toEqual({
      ...DEFAULT_CONFIG,
      recentFolders: recent,
      lastFolderPath: '/home/me/Notes',
      editorSize: { width: 900, height: 640 },
    });
  });

  it('starts from the defaults over a damaged file and replaces it at the first change', async () => {
    await plantConfig('{"leftPanelWidth": 3');
    const config = await loadedConfig();
    expect(config.getAll()).toEqual(DEFAULT_CONFIG);
    await config.set('leftPanelWidth', 301);
    await host.exit();
    expect(JSON.parse(readFileSync(configFile(), 'utf8'))).toEqual({ leftPanelWidth: 301 });
  });

  it('keeps the defaults for keys a partial file lacks, holds as null or holds in the wrong shape', async () => {
    await plantConfig(
      JSON.stringify({ leftPanelWidth: 350, lastFolderPath: null, recentFolders: 'none', editorSize: null, extra: 1 }),
    );
    expect((await loadedConfig()).getAll()).toEqual({ ...DEFAULT_CONFIG, leftPanelWidth: 350 });
  });

  it('falls back to the defaults and logs when the store cannot be opened', async () => {
    host.rewrite = (_group, command, answer) => {
      if (command === 'load') throw 'store unavailable';
      return answer;
    };
    const config = await loadedConfig();
    expect(config.getAll()).toEqual(DEFAULT_CONFIG);
    expect(console.warn).toHaveBeenCalledWith('[DesktopConfig] Failed to load config:', 'store unavailable');
    await expect(config.set('leftPanelWidth', 300)).resolves.toBeUndefined();
  });

  it('raises a failed store write to the caller', async () => {
    const config = await loadedConfig();
    const rid = await host.bridge.invoke('store', 'load', { path: 'config.json', options: { autoSave: true, defaults: {} } });
    await host.bridge.invoke('resources', 'close', { rid });
    await expect(config.set('leftPanelWidth', 300)).rejects.toEqual(expect.any(String));
    expect(config.get('leftPanelWidth')).toBe(300);
  });
});

