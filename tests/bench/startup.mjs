// Program start to the product page painted, measured through WebKitWebDriver:
// from the session request (which launches build/jotlings) until the page has
// painted its first contents. Prints the median and the worst of several starts.
import { launchApp, removeHome, waitFor } from '../e2e/harness.mjs';

const RUNS = 5;
const samples = [];
for (let run = 0; run < RUNS; run += 1) {
  const started = performance.now();
  const app = await launchApp();
  const paint = await waitFor(
    () =>
      app.session.execute(
        `const entry = performance.getEntriesByName('first-contentful-paint')[0];
         return document.readyState === 'complete' && entry ? entry.startTime : null;`,
      ),
    { what: 'first paint' },
  );
  samples.push({ total: performance.now() - started, paint });
  await app.close();
  await removeHome(app.home);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const totals = samples.map((s) => s.total);
const paints = samples.map((s) => s.paint);
console.log(`start to product page painted (incl. driver hand-shake), ${RUNS} starts:`);
console.log(`  median ${median(totals).toFixed(0)} ms, worst ${Math.max(...totals).toFixed(0)} ms`);
console.log(`  of which navigation to first contentful paint: median ${median(paints).toFixed(0)} ms`);
