// The storage services the end-to-end tests drive in the program's page.
export { Notebook } from '../../storage/notebook';
export { getStorage } from '../../storage/storage';
export { getConfig } from '../../storage/config/get-config';
export { addRecentFolder, getLastFolderPath, getRecentFolders } from '../../storage/config/recent-folders';
export { getLeftPanelWidth, setLeftPanelWidth } from '../../storage/config/layout-sizes';
