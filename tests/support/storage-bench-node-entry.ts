// The storage benchmarks' code for Node: the page's modules and the test transport of the bridge.
export * from './storage-bench-entry';
export { BridgeHost } from './bridge-host';
