// What the page tests share: a static server for the built page on
// 127.0.0.1, headless Chromium through puppeteer-core, the native program
// run from the same scripts, and pictures compared pixel by pixel in the
// browser.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PAGE_DIR = process.env.LAYERPLOT_WEB_PAGE;
export const NATIVE = process.env.LAYERPLOT_NATIVE;
export const EXAMPLES = process.env.LAYERPLOT_EXAMPLES;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain' };

// Serves the page folder; nothing may be cached.
export function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(PAGE_DIR, name === '/' ? 'index.html' : name);
    if (!file.startsWith(PAGE_DIR) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export function pageUrl(server, query = '') {
  return `http://127.0.0.1:${server.address().port}/index.html${query}`;
}

// Debian's chromium, headless, with a profile of its own (so the page's
// stored folder starts empty) and nothing that reaches out of the machine.
export async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
}

export function scratch(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// A folder holding copies of the examples, as the page's own folder does.
export function exampleFolder() {
  const folder = path.join(scratch('layerplot-web-'), 'graphs');
  fs.mkdirSync(folder);
  for (const name of fs.readdirSync(EXAMPLES)) if (name.endsWith('.VXF')) fs.copyFileSync(path.join(EXAMPLES, name), path.join(folder, name));
  return folder;
}

export function snapNames(scriptText) {
  return scriptText.split('\n').map((l) => /^\s*snap\s+(\S+)/.exec(l)).filter((m) => m).map((m) => m[1]);
}

// Runs the native program headless on a script in folder; the snapshots as base64 by name.
export function runNative(scriptFile, folder, env = {}) {
  const text = fs.readFileSync(scriptFile, 'utf8');
  for (const name of snapNames(text)) fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
  const run = spawnSync(NATIVE, [], {
    cwd: folder,
    env: { ...process.env, LAYERPLOT_BACKEND: 'headless', LAYERPLOT_SCRIPT: scriptFile, ...env },
    encoding: 'utf8',
  });
  if (run.status !== 0) throw new Error(`native run of ${scriptFile} ended with ${run.status}: ${run.error || run.stderr}`);
  const snaps = {};
  for (const name of snapNames(text)) snaps[name] = fs.readFileSync(path.join(folder, name)).toString('base64');
  return snaps;
}

// A page in a context of its own: its stored folder starts empty.
export async function openPage(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  return page;
}

// Plays a script in the page (in a folder of the same path as the native
// run's, since the chooser shows it); the snapshots and the exit code.
export async function runInPage(browser, server, scriptName, folder) {
  const page = await openPage(browser, pageUrl(server, `?script=scripts/${scriptName}&folder=${encodeURIComponent(folder)}`));
  await page.waitForFunction(() => window.layerplotExitCode !== undefined, { timeout: 60000 });
  const result = await page.evaluate(() => ({ code: window.layerplotExitCode, snaps: window.layerplotSnapshots, stderr: window.layerplotStderr, stdout: window.layerplotStdout }));
  await closePage(page);
  return result;
}

export async function closePage(page) {
  await page.browserContext().close();
}

// In the page: the pixels of a base64 PNG, or of the canvas.
async function pixelsOf(page, source) {
  return page.evaluate(async (png) => {
    let canvas = document.getElementById('screen');
    if (png !== null) {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
      canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
    }
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
  }, source);
}

// How two pictures differ: the size of each, the count of differing pixels
// and the box around them.
export async function comparePictures(page, a, b) {
  const [pa, pb] = [await pixelsOf(page, a), await pixelsOf(page, b)];
  const result = { sizeA: [pa.width, pa.height], sizeB: [pb.width, pb.height], differing: 0, box: null };
  if (pa.width !== pb.width || pa.height !== pb.height) return { ...result, differing: -1 };
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let i = 0; i < pa.rgba.length; i += 4) {
    if (pa.rgba[i] === pb.rgba[i] && pa.rgba[i + 1] === pb.rgba[i + 1] && pa.rgba[i + 2] === pb.rgba[i + 2]) continue;
    result.differing++;
    const x = (i / 4) % pa.width, y = Math.floor(i / 4 / pa.width);
    x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
  }
  if (result.differing > 0) result.box = { x0, y0, x1, y1 };
  return result;
}

// The canvas's own picture (null) compared with a base64 PNG.
export function compareCanvas(page, png) {
  return comparePictures(page, null, png);
}

// The page has shown no new picture for quiet ms: the program waits.
export async function settle(page, quiet = 400) {
  await page.waitForFunction(() => window.layerplotTimes.firstPicture !== undefined, { timeout: 30000 });
  for (;;) {
    const before = await page.evaluate(() => window.layerplotTimes.pictures);
    await new Promise((r) => setTimeout(r, quiet));
    const after = await page.evaluate(() => window.layerplotTimes.pictures);
    if (before === after) return;
  }
}

// The program has taken every key and click the page queued and has only
// waited for quiet ms since: as idle as a headless script's next line needs.
export async function idle(page, quiet = 60) {
  await page.waitForFunction((q) => Module.layerplotInput.length === 0 && Module.layerplotIdleSince > 0 &&
    performance.now() - Module.layerplotIdleSince >= q, { timeout: 60000, polling: 10 }, quiet);
}

// Script key words as the browser names the keys.
const BROWSER_KEYS = {
  Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', Space: 'Space', Backspace: 'Backspace', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};
const browserKey = (word) => BROWSER_KEYS[word] || word;

// Plays a headless script on the canvas as a user would, each step once the
// program is idle: keys typed, the mouse moved and clicked, waits in real
// time. At each snap, check(name) looks at the canvas.
export async function playOnCanvas(page, scriptText, check) {
  for (const raw of scriptText.split('\n')) {
    const line = raw.trim();
    if (line === '' || line.startsWith('#')) continue;
    const [word, ...rest] = line.split(/\s+/);
    await idle(page);
    if (word === 'key') {
      await page.keyboard.press(browserKey(rest[0]));
    } else if (word === 'text') {
      for (const ch of raw.slice(raw.indexOf('text') + 5)) {
        await page.keyboard.type(ch);
        await idle(page);
      }
    } else if (word === 'move' || word === 'click') {
      const at = await canvasPoint(page, Number(rest[0]), Number(rest[1]));
      if (word === 'move') await page.mouse.move(at.x, at.y);
      else await page.mouse.click(at.x, at.y);
    } else if (word === 'down' || word === 'up') {
      await page.mouse[word]();
    } else if (word === 'wheel') {
      const notches = Number(rest[0]);
      for (let n = 0; n < Math.abs(notches); ++n) {
        await page.mouse.wheel({ deltaY: notches > 0 ? -100 : 100 });
        await idle(page);
      }
    } else if (word === 'wait') {
      await new Promise((r) => setTimeout(r, Number(rest[0])));
    } else if (word === 'snap') {
      await check(rest[0]);
    } else {
      throw new Error('no such script line: ' + line);
    }
  }
}

// A screen pixel's place on the canvas, in the page's coordinates.
export async function canvasPoint(page, x, y) {
  return page.evaluate((px, py) => {
    const c = document.getElementById('screen');
    const box = c.getBoundingClientRect();
    return { x: box.left + (px + 0.5) * box.width / c.width, y: box.top + (py + 0.5) * box.height / c.height };
  }, x, y);
}
