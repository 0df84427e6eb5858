// The web page in headless Chromium, against the native program: headless
// scripts played in the page give the native snapshots pixel for pixel;
// keys and clicks on the canvas drive the page's own backend; saved graphs
// stay in the browser's storage; downloads are the native program's files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  PAGE_DIR, EXAMPLES, canvasPoint, closePage, playOnCanvas, compareCanvas, comparePictures, exampleFolder, launch, openPage, pageUrl,
  runInPage, runNative, scratch, serve, settle,
} from './browser.mjs';

const SCRIPTS = path.join(PAGE_DIR, 'scripts');
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch(scratch('layerplot-profile-'));
});
after(async () => {
  await browser.close();
  server.close();
});

// The pointer is drawn on the canvas and never into a snapshot: pictures
// may differ inside one pointer's box and nowhere else.
function withinPointerBox(result) {
  if (result.differing === 0) return true;
  if (result.differing < 0) return false;
  return result.box.x1 - result.box.x0 < 16 && result.box.y1 - result.box.y0 < 16;
}

describe('headless scripts in the page give the native snapshots', () => {
  for (const script of ['start.txt', 'load_keys.txt', 'load_mouse.txt', 'first_graph.txt', 'editor.txt', 'animate.txt',
    'print.txt', 'print_pdf.txt', 'wheel.txt']) {
    it(script, async () => {
      const folder = exampleFolder();
      const native = runNative(path.join(SCRIPTS, script), folder);
      const web = await runInPage(browser, server, script, folder);
      assert.equal(web.code, 0, web.stderr.join('\n'));
      assert.deepEqual(Object.keys(web.snaps).sort(), Object.keys(native).sort());
      const page = await openPage(browser, 'about:blank');
      for (const name of Object.keys(native)) {
        const result = await comparePictures(page, web.snaps[name], native[name]);
        assert.equal(result.differing, 0, `${script} ${name}: ${JSON.stringify(result)}`);
      }
      await closePage(page);
    });
  }

  it('a script line the program cannot read ends the run with code 1 and its reason', async () => {
    fs.writeFileSync(path.join(SCRIPTS, 'broken.txt'), 'key l\nfly 3\n');
    const web = await runInPage(browser, server, 'broken.txt', '/graphs');
    assert.equal(web.code, 1);
    assert.match(web.stdout.concat(web.stderr).join('\n'), /script line 2: unknown command fly/);
  });
});

// The native snapshots of a script, run in a fresh copy of the examples.
function nativeSnaps(script, env) {
  return runNative(path.join(SCRIPTS, script), exampleFolder(), env);
}

async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}
// SADDLE is the chooser's seventh name.
const DOWN7 = Array(7).fill('ArrowDown');

describe('the page driven by keys and clicks', () => {
  it('shows the start screen on the canvas with the keyboard focus on it', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    const result = await compareCanvas(page, nativeSnaps('start.txt')['start.png']);
    assert.ok(withinPointerBox(result), JSON.stringify(result));
    await closePage(page);
  });

  it('loads a graph by keys with no click first', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    await press(page, ['l', ...DOWN7, 'Enter']);
    await settle(page);
    const result = await compareCanvas(page, nativeSnaps('load_keys.txt')['saddle.png']);
    assert.ok(withinPointerBox(result), JSON.stringify(result));
    await closePage(page);
  });

  it('loads a graph by a click on its name', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    await page.keyboard.press('l');
    await settle(page);
    const at = await canvasPoint(page, 350, 115);
    await page.mouse.click(at.x, at.y);
    await settle(page);
    // The pointer rests on the chooser's row, now over the drawn graph.
    const result = await compareCanvas(page, nativeSnaps('load_mouse.txt')['saddle.png']);
    assert.ok(withinPointerBox(result), JSON.stringify(result));
    await closePage(page);
  });

  it('zooms by the wheel over the picture', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    await press(page, ['l', ...DOWN7, 'Enter']);
    await settle(page);
    const at = await canvasPoint(page, 300, 240);
    await page.mouse.move(at.x, at.y);
    for (let notch = 0; notch < 2; ++notch) {
      await page.mouse.wheel({ deltaY: -100 });
      await settle(page);
    }
    const result = await compareCanvas(page, nativeSnaps('wheel.txt')['zoomed.png']);
    assert.ok(withinPointerBox(result), JSON.stringify(result));
    await closePage(page);
  });

  it('leaves the browser its own keys', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    const kept = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const send = (init) => {
        const e = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
        canvas.dispatchEvent(e);
        return e.defaultPrevented;
      };
      return { f5: send({ key: 'F5', code: 'F5' }), ctrlW: send({ key: 'w', code: 'KeyW', ctrlKey: true }),
        f9: send({ key: 'F9', code: 'F9' }), letter: send({ key: 'l', code: 'KeyL' }) };
    });
    assert.deepEqual(kept, { f5: false, ctrlW: false, f9: true, letter: true });
    await closePage(page);
  });
});

