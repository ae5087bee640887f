import { getConfig } from './get-config';
import type { EditorSize } from './settings';

export async function getLeftPanelWidth(): Promise<number> {
  return (await getConfig()).get('leftPanelWidth');
}

export async function setLeftPanelWidth(width: number): Promise<void> {
  await (await getConfig()).set('leftPanelWidth', width);
}

export async function getEditorSize(): Promise<EditorSize> {
  return (await getConfig()).get('editorSize');
}

export async function setEditorSize(size: EditorSize): Promise<void> {
  await (await getConfig()).set('editorSize', size);
}
