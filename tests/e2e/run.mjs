// Runs every end-to-end test file (tests/e2e/*.e2e.mjs) one after another on
// one virtual display; exits non-zero when any test fails.
import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, ensureDisplay } from './harness.mjs';

const folder = join(ROOT, 'tests/e2e');
const only = process.argv.slice(2);
const files = readdirSync(folder)
  .filter((name) => name.endsWith('.e2e.mjs'))
  .filter((name) => only.length === 0 || only.some((part) => name.includes(part)))
  .sort()
  .map((name) => join(folder, name));

await ensureDisplay();
const result = spawnSync(process.execPath, ['--test', '--test-concurrency=1', '--test-timeout=180000', ...files], {
  stdio: 'inherit',
  env: process.env,
});
process.exit(result.status ?? 1);
