const BYTE_ORDER_MARK = '\ufeff';

/** UTF-8 with malformed sequences replaced by U+FFFD and a leading byte-order mark dropped. */
export function decodeUtf8(bytes: Uint8Array): string {
  return new TextDecoder('utf-8').decode(bytes);
}

/** UTF-8 without a byte-order mark, even when the text itself starts with U+FEFF. */
export function encodeUtf8(text: string): Uint8Array {
  return new TextEncoder().encode(text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text);
}
