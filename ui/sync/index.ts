/** Keeping the open folder in step with the disk: focus triggers, saves and conflicts. */
export { autoSave } from './auto-save';
export { conflictStore, promptConflict, resolveConflict, type ConflictChoice, type ConflictState } from './conflict';
export { installFocusTriggers, resyncUnlessRunning } from './focus-triggers';
export { knownModTimes, resetKnownModTimes } from './known-mod-times';
export { resync, type ResyncResult } from './resync';
