import { localStorageBackend } from './backends/local-storage';
import type { FolderValue, StorageBackend } from './backends/storage-backend';
import { WebStorageBackend } from './backends/web';
import { isFeatureEnabled } from './features';
import { detectPlatform } from './platform';

let selected: StorageBackend | undefined;
let selecting: Promise<StorageBackend> | undefined;

/** The desktop and mobile backends are loaded only on their own hosts. */
async function backendForPlatform(): Promise<StorageBackend> {
  switch (detectPlatform()) {
    case 'desktop':
      return new (await import('./backends/desktop')).DesktopStorageBackend();
    case 'mobile':
      return new (await import('./backends/mobile')).MobileStorageBackend();
    default:
      return new WebStorageBackend();
  }
}

async function selectBackend(): Promise<StorageBackend> {
  if (isFeatureEnabled('local-storage')) {
    console.log('[Storage] Using localStorage backend (test mode)');
    return localStorageBackend;
  }
  return backendForPlatform();
}

/** The backend of this run, chosen on the first call and kept for the life of the page. */
export async function getStorage(): Promise<StorageBackend> {
  if (selected) return selected;
  // Calls made while the backend module loads share one selection.
  selecting ??= selectBackend().then(
    (backend) => (selected = backend),
    (error: unknown) => {
      selecting = undefined;
      throw error;
    },
  );
  return selecting;
}

export function requireStorage(): StorageBackend {
  if (!selected) throw new Error('Storage not initialized. Call getStorage() first.');
  return selected;
}

export async function isStorageSupported(): Promise<boolean> {
  return (await getStorage()).isSupported();
}

export async function selectStorageFolder(): Promise<FolderValue | null> {
  return (await getStorage()).selectFolder();
}
