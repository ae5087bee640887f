// The search engine as a plain JavaScript object over its WebAssembly build.
// `await createSearchEngine()` gives an empty index; see search-engine.d.ts.
import createCore from './engine-core.mjs';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Stored fields of a document as given to add(), kept here by slot so that
// results need no text from the engine; filled lazily after an import.
class StoredRecords {
  #records = [];

  get(slot, load) {
    let record = this.#records[slot];
    if (record === undefined) {
      record = load(slot);
      this.#records[slot] = record;
    }
    return record;
  }

  set(slot, record) {
    this.#records[slot] = record;
  }

  delete(slot) {
    this.#records[slot] = undefined;
  }

  clear() {
    this.#records = [];
  }
}

function requireText(value, name) {
  if (typeof value !== 'string') throw new TypeError(`search engine: ${name} must be a string`);
  return value;
}

class SearchEngine {
  #core;
  #records = new StoredRecords();

  constructor(core) {
    this.#core = core;
  }

  get documentCount() {
    return this.#core._jl_document_count();
  }

  get memoryBytes() {
    return this.#core.HEAPU8.buffer.byteLength;
  }

  add(document) {
    const id = requireText(document.id, 'id');
    const date = requireText(document.date, 'date');
    const title = requireText(document.title, 'title');
    const body = requireText(document.body, 'body');
    const ts = typeof document.ts === 'number' ? document.ts : 0;
    this.#writeInput(id, date, title, body);
    const slot = this.#core._jl_add(id.length, date.length, title.length, body.length, ts);
    this.#records.set(slot, { id, date, title, ts });
  }

  remove(id) {
    this.#writeInput(requireText(id, 'id'));
    const slot = this.#core._jl_remove(id.length);
    if (slot >= 0) this.#records.delete(slot);
  }

  has(id) {
    this.#writeInput(requireText(id, 'id'));
    return this.#core._jl_has(id.length) === 1;
  }

  search(query) {
    this.#writeInput(requireText(query, 'query'));
    const count = this.#core._jl_search(query.length);
    const slots = this.#core.HEAPU32.subarray(this.#core._jl_result_slots() >>> 2).subarray(0, count);
    const scores = this.#core.HEAPF64.subarray(this.#core._jl_result_scores() >>> 3).subarray(0, count);
    const load = (slot) => this.#loadRecord(slot);
    const results = new Array(count);
    for (let i = 0; i < count; i++) {
      const record = this.#records.get(slots[i], load);
      results[i] = { id: record.id, date: record.date, title: record.title, ts: record.ts, score: scores[i] };
    }
    return results;
  }

  exportIndex() {
    const length = this.#core._jl_export();
    const start = this.#core._jl_export_data();
    const text = decoder.decode(this.#core.HEAPU8.subarray(start, start + length));
    this.#core._jl_release_export();
    return text;
  }

  importIndex(text) {
    requireText(text, 'text');
    this.#records.clear();
    // The persisted form is ASCII: one byte per unit, unless the text is not ours.
    let capacity = text.length;
    let written;
    for (;;) {
      const start = this.#core._jl_import_buffer(capacity);
      const { read, written: bytes } = encoder.encodeInto(text, this.#core.HEAPU8.subarray(start, start + capacity));
      written = bytes;
      if (read === text.length) break;
      capacity = text.length * 3;
    }
    if (this.#core._jl_import(written) !== 1) {
      const start = this.#core._jl_error();
      throw new Error(decoder.decode(this.#core.HEAPU8.subarray(start, start + this.#core._jl_error_length())));
    }
  }

  clear() {
    this.#core._jl_clear();
    this.#records.clear();
  }

  // Copies texts into the engine's input buffer as UTF-16 code units, one after the other.
  #writeInput(...texts) {
    let units = 0;
    for (const text of texts) units += text.length;
    const start = this.#core._jl_input(units) >>> 1;
    const heap = this.#core.HEAPU16;
    let at = start;
    for (const text of texts) {
      for (let i = 0; i < text.length; i++) heap[at + i] = text.charCodeAt(i);
      at += text.length;
    }
  }

  #loadRecord(slot) {
    const view = this.#core.HEAPU32.subarray(this.#core._jl_stored(slot) >>> 2);
    const heap = this.#core.HEAPU16;
    const text = (field) => {
      const start = view[2 * field] >>> 1;
      let result = '';
      for (let i = 0; i < view[2 * field + 1]; i += 4096) {
        result += String.fromCharCode.apply(null, heap.subarray(start + i, start + Math.min(view[2 * field + 1], i + 4096)));
      }
      return result;
    };
    return { id: text(0), date: text(1), title: text(2), ts: this.#core._jl_stored_ts(slot) };
  }
}

export default async function createSearchEngine() {
  return new SearchEngine(await createCore());
}
