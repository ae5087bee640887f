/** A body whose read failed is kept as this placeholder, so the card can show why and retry. */
export const LOAD_ERROR_PREFIX = '[Error loading content:';

export function loadErrorPlaceholder(message: string): string {
  return `${LOAD_ERROR_PREFIX} ${message}]`;
}

export function isLoadError(content: string): boolean {
  return content.startsWith(LOAD_ERROR_PREFIX);
}
