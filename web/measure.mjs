// Sizes and speed of the web page beside the native program, in one run:
// the .wasm raw and gzipped, start to the first picture (from the start of
// navigation, cache disabled, each load in a fresh context), and the
// evaluation of the 150 x 150 surface in the page and natively.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { PAGE_DIR, closePage, launch, openPage, scratch, serve } from './browser.mjs';

const LOADS = 11;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const evalMs = (line) => Number(/: ([0-9.]+) ms/.exec(line)[1]);

const wasm = fs.readFileSync(path.join(PAGE_DIR, 'layerplot.wasm'));
console.log(`layerplot.wasm: ${wasm.length} bytes, gzipped ${zlib.gzipSync(wasm, { level: 9 }).length} bytes`);

const server = await serve();
const browser = await launch(scratch('layerplot-measure-'));
const base = `http://127.0.0.1:${server.address().port}`;

const first = [], ready = [];
for (let i = 0; i < LOADS; ++i) {
  const page = await openPage(browser, `${base}/index.html`);
  await page.waitForFunction(() => window.layerplotTimes.firstPicture !== undefined, { timeout: 30000 });
  const t = await page.evaluate(() => window.layerplotTimes);
  first.push(t.firstPicture);
  ready.push(t.runtimeReady);
  await closePage(page);
}
console.log(`first picture: median ${median(first).toFixed(1)} ms, least ${Math.min(...first).toFixed(1)} ms after navigation start ` +
  `(runtime ready at ${median(ready).toFixed(1)} ms; ${LOADS} loads, cache disabled)`);

const native = [], web = [];
for (let i = 0; i < 5; ++i) {
  native.push(evalMs(spawnSync(process.env.LAYERPLOT_SURFACE_EVAL, [], { encoding: 'utf8' }).stdout));
  const page = await openPage(browser, `${base}/surface_eval.html`);
  await page.waitForFunction(() => window.surfaceEval !== undefined, { timeout: 60000 });
  web.push(evalMs(await page.evaluate(() => window.surfaceEval)));
  await closePage(page);
}
// Each figure is a median within its run; across runs, the least of them
// and their median (other work on the machine only ever adds time).
const [n, w] = [median(native), median(web)];
const [nMin, wMin] = [Math.min(...native), Math.min(...web)];
console.log(`surface 150x150, median of 5 runs: page ${w.toFixed(3)} ms, native ${n.toFixed(3)} ms, page / native ${(w / n).toFixed(2)}`);
console.log(`surface 150x150, least of 5 runs: page ${wMin.toFixed(3)} ms, native ${nMin.toFixed(3)} ms, page / native ${(wMin / nMin).toFixed(2)}`);

await browser.close();
server.close();
