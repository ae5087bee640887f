import type {
  DownloadCounts,
  FolderPickerEntry,
  FolderPickerPlugin,
  MobileHostRuntime,
  PreferencesPlugin,
} from '../../storage/mobile-host';

type PluginMethod = keyof FolderPickerPlugin;

/**
 * The mobile host's folder plugin over an in-memory folder tree. It records every path it is
 * called with, and a method can be set to fail with any value, as real plugins reject with
 * errors, plain objects or bare strings.
 */
export class FakeFolderPicker implements FolderPickerPlugin {
  readonly folders = new Map<string, Map<string, FolderPickerEntry & { data: string }>>();
  readonly calls: Array<{ method: PluginMethod; path?: string }> = [];
  readonly failures: Partial<Record<PluginMethod, unknown>> = {};
  pickedPath = '';
  downloadCounts: DownloadCounts = { triggered: 0, alreadyDownloaded: 0, failed: 0 };

  folder(path: string): Map<string, FolderPickerEntry & { data: string }> {
    let folder = this.folders.get(path);
    if (!folder) this.folders.set(path, (folder = new Map()));
    return folder;
  }

  async pickDirectory() {
    this.enter('pickDirectory');
    return { path: this.pickedPath };
  }

  async readdir({ path }: { path: string }) {
    this.enter('readdir', path);
    const folder = this.folders.get(path);
    if (!folder) throw new Error(`No such folder: ${path}`);
    return { files: [...folder.values()].map(({ name, type, mtime }) => ({ name, type, mtime })) };
  }

  async readFile({ path }: { path: string }) {
    this.enter('readFile', path);
    const file = this.file(path);
    if (!file) throw new Error(`No such file: ${path}`);
    return { data: file.data };
  }

  async writeFile({ path, data }: { path: string; data: string }) {
    this.enter('writeFile', path);
    const [folder, name] = this.split(path);
    this.folder(folder).set(name, { name, type: 'file', mtime: 1000, data });
  }

  async deleteFile({ path }: { path: string }) {
    this.enter('deleteFile', path);
    const [folder, name] = this.split(path);
    this.folders.get(folder)?.delete(name);
  }

  async downloadAllFiles({ path }: { path: string }) {
    this.enter('downloadAllFiles', path);
    return this.downloadCounts;
  }

  private enter(method: PluginMethod, path?: string): void {
    this.calls.push({ method, path });
    if (method in this.failures) throw this.failures[method];
  }

  private split(path: string): [string, string] {
    const slash = path.lastIndexOf('/');
    return [path.slice(0, slash), decodeURIComponent(path.slice(slash + 1))];
  }

  private file(path: string) {
    const [folder, name] = this.split(path);
    return this.folders.get(folder)?.get(name);
  }
}

export class FakePreferences implements PreferencesPlugin {
  readonly values = new Map<string, string>();
  failWrites: unknown;

  async get({ key }: { key: string }) {
    return { value: this.values.get(key) ?? null };
  }

  async set({ key, value }: { key: string; value: string }) {
    if (this.failWrites !== undefined) throw this.failWrites;
    this.values.set(key, value);
  }
}

export function fakeMobileHost(native = true): MobileHostRuntime & {
  plugins: { FolderPicker: FakeFolderPicker; Preferences: FakePreferences };
} {
  return {
    isNativePlatform: () => native,
    plugins: { FolderPicker: new FakeFolderPicker(), Preferences: new FakePreferences() },
  };
}
