import { requireMobilePlugin } from '../mobile-host';
import { CONFIG_ENTRY_KEY, JsonTextConfig } from './json-text-config';

/** Settings of the mobile host, in its preferences store. */
export class MobileConfig extends JsonTextConfig {
  constructor() {
    super(
      {
        read: async () => (await requireMobilePlugin('Preferences').get({ key: CONFIG_ENTRY_KEY })).value,
        write: (text) => requireMobilePlugin('Preferences').set({ key: CONFIG_ENTRY_KEY, value: text }),
      },
      '[MobileConfig]',
    );
  }
}
