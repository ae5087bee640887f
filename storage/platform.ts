import { findCommandBridge } from './bridge/core';
import { findMobileHost } from './mobile-host';

export type PlatformKind = 'desktop' | 'mobile' | 'web';

/** Which host the page runs in; it selects the storage backend and the settings service. */
export function detectPlatform(): PlatformKind {
  if (typeof (globalThis as { window?: unknown }).window === 'undefined') return 'web';
  if (findCommandBridge()) return 'desktop';
  if (findMobileHost()?.isNativePlatform() === true) return 'mobile';
  return 'web';
}
