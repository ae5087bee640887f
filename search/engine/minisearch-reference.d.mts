import type MiniSearch from 'minisearch';
import type { Options } from 'minisearch';

export const referenceOptions: Options;
export function createReference(): MiniSearch;
export function splitText(text: string): string[];
