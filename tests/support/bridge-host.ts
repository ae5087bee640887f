import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import type { CommandArgs, CommandBridge, RawPayloadOptions } from '../../storage/bridge/core';

export const BRIDGE_HOST_PATH = fileURLToPath(new URL(/* @vite-ignore */ '../../build/bridge-host', import.meta.url));

export interface HostStart {
  /** The folders of an earlier host, to start again on them. */
  home?: string;
  configHome?: string;
  /** The host program; where the normal build puts it unless a bundled copy of this file runs elsewhere. */
  program?: string;
}

interface Answer {
  id: number;
  ok: boolean;
  result?: unknown;
  bytes?: string;
  error?: string;
}

interface Pending {
  group?: string;
  command?: string;
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

/** Lets a test change what reaches the page, as an older or a failing shell would answer. */
export type AnswerRewrite = (group: string, command: string, answer: unknown) => unknown;

function toArrayBuffer(base64: string): ArrayBuffer {
  const bytes = Buffer.from(base64, 'base64');
  return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
}

/**
 * The real C++ services behind the bridge's test transport, started with a home and a
 * configuration folder of their own. Its `bridge` speaks to the page code exactly like the
 * shell's `window.__JOTLINGS__`: results resolve, failures reject with the plain message text,
 * raw bytes arrive as an ArrayBuffer.
 */
export class BridgeHost {
  readonly bridge: CommandBridge;
  rewrite: AnswerRewrite | undefined;
  private readonly process: ChildProcessWithoutNullStreams;
  private readonly pending = new Map<number, Pending>();
  private readonly exited: Promise<number | null>;
  private nextId = 1;
  private stderr = '';

  private constructor(
    program: string,
    readonly home: string,
    readonly configHome: string,
  ) {
    this.process = spawn(program, [], {
      env: {
        ...process.env,
        HOME: home,
        XDG_CONFIG_HOME: configHome,
        XDG_DATA_HOME: join(home, '.local/share'),
        XDG_CACHE_HOME: join(home, '.cache'),
      },
      stdio: 'pipe',
    });
    this.process.stderr.on('data', (chunk: Buffer) => (this.stderr += chunk.toString()));
    createInterface({ input: this.process.stdout }).on('line', (line) => this.receive(JSON.parse(line) as Answer));
    this.exited = new Promise((resolve) => {
      this.process.on('exit', (code) => {
        this.failPending(`bridge-host ended (status ${code}): ${this.stderr}`);
        resolve(code);
      });
    });
    this.bridge = { invoke: (group, command, args, options) => this.invoke(group, command, args, options) };
  }

  /** A host on a fresh home unless one is given. */
  static start(options: HostStart = {}): BridgeHost {
    const program = options.program ?? BRIDGE_HOST_PATH;
    if (!existsSync(program)) throw new Error(`${program} is missing: build it with "make native"`);
    const home = options.home ?? mkdtempSync(join(tmpdir(), 'jotlings-home-'));
    return new BridgeHost(program, home, options.configHome ?? join(home, '.config'));
  }

  /** Puts this host's bridge into the page, as the shell does; `dispose` takes it out again. */
  installInPage(): void {
    Object.assign(globalThis, { window: { __JOTLINGS__: this.bridge } });
  }

  /** As if the user chose this folder in the folder dialog. */
  grantFolder(path: string): Promise<unknown> {
    return this.send({ host: 'grant_folder', path });
  }

  /** The user's answer to the (next) folder dialog; null cancels. */
  chooseFolder(path: string | null): Promise<unknown> {
    return this.send({ host: 'choose_folder', path });
  }

  /** The folder holding the shell's own files, found wherever the host placed it. */
  shellFolder(): string | undefined {
    if (!existsSync(this.configHome)) return undefined;
    const named = readdirSync(this.configHome).find((name) => name.startsWith('app.') || name.includes('jotlings'));
    return named === undefined ? undefined : join(this.configHome, named);
  }

  /** Runs the program's exit step (store files written) and waits for the host to end. */
  async exit(): Promise<void> {
    if (this.process.exitCode !== null) return;
    await this.send({ host: 'exit' });
    await this.exited;
  }

  /** Ends the host and removes its home. */
  async dispose(): Promise<void> {
    const page = (globalThis as { window?: { __JOTLINGS__?: unknown } }).window;
    if (page?.__JOTLINGS__ === this.bridge) Reflect.deleteProperty(globalThis, 'window');
    await this.exit();
    rmSync(this.home, { recursive: true, force: true });
  }

  private invoke(
    group: string,
    command: string,
    args?: CommandArgs | Uint8Array,
    options?: RawPayloadOptions,
  ): Promise<unknown> {
    if (args instanceof Uint8Array) {
      const payload = Buffer.from(args.buffer, args.byteOffset, args.byteLength).toString('base64');
      return this.send({ group, command, payload, headers: options?.headers ?? {} }, group, command);
    }
    return this.send({ group, command, args: args ?? {} }, group, command);
  }

  private send(message: object, group?: string, command?: string): Promise<unknown> {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { group, command, resolve, reject });
      this.process.stdin.write(`${JSON.stringify({ id, ...message })}\n`);
    });
  }

  private receive(answer: Answer): void {
    const waiting = this.pending.get(answer.id);
    if (!waiting) return;
    this.pending.delete(answer.id);
    if (!answer.ok) {
      waiting.reject(answer.error);
      return;
    }
    const value = answer.bytes !== undefined ? toArrayBuffer(answer.bytes) : answer.result;
    try {
      const rewritten =
        this.rewrite && waiting.group && waiting.command ? this.rewrite(waiting.group, waiting.command, value) : value;
      waiting.resolve(rewritten);
    } catch (failure) {
      waiting.reject(failure);
    }
  }

  private failPending(message: string): void {
    for (const waiting of this.pending.values()) waiting.reject(message);
    this.pending.clear();
  }
}
