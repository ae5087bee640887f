import { detectPlatform } from '../platform';
import type { ConfigService } from './settings';
import { WebConfig } from './web';

let initialised: Promise<ConfigService> | undefined;

/** The desktop and mobile services are loaded only on their own hosts; test mode changes nothing here. */
async function serviceForPlatform(): Promise<ConfigService> {
  switch (detectPlatform()) {
    case 'desktop':
      return new (await import('./desktop')).DesktopConfig();
    case 'mobile':
      return new (await import('./mobile')).MobileConfig();
    default:
      return new WebConfig();
  }
}

async function createService(): Promise<ConfigService> {
  const service = await serviceForPlatform();
  await service.init();
  return service;
}

/** The settings service of this host, initialised once and kept for the run. */
export function getConfig(): Promise<ConfigService> {
  initialised ??= createService().catch((error: unknown) => {
    initialised = undefined;
    throw error;
  });
  return initialised;
}
