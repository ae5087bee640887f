import { CONFIG_ENTRY_KEY, JsonTextConfig } from './json-text-config';

/** Settings of the browser host, in the page's localStorage. */
export class WebConfig extends JsonTextConfig {
  constructor() {
    super(
      {
        read: async () => localStorage.getItem(CONFIG_ENTRY_KEY),
        write: async (text) => localStorage.setItem(CONFIG_ENTRY_KEY, text),
      },
      '[WebConfig]',
    );
  }
}
