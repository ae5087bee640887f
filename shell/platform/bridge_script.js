// The page's side of the command bridge, installed at document start into the
// app's own pages of the main window. invoke(group, command, args) sends named
// arguments; invoke(group, command, bytes, { headers }) sends raw bytes with text
// headers. The promise resolves with the JSON result (or an ArrayBuffer for raw
// bytes) and rejects with the plain message text.
(() => {
  'use strict';
  if (window.__JOTLINGS__ || location.protocol !== 'jotlings:' || location.host !== 'localhost') return;

  const HANDLER = 'jotlingsBridge';
  const READY_POLL_MS = 50;
  const waiting = [];
  let polling = false;

  const channel = () => window.webkit?.messageHandlers?.[HANDLER];

  const toBase64 = (bytes) => {
    if (typeof bytes.toBase64 === 'function') return bytes.toBase64();
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  };

  const fromBase64 = (text) => {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text).buffer;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes.buffer;
  };

  const asBytes = (value) => {
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    if (Array.isArray(value)) return Uint8Array.from(value);
    return null;
  };

  const textHeaders = (headers) => {
    const entries = headers instanceof Headers ? [...headers.entries()] : Object.entries(headers ?? {});
    return Object.fromEntries(entries.map(([name, value]) => [name, String(value)]));
  };

  const encode = (group, command, args, options) => {
    const bytes = options?.headers !== undefined || ArrayBuffer.isView(args) || args instanceof ArrayBuffer
      ? asBytes(args)
      : null;
    if (bytes) return JSON.stringify({ group, command, payload: toBase64(bytes), headers: textHeaders(options?.headers) });
    return JSON.stringify({ group, command, args: args ?? {} });
  };

  const send = ({ message, resolve, reject }) => {
    channel().postMessage(message).then((text) => {
      const answer = JSON.parse(text);
      if (!answer.ok) reject(answer.error);
      else if ('bytes' in answer) resolve(fromBase64(answer.bytes));
      else resolve(answer.result);
    }, (error) => reject(String(error?.message ?? error)));
  };

  // Until the channel exists, requests wait and are sent in the order they were made.
  const flush = () => {
    if (!channel()) {
      if (!polling) {
        polling = true;
        setTimeout(() => { polling = false; flush(); }, READY_POLL_MS);
      }
      return;
    }
    while (waiting.length > 0) send(waiting.shift());
  };

  const invoke = (group, command, args, options) => new Promise((resolve, reject) => {
    let message;
    try {
      message = encode(String(group), String(command), args, options);
    } catch (error) {
      reject(String(error?.message ?? error));
      return;
    }
    waiting.push({ message, resolve, reject });
    flush();
  });

  const bridge = Object.freeze({ invoke });
  Object.defineProperty(window, '__JOTLINGS__', { value: bridge });
  Object.defineProperty(window, '__JOTLINGS_INTERNALS__', { value: bridge });
})();
