/**
 * The mobile host's runtime object. The mobile app that embeds this interface installs it as
 * `window.__JOTLINGS_MOBILE__` before the page's scripts run; the desktop program and browsers
 * never have it. It reports whether the page runs inside the native app and hands out the
 * host's plugins by name.
 */
export interface MobileHostRuntime {
  isNativePlatform(): boolean;
  plugins: {
    FolderPicker?: FolderPickerPlugin;
    Preferences?: PreferencesPlugin;
  };
}

export interface FolderPickerEntry {
  name: string;
  type: 'file' | 'directory' | string;
  /** ms since the epoch; missing or 0 when the host cannot tell. */
  mtime?: number;
}

export interface DownloadCounts {
  triggered: number;
  alreadyDownloaded: number;
  failed: number;
}

/** The host's folder plugin; paths may be percent-encoded addresses. */
export interface FolderPickerPlugin {
  pickDirectory(): Promise<{ path: string }>;
  readdir(options: { path: string }): Promise<{ files: FolderPickerEntry[] }>;
  readFile(options: { path: string }): Promise<{ data: string }>;
  writeFile(options: { path: string; data: string }): Promise<void>;
  deleteFile(options: { path: string }): Promise<void>;
  downloadAllFiles(options: { path: string }): Promise<DownloadCounts>;
}

/** The host's small key-value store of text preferences. */
export interface PreferencesPlugin {
  get(options: { key: string }): Promise<{ value: string | null }>;
  set(options: { key: string; value: string }): Promise<void>;
}

export const MOBILE_HOST_GLOBAL = '__JOTLINGS_MOBILE__';

export function findMobileHost(): MobileHostRuntime | undefined {
  const page = (globalThis as unknown as { window?: Record<string, unknown> }).window;
  return page?.[MOBILE_HOST_GLOBAL] as MobileHostRuntime | undefined;
}

export function requireMobilePlugin<Name extends keyof MobileHostRuntime['plugins']>(
  name: Name,
): NonNullable<MobileHostRuntime['plugins'][Name]> {
  const plugin = findMobileHost()?.plugins[name];
  if (!plugin) throw new Error(`The mobile host offers no ${name} plugin`);
  return plugin as NonNullable<MobileHostRuntime['plugins'][Name]>;
}
