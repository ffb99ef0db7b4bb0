// The browser story: the page in headless Chromium, played from tests/web/story.txt as a user
// would (keys and clicks through the DevTools protocol), then checked against what the desktop
// program writes and shows for the same script (tests/web_story_reference_test.cpp writes
// that into EXPECTED_DIR). Then the page's own parts: the kept folder after a closed tab, a
// second tab, HELP over the canvas, EXIT.
//
//   node --experimental-websocket tests/web/story.mjs PAGE_DIR EXPECTED_DIR
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from './cdp.mjs';
import { serveFolder } from './serve.mjs';

const [pageDir, expectedDir] = process.argv.slice(2);
if (!pageDir || !expectedDir) {
  console.error('usage: story.mjs PAGE_DIR EXPECTED_DIR');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const script = readFileSync(join(here, 'story.txt'), 'utf8').split('\n')
  .map((line) => line.trim()).filter((line) => line && !line.startsWith('#'));

// --- the page, served from its folder on a free port of 127.0.0.1 --------------------------
const server = await serveFolder(pageDir);
const url = server.url;

let passed = 0, failed = 0;
function check(what, ok, detail = '') {
  if (ok) {
    ++passed;
    console.log(`ok      ${what}`);
  } else {
    ++failed;
    console.log(`FAILED  ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

const browser = await Browser.launch();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const openPages = [];
async function openPage() {
  const page = await browser.newPage();
  openPages.unshift(page);
  // Room for the picture at 2x: the canvas then holds the picture's own 640x480 pixels.
  await page.send('Emulation.setDeviceMetricsOverride',
                  { width: 1600, height: 1000, deviceScaleFactor: 1, mobile: false });
  await page.goto(url);
  return page;
}

// Until the program sleeps, waiting for input, with everything sent to it taken.
const idle = (page) => page.waitFor('typeof PlotterbenchPage !== "undefined" && PlotterbenchPage.idle()');

// A program pixel's middle in the page.
async function at(page, x, y, canvas = 'canvas') {
  const r = await page.evaluate(`(() => { const c = document.getElementById('${canvas}');
    const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height, c.height]; })()`);
  const rows = r[4] === 400 || r[4] === 800 ? 400 : 480;
  return [r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / rows];
}

const keyCodes = { Enter: 13, Escape: 27 };
async function play(page, steps) {
  for (const step of steps) {
    const [verb, ...args] = step.split(/\s+/);
    if (verb === 'title' || verb === 'enter') {
      await page.key('Enter', { code: 'Enter', text: '\r', keyCode: 13 });
    } else if (verb === 'esc') {
      await page.key('Escape', { code: 'Escape', keyCode: 27 });
    } else if (verb === 'type') {
      for (const c of args.join(' ')) {
        await page.key(c, { keyCode: c.toUpperCase().charCodeAt(0) });
        await idle(page);
      }
    } else if (verb === 'click' || verb === 'move') {
      const [x, y] = await at(page, Number(args[0]), Number(args[1]));
      await page.mouse('mouseMoved', x, y);
      await idle(page);
      if (verb === 'click') {
        await page.mouse('mousePressed', x, y, 'left', 1);
        await idle(page);
        await page.mouse('mouseReleased', x, y, 'left', 0);
      }
    } else {
      throw new Error('unknown step: ' + step);
    }
    await idle(page);
  }
}

// The canvas rectangle of the screen as palette indexes, one hex digit a pixel.
const kPalette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
const canvasHex = (page) => page.evaluate(`(() => {
  const palette = ${JSON.stringify(kPalette)};
  const c = document.getElementById('canvas');
  if (c.width !== 640 || c.height !== 480) return 'canvas is ' + c.width + 'x' + c.height;
  const d = c.getContext('2d').getImageData(15, 15, 506, 451).data;
  let hex = '';
  for (let i = 0; i < d.length; i += 4) {
    const index = palette.indexOf(d[i] << 16 | d[i + 1] << 8 | d[i + 2]);
    hex += index < 0 ? '?' : index.toString(16);
  }
  return hex;
})()`);

const readFolderFile = async (page, name) => {
  const bytes = await page.evaluate(
    `Module.folder.exists(${JSON.stringify(name)}) ? Array.from(Module.folder.read(${JSON.stringify(name)})) : null`);
  return bytes && Buffer.from(bytes);
};
const written = (page) => page.waitFor('!Module.folder.pending()');
const started = (page) => page.waitFor('document.getElementById("status").textContent.startsWith("Running")');

try {
  // --- the script: draw, save as, MAKE, reload, open ------------------------------------
  const reloadAt = script.indexOf('reload');
  let page = await openPage();
  await started(page);
  await idle(page);
  await play(page, script.slice(0, reloadAt));
  await written(page);
  await page.reload();
  await started(page);
  await idle(page);
  await play(page, script.slice(reloadAt + 1));

  for (const name of ['WEBHOUSE', 'READY.BAS']) {
    const got = await readFolderFile(page, name);
    const expected = readFileSync(join(expectedDir, name));
    check(`${name} kept over the reload, byte for byte as the desktop program writes it`,
          got && got.equals(expected), got ? JSON.stringify(got.toString()) : 'missing');
  }
  const canvas = await canvasHex(page);
  const expectedCanvas = readFileSync(join(expectedDir, 'canvas.hex'), 'utf8');
  let firstDifference = -1;
  for (let i = 0; i < expectedCanvas.length && firstDifference < 0; ++i)
    if (canvas[i] !== expectedCanvas[i]) firstDifference = i;
  check('the reopened drawing on the canvas, pixel for pixel as on the desktop',
        canvas.length === expectedCanvas.length && firstDifference < 0,
        canvas.length !== expectedCanvas.length ? canvas.slice(0, 80)
          : `first difference at canvas (${firstDifference % 506}, ${Math.floor(firstDifference / 506)})`);
  const listed = await page.evaluate(
    `Array.from(document.querySelectorAll('#files a')).map((a) => a.textContent)`);
  check('the panel lists the files, READY.BAS first', listed[0] === 'READY.BAS' &&
        listed.includes('WEBHOUSE') && listed.includes('BWCO_SYS.BW1'), listed.join(' '));

  // --- a second tab of the page is refused and changes nothing ---------------------------
  const second = await openPage();
  await second.waitFor('window.plotterbenchRefused === true || typeof Module.folder !== "undefined"');
  check('a second tab is refused with the message',
        await second.evaluate('window.plotterbenchRefused === true && ' +
          'document.getElementById("refusal").textContent.includes("already running")'));
  second.close();
  await page.send('Page.bringToFront');

  // --- HELP over the canvas, and back --------------------------------------------------
  await play(page, ['click 600 80', 'click 105 268']);
  await page.waitFor('!document.getElementById("help").hidden');
  await idle(page);
  const helpInk = await page.evaluate(`(() => { const c = document.getElementById('help-canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let ink = 0; for (let i = 0; i < d.length; i += 4) ink += d[i] | d[i + 1] | d[i + 2] ? 1 : 0;
    return ink; })()`);
  check('HELP shows the help screen over the canvas', helpInk > 10000, `${helpInk} pixels of ink`);
  await page.evaluate('document.getElementById("help-close").click()');
  await page.waitFor('document.getElementById("help").hidden');
  await idle(page);
  await play(page, ['move 600 300']);  // the dialog closes with the help screen
  check('closing the help screen returns to the drawing', (await canvasHex(page)) === expectedCanvas);

  // --- the panel: a drawing uploaded, opened by its name, deleted ------------------------
  const upload = join(mkdtempSync(join(tmpdir(), 'pb-upload-')), 'upload.drw');
  writeFileSync(upload, 'lbf, 30 , 30 , 60 , 50 , 12 \r\n');
  await page.chooseFiles('#upload', [upload]);
  await page.waitFor('Module.folder.exists("UPLOAD.DRW")');
  await play(page, ['click 550 30', 'click 100 220', 'type UPLOAD.DRW', 'enter',
                    'move 600 300']);
  const uploaded = await canvasHex(page);
  check('an uploaded drawing is in the folder under its upper-case name and opens',
        uploaded[(40 - 15) * 506 + (45 - 15)] === 'c' && uploaded[(40 - 15) * 506 + (25 - 15)] === '0');
  page.dialogs.length = 0;
  await page.evaluate(`document.querySelector('#files button[title="Delete UPLOAD.DRW"]').click()`);
  await page.waitFor('!Module.folder.exists("UPLOAD.DRW")');
  const names = await page.evaluate(`Array.from(document.querySelectorAll('#files a')).map((a) => a.textContent)`);
  check('Delete asks first, then the file is gone from the folder and the panel',
        page.dialogs.length === 1 && page.dialogs[0].includes('UPLOAD.DRW') && !names.includes('UPLOAD.DRW'),
        page.dialogs.join(' / '));

  // --- a closed tab: the working file is rescued at the next start ----------------------
  // The last line is still held by the program when the tab closes: closing keeps it.
  await play(page, ['click 30 400', 'click 200 440', 'click 40 420', 'click 210 460']);
  await written(page);
  await browser.closeTab(page);
  // The closed tab's hold on the folder goes with its page, a moment later.
  for (let tries = 0; ; ++tries) {
    page = await openPage();
    await page.waitFor('window.plotterbenchRefused === true || typeof Module.folder !== "undefined"');
    if (!(await page.evaluate('window.plotterbenchRefused === true')) || tries === 40) break;
    await browser.closeTab(page);
    await sleep(250);
  }
  await started(page);
  await idle(page);
  const rescued = await readFolderFile(page, 'RESCUE1.BW1');
  check('a closed tab\'s unsaved work is rescued into RESCUE1.BW1 at the next start',
        rescued && rescued.toString().includes(' 30 , 400 , 200 , 440 ') &&
          rescued.toString().includes(' 40 , 420 , 210 , 460 '),
        rescued ? JSON.stringify(rescued.toString()) : 'missing');

  // --- EXIT: the exit screen, then the line saying how to start again ---------------------
  // Esc takes the rescue notice away first.
  await play(page, ['title', 'esc', 'click 608 37', 'click 230 220']);
  const exitScreen = await page.evaluate(`document.getElementById('canvas').height`);
  await page.key('x', { keyCode: 88 });
  await page.waitFor('window.plotterbenchEnded !== undefined');
  const status = await page.evaluate('document.getElementById("status").textContent');
  const terminal = await page.evaluate('document.getElementById("terminal").textContent');
  check('EXIT shows the exit screen, then says the program has ended and how to start it',
        exitScreen === 400 && terminal.includes('Welcome back soon!') &&
        status === 'Plotterbench has ended. Reload the page to start it again.',
        `${exitScreen} rows; ${status}; ${terminal}`);
  const lock = await readFolderFile(page, 'BWCO_SYS.LCK');
  // The lock file keeps its room: zero bytes after its lines.
  check('after EXIT the folder says the run ended',
        lock && lock.toString().replace(/\0+$/, '') === 'ENDED\r\n',
        lock ? JSON.stringify(lock.toString().replace(/\0+$/, '')) : 'missing');
  const console = page.console.filter((line) => /exception|abort|error/i.test(line));
  check('no errors in the page\'s console', console.length === 0, console.join('\n'));
} catch (e) {
  check('the story ran to its end', false, e.stack || String(e));
  if (process.env.PB_STORY_SHOTS) {
    for (const [i, p] of openPages.entries()) {
      try {
        writeFileSync(join(process.env.PB_STORY_SHOTS, `page${i}.png`), await p.screenshot());
        console.log(p.console.join('\n'));
        console.log(await p.evaluate('document.getElementById("status").textContent + " | " + document.getElementById("terminal").textContent'));
      } catch (err) {}
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`browser story: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
