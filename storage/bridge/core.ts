/** Named JSON arguments of a bridge command. */
export type CommandArgs = Record<string, unknown>;

export interface RawPayloadOptions {
  headers: Record<string, string>;
}

/**
 * The object the desktop shell puts into its own pages. A call resolves with the command's result
 * (a JSON value, or an ArrayBuffer for raw bytes) or rejects with the plain message text.
 */
export interface CommandBridge {
  /** Named arguments, or a raw byte payload together with its text headers. */
  invoke(group: string, command: string, args?: CommandArgs | Uint8Array, options?: RawPayloadOptions): Promise<unknown>;
}

interface BridgeGlobals {
  __JOTLINGS__?: CommandBridge;
  __JOTLINGS_INTERNALS__?: CommandBridge;
}

function pageWindow(): BridgeGlobals | undefined {
  return (globalThis as { window?: BridgeGlobals }).window;
}

/** The shell's bridge object under either of its two names, or undefined outside the shell. */
export function findCommandBridge(): CommandBridge | undefined {
  const page = pageWindow();
  return page?.__JOTLINGS__ ?? page?.__JOTLINGS_INTERNALS__;
}

function requireCommandBridge(): CommandBridge {
  const bridge = findCommandBridge();
  if (!bridge) throw new Error('The desktop command bridge is not available in this page');
  return bridge;
}

/** Calls a command with named arguments; a rejection carries the shell's message text unchanged. */
export function invoke<Result>(group: string, command: string, args: CommandArgs = {}): Promise<Result> {
  return requireCommandBridge().invoke(group, command, args) as Promise<Result>;
}

/** Calls a command with a raw byte payload and text headers. */
export function invokeWithPayload<Result>(
  group: string,
  command: string,
  payload: Uint8Array,
  headers: Record<string, string>,
): Promise<Result> {
  return requireCommandBridge().invoke(group, command, payload, { headers }) as Promise<Result>;
}

/** A raw-bytes result as a byte array, whichever buffer form the transport delivered. */
export function resultBytes(result: unknown): Uint8Array {
  if (result instanceof Uint8Array) return result;
  if (result instanceof ArrayBuffer) return new Uint8Array(result);
  if (ArrayBuffer.isView(result)) return new Uint8Array(result.buffer, result.byteOffset, result.byteLength);
  if (Array.isArray(result)) return Uint8Array.from(result as number[]);
  throw new Error('The command answered without the expected bytes');
}
