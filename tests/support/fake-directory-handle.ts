import type { DirectoryHandle, FileHandle, WritableFile } from '../../storage/backends/storage-backend';

interface StoredFile {
  name: string;
  bytes: Bytes;
  lastModified: number;
}

function notFound(name: string): DOMException {
  return new DOMException(`A requested file or directory could not be found: ${name}`, 'NotFoundError');
}

type Bytes = Uint8Array<ArrayBuffer>;

/** A copy, so later changes to the caller's array never reach the stored file. */
function toBytes(data: Uint8Array | string): Bytes {
  return new Uint8Array(typeof data === 'string' ? new TextEncoder().encode(data) : data);
}

export interface FakeDirectoryOptions {
  /** Look names up ignoring letter case, keeping the spelling a file was created with (as macOS does). */
  caseInsensitive?: boolean;
  /** The clock that stamps written files. */
  now?: () => number;
}

/**
 * A folder of the File System Access API held in memory, for the browser backend's tests. It
 * follows the browser's observable rules: a writable starts empty and replaces the file only when
 * closed, lookups of missing names fail with a NotFoundError.
 */
export class FakeDirectoryHandle implements DirectoryHandle {
  readonly kind = 'directory';
  private readonly files = new Map<string, StoredFile>();
  private readonly folders = new Set<string>();

  constructor(
    readonly name: string,
    private readonly options: FakeDirectoryOptions = {},
  ) {}

  /** Test setup: a file with these bytes (or UTF-8 text) and time. */
  put(name: string, content: Uint8Array | string, lastModified = 0): this {
    this.files.set(this.lookupKey(name), { name, bytes: toBytes(content), lastModified });
    return this;
  }

  addFolder(name: string): this {
    this.folders.add(name);
    return this;
  }

  /** The stored bytes of a file, looked up the way the folder looks names up. */
  bytes(name: string): Uint8Array | undefined {
    return this.files.get(this.lookupKey(name))?.bytes;
  }

  /** The names as the folder lists them. */
  names(): string[] {
    return [...this.files.values()].map((file) => file.name);
  }

  async getFileHandle(name: string, options: { create?: boolean } = {}): Promise<FileHandle> {
    const key = this.lookupKey(name);
    if (!this.files.has(key)) {
      if (!options.create) throw notFound(name);
      this.files.set(key, { name, bytes: new Uint8Array(), lastModified: this.now() });
    }
    return this.fileHandle(key);
  }

  async removeEntry(name: string): Promise<void> {
    if (!this.files.delete(this.lookupKey(name))) throw notFound(name);
  }

  async *values(): AsyncIterable<FileHandle | { kind: 'directory'; name: string }> {
    for (const folder of this.folders) yield { kind: 'directory', name: folder };
    for (const key of [...this.files.keys()]) yield this.fileHandle(key);
  }

  private fileHandle(key: string): FileHandle {
    const folder = this;
    const stored = () => {
      const file = folder.files.get(key);
      if (!file) throw notFound(key);
      return file;
    };
    return {
      kind: 'file',
      name: stored().name,
      async getFile() {
        const { name, bytes, lastModified } = stored();
        return new File([bytes], name, { lastModified });
      },
      async createWritable(): Promise<WritableFile> {
        const chunks: Bytes[] = [];
        return {
          async write(data) {
            chunks.push(toBytes(data));
          },
          async close() {
            const file = stored();
            file.bytes = new Uint8Array(await new Blob(chunks).arrayBuffer());
            file.lastModified = folder.now();
          },
          async abort() {
            chunks.length = 0;
          },
        };
      },
    };
  }

  private lookupKey(name: string): string {
    return this.options.caseInsensitive ? name.toLowerCase() : name;
  }

  private now(): number {
    return (this.options.now ?? Date.now)();
  }
}