describe('the scripts played on the canvas by keys and clicks give the native pictures', () => {
  for (const script of ['load_keys.txt', 'load_mouse.txt', 'first_graph.txt', 'editor.txt', 'animate.txt', 'print.txt',
    'wheel.txt']) {
    it(script, async () => {
      const native = nativeSnaps(script);
      const page = await openPage(browser, pageUrl(server));
      await settle(page);
      await playOnCanvas(page, fs.readFileSync(path.join(SCRIPTS, script), 'utf8'), async (name) => {
        // The chooser shows its folder's path, the page's own here; the
        // scripts in the page compare it in a folder of the native run's path.
        if (name.startsWith('chooser')) return;
        const result = await compareCanvas(page, native[name]);
        assert.ok(withinPointerBox(result), `${script} ${name}: ${JSON.stringify(result)}`);
      });
      await closePage(page);
    });
  }
});

describe('files of the page', () => {
  it('keeps a saved graph after a reload, and downloads the file the native program writes', async () => {
    const native = exampleFolder();
    runNative(path.join(SCRIPTS, 'save.txt'), native);
    const expected = fs.readFileSync(path.join(native, 'MYSADDLE.VXF')).toString('base64');

    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    const storedBefore = await page.evaluate(() => window.layerplotStored);
    await press(page, ['l', ...DOWN7, 'Enter']);
    await settle(page);
    await page.keyboard.press('s');
    await settle(page);
    await page.keyboard.type('~MYSADDLE');
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => window.layerplotStored > n, { timeout: 10000 }, storedBefore);
    await settle(page);
    await page.click('#download-graph');
    await page.waitForFunction(() => window.layerplotDownloads.length > 0, { timeout: 10000 });
    const download = await page.evaluate(() => window.layerplotDownloads[0]);
    assert.equal(download.name, 'MYSADDLE.VXF');
    assert.ok(download.data === expected, 'the downloaded graph differs from the native file');

    await page.reload();
    await settle(page);
    const kept = await page.evaluate(() => FS.analyzePath('/graphs/MYSADDLE.VXF').exists &&
      btoa(String.fromCharCode.apply(null, FS.readFile('/graphs/MYSADDLE.VXF'))));
    assert.ok(kept === expected, 'the stored graph differs from the native file');
    await closePage(page);
  });

  it('downloads the picture as the native snapshot', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    await press(page, ['l', ...DOWN7, 'Enter']);
    await settle(page);
    await page.click('#download-picture');
    await page.waitForFunction(() => window.layerplotDownloads.length > 0, { timeout: 10000 });
    const download = await page.evaluate(() => window.layerplotDownloads[0]);
    assert.equal(download.name, 'LAYERPLOT.PNG');
    const result = await comparePictures(page, download.data, nativeSnaps('load_keys.txt')['saddle.png']);
    assert.equal(result.differing, 0, JSON.stringify(result));
    await closePage(page);
  });

  it('opens a graph file from the disk and draws it as Load.. does', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    const dir = scratch('layerplot-upload-');
    const upload = path.join(dir, 'MINE.VXF');
    fs.copyFileSync(path.join(EXAMPLES, 'SADDLE.VXF'), upload);
    const chooser = await page.$('#open-file');
    await chooser.uploadFile(upload);
    await page.waitForFunction(() => FS.analyzePath('/graphs/MINE.VXF').exists, { timeout: 10000 });
    await settle(page);
    // Drawn as after Load.. from the menu's first row.
    const result = await compareCanvas(page, nativeSnaps('open.txt')['opened.png']);
    assert.ok(withinPointerBox(result), JSON.stringify(result));
    await closePage(page);
  });

  it('downloads the printout of "Redraw and Print" as the native printer file', async () => {
    const folder = exampleFolder();
    const printer = path.join(folder, 'PRINTER.PRN');
    runNative(path.join(SCRIPTS, 'print.txt'), folder, { LAYERPLOT_PRINTER: printer });
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    await press(page, ['l', ...DOWN7, 'Enter']);
    await settle(page);
    await press(page, ['n', 'Enter']);
    await page.waitForFunction(() => window.layerplotDownloads.length > 0, { timeout: 30000 });
    const download = await page.evaluate(() => window.layerplotDownloads[0]);
    assert.equal(download.name, 'LPT1.PRN');
    assert.ok(download.data === fs.readFileSync(printer).toString('base64'), 'the printout differs from the native one');
    await closePage(page);
  });

  it('downloads the PDF of "PDF file" in the print menu as the native program writes it', async () => {
    const folder = exampleFolder();
    runNative(path.join(SCRIPTS, 'print_pdf.txt'), folder);
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    await press(page, ['l', ...DOWN7, 'Enter']);
    await settle(page);
    await page.waitForFunction(() => window.layerplotFontReady, { timeout: 30000 });
    await press(page, ['n', 'f', 'Space', 'Enter']);
    await page.waitForFunction(() => window.layerplotDownloads.length > 0, { timeout: 30000 });
    const download = await page.evaluate(() => window.layerplotDownloads[0]);
    assert.equal(download.name, 'PICTURE.PDF');
    // Compared whole, but told briefly: a PDF is long.
    const expected = fs.readFileSync(path.join(folder, 'PICTURE.PDF'));
    const got = Buffer.from(download.data, 'base64');
    assert.ok(got.equals(expected), `the page's PDF has ${got.length} bytes, the native one ${expected.length}`);
    await closePage(page);
  });

  it('opens a graph file dropped on the picture', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    const bytes = fs.readFileSync(path.join(EXAMPLES, 'SADDLE.VXF')).toString('base64');
    await page.evaluate((b64) => {
      const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], 'DROPPED.VXF'));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => FS.analyzePath('/graphs/DROPPED.VXF').exists, { timeout: 10000 });
    await settle(page);
    const result = await compareCanvas(page, nativeSnaps('open.txt')['opened.png']);
    assert.ok(withinPointerBox(result), JSON.stringify(result));
    await closePage(page);
  });

  it('refuses a damaged graph file with the program\'s message and keeps the screen', async () => {
    const page = await openPage(browser, pageUrl(server));
    await settle(page);
    const upload = path.join(scratch('layerplot-upload-'), 'BAD.VXF');
    fs.writeFileSync(upload, 'not a graph');
    await (await page.$('#open-file')).uploadFile(upload);
    await page.waitForFunction(() => window.layerplotTimes.pictures > 1, { timeout: 10000 });
    await settle(page);
    const text = await page.evaluate(() => window.layerplotStderr.join('\n'));
    // The box is on the screen: the canvas is no longer the start screen.
    const result = await compareCanvas(page, nativeSnaps('start.txt')['start.png']);
    assert.ok(!withinPointerBox(result), `${text} ${JSON.stringify(result)}`);
    await page.keyboard.press('Space');
    await settle(page);
    const back = await compareCanvas(page, nativeSnaps('start.txt')['start.png']);
    assert.ok(withinPointerBox(back), JSON.stringify(back));
    await closePage(page);
  });
});
