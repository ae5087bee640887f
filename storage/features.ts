export type FeatureFlag = 'local-storage' | 'debug';

const KNOWN_FLAGS: ReadonlySet<string> = new Set<FeatureFlag>(['local-storage', 'debug']);

let enabledFlags: ReadonlySet<FeatureFlag> | undefined;

function pageQuery(): string {
  return (globalThis as { location?: { search?: string } }).location?.search ?? '';
}

function readFlags(): ReadonlySet<FeatureFlag> {
  const requested = new URLSearchParams(pageQuery()).get('features') ?? '';
  const flags = new Set(
    requested
      .split(',')
      .map((piece) => piece.trim().toLowerCase())
      .filter((piece): piece is FeatureFlag => KNOWN_FLAGS.has(piece)),
  );
  if (flags.size > 0) console.log('[Features] Enabled:', [...flags]);
  return flags;
}

/** Whether the page address's `features` query switched the flag on; read once per page. */
export function isFeatureEnabled(flag: string): boolean {
  enabledFlags ??= readFlags();
  return (enabledFlags as ReadonlySet<string>).has(flag);
}
