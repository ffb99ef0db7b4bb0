// The browser story: the page in headless Chromium (through the DevTools protocol, cdp.mjs)
// and in headless Firefox (through WebDriver BiDi, bidi.mjs), played from tests/web/story.txt
// as a user would, then checked against what the desktop program writes and shows for the
// same script (tests/web_story_reference_test.cpp writes that into EXPECTED_DIR). Then the
// page's own parts: the second tab, HELP, the panel and the keys after it, every way a page
// can go (a closed tab, a reload, Back, a hidden tab), the rescue notice's buttons, small and
// upright windows, taps and the on-screen keyboard, a long replay, EXIT, and a browser without
// IndexedDB. Then the page as an app (trustworthyPage): offline, a new build, the folder in
// memory, storage that fails or is blocked, uploaded names, the keys between the canvas and
// the panel, the words of the screen, a pinch.
//
//   NODE_PATH=/usr/share/nodejs node tests/web/story.mjs PAGE_DIR EXPECTED_DIR [chromium|firefox]
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as cdp from './cdp.mjs';
import * as bidi from './bidi.mjs';
import { serveFolder } from './serve.mjs';
import { waitUntil } from './browser_common.mjs';

const [pageDir, expectedDir, only] = process.argv.slice(2);
if (!pageDir || !expectedDir) {
  console.error('usage: story.mjs PAGE_DIR EXPECTED_DIR [chromium|firefox]');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const script = readFileSync(join(here, 'story.txt'), 'utf8').split('\n')
  .map((line) => line.trim()).filter((line) => line && !line.startsWith('#'));

// --- the page, served from its folder on a free port of 127.0.0.1 --------------------------
const server = await serveFolder(pageDir);
const url = server.url;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let passed = 0, failed = 0, browserName = '';
function check(what, ok, detail = '') {
  if (ok) {
    ++passed;
    console.log(`ok      ${browserName}: ${what}`);
  } else {
    ++failed;
    console.log(`FAILED  ${browserName}: ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

// --- what the story does with a page, the same in both browsers ---------------------------
// Until the program sleeps, waiting for input, with everything sent to it taken.
const idle = (page) => page.waitFor('typeof PlotterbenchPage !== "undefined" && PlotterbenchPage.idle()');
const written = (page) => page.waitFor('!Module.folder.pending()');
// The program runs; on a time-out the page's own words say why not.
async function started(page) {
  try {
    await page.waitFor('document.getElementById("status").textContent.startsWith("Running")');
  } catch (e) {
    const said = await page.evaluate(`document.getElementById("status").textContent + " / " +
      document.getElementById("terminal").textContent + " / " + document.title`).catch(() => '?');
    throw new Error(e.message + ' (the page says: ' + said + ')');
  }
}
const title = (page) => page.evaluate('document.title');
// A new window size, once the program has taken it: the browser sends the resize event
// before the next frame's callbacks.
async function resize(page, width, height) {
  await page.setViewport(width, height);
  await page.waitFor(`innerWidth === ${width} && innerHeight === ${height}`);
  await page.evaluate('new Promise((resolve) => requestAnimationFrame(() => resolve(true)))');
  await idle(page);
}

// A program pixel's middle in the page.
async function at(page, x, y, canvas = 'canvas') {
  const r = await page.evaluate(`(() => { const c = document.getElementById('${canvas}');
    const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height, c.width / c.height]; })()`);
  const rows = r[4] > 1.5 ? 400 : 480;
  return [r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / rows];
}

async function play(page, steps) {
  for (const step of steps) {
    const [verb, ...args] = step.split(/\s+/);
    if (verb === 'title' || verb === 'enter') {
      await page.press('Enter');
    } else if (verb === 'esc') {
      await page.press('Escape');
    } else if (verb === 'type') {
      for (const c of args.join(' ')) {
        await page.press(c);
        await idle(page);
      }
    } else if (verb === 'click' || verb === 'move' || verb === 'tap') {
      const [x, y] = await at(page, Number(args[0]), Number(args[1]));
      if (verb === 'tap') {
        await page.tap(x, y);
      } else {
        await page.mouse('mouseMoved', x, y);
        await idle(page);
      }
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

// A click on an element of the page (the panel's controls), as the mouse does it.
async function clickElement(page, selector) {
  const [x, y] = await page.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
    .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await page.click(x, y);
}
async function tapElement(page, selector) {
  const [x, y] = await page.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
    .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await page.tap(x, y);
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
const hexAt = (hex, x, y) => hex[(y - 15) * 506 + (x - 15)];
// Whether anything is drawn within two pixels of (x, y).
const inkNear = (hex, x, y) => {
  for (let dy = -2; dy <= 2; ++dy)
    for (let dx = -2; dx <= 2; ++dx) if (hexAt(hex, x + dx, y + dy) !== '0') return true;
  return false;
};
// The colour shown over a program pixel, at any scale (the middle of a plain area).
const shownColour = (page, x, y) => page.evaluate(`(() => {
  const c = document.getElementById('canvas');
  const px = Math.floor((${x} + 0.5) * c.width / 640), py = Math.floor((${y} + 0.5) * c.height / 480);
  const d = c.getContext('2d').getImageData(px, py, 1, 1).data;
  return ${JSON.stringify(kPalette)}.indexOf(d[0] << 16 | d[1] << 8 | d[2]);
})()`);

const readFolderFile = async (page, name) => {
  const bytes = await page.evaluate(
    `Module.folder.exists(${JSON.stringify(name)}) ? Array.from(Module.folder.read(${JSON.stringify(name)})) : null`);
  return bytes && Buffer.from(bytes);
};
const folderText = async (page, name) => {
  const bytes = await readFolderFile(page, name);
  return bytes ? bytes.toString() : null;
};
// A file as the browser's storage holds it (not the page's copy in memory).
const storedText = (page, name) => page.evaluate(`new Promise((resolve) => {
  const request = indexedDB.open('/plotterbench');
  request.onerror = () => resolve(null);
  request.onsuccess = () => {
    const get = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
      .get('/plotterbench/' + ${JSON.stringify(name)});
    get.onsuccess = () => { const e = get.result; request.result.close();
      resolve(e && e.contents ? new TextDecoder().decode(e.contents) : null); };
    get.onerror = () => resolve(null);
  };
})`);

// Draws a line with two clicks (or taps) where nothing else is.
const kLineA = [60, 380, 160, 440];
const lineRecord = (l) => ` ${l[0]} , ${l[1]} , ${l[2]} , ${l[3]} `;
const drawLine = (page, l, verb = 'click') => play(page, [`${verb} ${l[0]} ${l[1]}`, `${verb} ${l[2]} ${l[3]}`]);

async function runStory(name) {
  browserName = name;
  const browser = name === 'firefox' ? await bidi.Browser.launch() : await cdp.Browser.launch();
  const openPages = [];
  async function openPage({ width = 1600, height = 1000, before } = {}) {
    const page = await browser.newPage();
    openPages.unshift(page);
    // Room for the picture at 2x: the canvas then holds the picture's own 640x480 pixels.
    await page.setViewport(width, height);
    if (before) await page.addInitScript(before);
    await page.goto(url);
    return page;
  }
  // The closed tab's hold on the folder goes with its page, a moment later.
  async function openWhenFree(options) {
    for (let tries = 0; ; ++tries) {
      const page = await openPage(options);
      await page.waitFor('window.plotterbenchRefused === true || typeof Module.folder !== "undefined"');
      if (!(await page.evaluate('window.plotterbenchRefused === true')) || tries === 40) return page;
      await browser.closeTab(page);
      await sleep(250);
    }
  }
  async function rescueNamed(page, expected) {
    const files = await page.evaluate('Module.folder.list().map((f) => f.name)');
    return files.filter((f) => f.startsWith('RESCUE')).sort().pop() === expected;
  }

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

    for (const file of ['WEBHOUSE', 'READY.BAS']) {
      const got = await readFolderFile(page, file);
      const expected = readFileSync(join(expectedDir, file));
      check(`${file} kept over the reload, byte for byte as the desktop program writes it`,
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

    // --- a second tab of the page is refused, shows no controls and changes nothing --------
    const second = await openPage();
    await second.waitFor('window.plotterbenchRefused === true || typeof Module.folder !== "undefined"');
    check('a second tab is refused with the message, without the panel\'s controls',
          await second.evaluate('window.plotterbenchRefused === true && ' +
            'document.getElementById("refusal").textContent.includes("already running") && ' +
            'getComputedStyle(document.querySelector("#panel .controls")).display === "none"'));
    await browser.closeTab(second);
    await page.bringToFront();

    // --- HELP over the canvas, and back --------------------------------------------------
    await play(page, ['click 600 80', 'click 105 268']);
    await page.waitFor('!document.getElementById("help").hidden');
    await idle(page);
    const helpInk = await page.evaluate(`(() => { const c = document.getElementById('help-canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let ink = 0; for (let i = 0; i < d.length; i += 4) ink += d[i] | d[i + 1] | d[i + 2] ? 1 : 0;
      return ink; })()`);
    check('HELP shows the help screen over the canvas', helpInk > 10000, `${helpInk} pixels of ink`);
    await clickElement(page, '#help-close');
    await page.waitFor('document.getElementById("help").hidden');
    await idle(page);
    await play(page, ['move 600 300']);  // the dialog closes with the help screen
    check('closing the help screen returns to the drawing', (await canvasHex(page)) === expectedCanvas);

    // --- the panel: a drawing uploaded, then, while the name entry waits, a download and a
    // cancelled Delete: the keys typed afterwards still reach the program, which opens it ---
    const upload = join(mkdtempSync(join(tmpdir(), 'pb-upload-')), 'upload.drw');
    writeFileSync(upload, 'lbf, 30 , 30 , 60 , 50 , 12 \r\n');
    await page.chooseFiles('#upload', [upload]);
    await page.waitFor('Module.folder.exists("UPLOAD.DRW")');
    await play(page, ['click 550 30', 'click 100 220']);
    await clickElement(page, '#files a');
    page.dialogs.length = 0;
    page.answerDialogs = false;
    await clickElement(page, '#files button[title="Delete UPLOAD.DRW"]');
    await waitUntil(async () => page.dialogs.length > 0, null, 120000);
    page.answerDialogs = true;
    await play(page, ['type UPLOAD.DRW', 'enter', 'move 600 300']);
    const uploaded = await canvasHex(page);
    check('after a download and a cancelled Delete the keys reach the program: the upload opens',
          uploaded[(40 - 15) * 506 + (45 - 15)] === 'c' && uploaded[(40 - 15) * 506 + (25 - 15)] === '0' &&
          page.dialogs.length === 1, page.dialogs.join(' / '));
    page.dialogs.length = 0;
    await clickElement(page, '#files button[title="Delete UPLOAD.DRW"]');
    await page.waitFor('!Module.folder.exists("UPLOAD.DRW")');
    const names = await page.evaluate(`Array.from(document.querySelectorAll('#files a')).map((a) => a.textContent)`);
    check('Delete asks first, then the file is gone from the folder and the panel',
          page.dialogs.length === 1 && page.dialogs[0].includes('UPLOAD.DRW') && !names.includes('UPLOAD.DRW'),
          page.dialogs.join(' / '));
    await play(page, ['esc']);  // keys still reach the program: this one is ignored

    // --- a closed tab: the working file is rescued at the next start; OPEN opens it --------
    // The last line is still held by the program when the tab closes: closing keeps it.
    await play(page, ['click 30 400', 'click 200 440', 'click 40 420', 'click 210 460']);
    await written(page);
    await browser.closeTab(page);
    page = await openWhenFree();
    await started(page);
    await idle(page);
    const rescued = await folderText(page, 'RESCUE1.BW1') || '';
    check('a closed tab\'s unsaved work is rescued into RESCUE1.BW1 at the next start',
          rescued.includes(' 30 , 400 , 200 , 440 ') && rescued.includes(' 40 , 420 , 210 , 460 '),
          JSON.stringify(rescued));
    await play(page, ['title', 'click 105 220', 'move 300 300']);
    const opened = await canvasHex(page);
    check('the rescue notice\'s OPEN opens the rescue file at once',
          (await title(page)) === 'Plotterbench \u2014 RESCUE1.BW1' && inkNear(opened, 120, 421),
          await title(page));

    // --- a reload: nothing lost, the question asked; CLOSE closes the notice ----------------
    await drawLine(page, kLineA);
    const marked = await title(page);
    page.dialogs.length = 0;
    await page.reload();
    await started(page);
    await idle(page);
    check('a reload keeps the line the program held (asking first: the title marked it)',
          marked === 'Plotterbench \u2014 *RESCUE1.BW1' &&
          (await folderText(page, 'RESCUE2.BW1') || '').includes(lineRecord(kLineA)),
          `${marked}; ${await folderText(page, 'RESCUE2.BW1')}`);
    await play(page, ['title', 'click 365 220', 'move 300 350']);
    const afterClose = await canvasHex(page);
    check('the rescue notice\'s CLOSE closes it', hexAt(afterClose, 260, 150) === '0' &&
          (await title(page)) === 'Plotterbench', await title(page));

    // --- an unnamed drawing is marked too; Back and Forward lose nothing ---------------------
    await drawLine(page, kLineA);
    check('an unnamed drawing with changes has the mark in the title',
          (await title(page)) === 'Plotterbench \u2014 *(no name)', await title(page));
    await page.goto('about:blank');
    await page.evaluate('(history.back(), true)').catch(() => {});
    await started(page);
    await idle(page);
    const backRescued = (await rescueNamed(page, 'RESCUE3.BW1')) &&
      (await folderText(page, 'RESCUE3.BW1') || '').includes(lineRecord(kLineA));
    check('Back to the page after leaving it: the line is rescued and the program runs',
          backRescued && (await page.evaluate('PlotterbenchPage.isRunning()')),
          await page.evaluate('Module.folder.list().map((f) => f.name).join(" ")'));
    await play(page, ['title', 'esc']);

    // --- a hidden tab: the held line is written and stored at once, the program goes on -----
    await drawLine(page, kLineA);
    await page.evaluate(`(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.visibilityState;
      return true; })()`);
    await idle(page);
    await written(page);
    const stored = await storedText(page, 'BWCO_SYS.BW1');
    check('a hidden tab has the line it held in the browser\'s storage, and goes on',
          (stored || '').includes(lineRecord(kLineA)) &&
          (await page.evaluate('PlotterbenchPage.isRunning()')),
          `${JSON.stringify(stored)} stored, ${JSON.stringify(await folderText(page, 'BWCO_SYS.BW1'))} in the page`);

    // --- Shift held: LINE to a point off the axis draws a level line, as on the desktop -----
    await page.holdShift(true);
    await drawLine(page, [60, 250, 200, 262]);
    await page.holdShift(false);
    await play(page, ['move 300 350']);
    const held = await canvasHex(page);
    check('with Shift held, LINE from one click to a point off the axis draws a level line',
          hexAt(held, 200, 250) !== '0' && hexAt(held, 130, 250) !== '0' &&
          hexAt(held, 130, 256) === '0' && hexAt(held, 200, 262) === '0',
          [[200, 250], [130, 250], [130, 256], [200, 262]].map(([x, y]) => hexAt(held, x, y)).join());

    // --- small and upright windows: the whole picture shows, every button answers ----------
    for (const [width, height] of [[360, 640], [640, 360]]) {
      await resize(page, width, height);
      const fits = await page.evaluate(`(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        const t = document.getElementById('files-toggle').getBoundingClientRect();
        return r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5 &&
               r.width > 300 && t.width > 0 && t.bottom <= innerHeight; })()`);
      check(`at ${width}x${height} the whole picture and the Files button are in the window`, fits);
      const answers = [];
      // Two colours picked in turn, each then on the colour indicator.
      const indicated = [];
      for (const [x, y] of [[550, 370], [600, 415]]) {
        await play(page, [`click ${x} ${y}`]);
        indicated.push(await shownColour(page, 582, 322));
      }
      answers.push(indicated[0] > 0 && indicated[1] > 0 && indicated[0] !== indicated[1]
                   ? true : `colours ${indicated}`);
      // The tool stepper, both ways: the tool window changes and comes back.
      const tool = () => page.evaluate(`(() => { const c = document.getElementById('canvas');
        return Array.from(c.getContext('2d').getImageData(Math.floor(535 * c.width / 640),
          Math.floor(158 * c.height / 480), Math.ceil(97 * c.width / 640), Math.ceil(72 * c.height / 480)).data).join(); })()`);
      const toolBefore = await tool();
      await play(page, ['click 575 135']);
      const toolNext = await tool();
      await play(page, ['click 592 135']);
      answers.push(toolNext !== toolBefore && (await tool()) === toolBefore);
      // Undo takes the line just drawn away.
      await drawLine(page, [100, 200, 400, 200]);
      const drawn = await shownColour(page, 250, 200);
      await play(page, ['click 620 135']);
      answers.push(drawn !== 0 && (await shownColour(page, 250, 200)) === 0);
      // The four menu buttons open the dialog; its CLOSE takes it away.
      for (const [x, y] of [[550, 30], [550, 80], [600, 30], [600, 80]]) {
        await play(page, [`click ${x} ${y}`]);
        const open = await shownColour(page, 450, 270);
        await play(page, ['click 365 220']);
        answers.push(open === 7 && (await shownColour(page, 450, 270)) === 0);
      }
      check(`at ${width}x${height} the palette, the stepper, undo, the menus and CLOSE answer`,
            answers.every((a) => a === true), JSON.stringify(answers));
      await clickElement(page, '#files-toggle');
      const shown = await page.evaluate(`(() => { const r = document.getElementById('files').getBoundingClientRect();
        return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight; })()`);
      await clickElement(page, '#files-toggle');
      check(`at ${width}x${height} the Files button opens the file list in the window and folds it`,
            shown && await page.evaluate('!document.body.classList.contains("files-open")'));
    }
    await resize(page, 1600, 1000);

    // --- taps: on the canvas as clicks, the name entry with the on-screen keyboard ---------
    const kLineB = [70, 300, 170, 330];
    await drawLine(page, kLineB, 'tap');
    check('two taps draw a line', inkNear(await canvasHex(page), 120, 315));
    await play(page, ['tap 550 30', 'tap 100 220']);
    const keyboard = await page.evaluate(`document.activeElement === document.getElementById('typing') &&
      !document.getElementById('entry-keys').hidden`);
    await page.insertText('WEBHOUSX');
    await idle(page);
    await tapElement(page, '#entry-keys [data-key="Backspace"]');
    await idle(page);
    await page.insertText('E');
    await idle(page);
    await tapElement(page, '#entry-keys [data-key="Enter"]');
    await idle(page);
    await tapElement(page, '#entry-keys [data-key="Enter"]');  // the unsaved-changes warning: go on
    await idle(page);
    check('the name entry takes the typing field\'s keys, Backspace and Enter: WEBHOUSE opens',
          keyboard && (await title(page)) === 'Plotterbench \u2014 WEBHOUSE', await title(page));
    await play(page, ['tap 550 30', 'tap 100 220']);
    await tapElement(page, '#entry-keys [data-key="Escape"]');
    await idle(page);
    check('Esc of the entry keys gives up, and the keys go away with the entry',
          await page.evaluate(`document.getElementById('entry-keys').hidden`));
    await play(page, ['tap 365 220']);
    check('a long press brings no menu over the picture', await page.evaluate(`(() => {
      const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      document.getElementById('canvas').dispatchEvent(e); return e.defaultPrevented; })()`));

    // --- a long drawing: its replay gives the browser its turns between records ------------
    // The turns come every millisecond here, so that any machine replays 100,000 records over
    // many of them; the time the OPEN took is measured and reported beside their count.
    await resize(page, 1600, 1000);
    await page.evaluate(`(() => {
      let text = '';
      for (let i = 0; i < 100000; ++i) {
        text += 'l, ' + (15 + i % 500) + ' , ' + (15 + i % 450) + ' , ' + (520 - i % 487) + ' , ' +
          (465 - i % 433) + ' , ' + (1 + i % 15) + ' \\r\\n';
      }
      Module.folder.write('LONG', new TextEncoder().encode(text));
      const turn = PlotterbenchPage.turn;
      window.pbTurns = 0;
      PlotterbenchPage.turn = function () { ++window.pbTurns; return turn.apply(this, arguments); };
      PlotterbenchPage.turnInterval = 1;
    })(), true`);
    const openStart = Date.now();
    await play(page, ['click 550 30', 'click 100 220', 'type LONG', 'enter']);
    if ((await title(page)) !== 'Plotterbench \u2014 LONG') await play(page, ['enter']);  // a warning
    const openMs = Date.now() - openStart;
    const turns = await page.evaluate('window.pbTurns');
    await page.evaluate('PlotterbenchPage.turnInterval = 50, true');
    check('a drawing of 100,000 records opens, the browser having its turns meanwhile',
          (await title(page)) === 'Plotterbench \u2014 LONG' && turns > 0 &&
          inkNear(await canvasHex(page), 267, 240),
          `${await title(page)}; ${turns} turns in ${openMs} ms`);

    // --- EXIT: the exit screen ends at a key, then the page says the program has ended ------
    await play(page, ['click 608 37', 'click 230 220']);
    const exitScreen = await page.evaluate(`document.getElementById('canvas').height`);
    await page.press('x');
    await page.waitFor('window.plotterbenchEnded !== undefined');
    const status = await page.evaluate('document.getElementById("status").textContent');
    const terminal = await page.evaluate('document.getElementById("terminal").textContent');
    const endShown = await page.evaluate(`document.getElementById('canvas').hidden &&
      !document.getElementById('ended').hidden`);
    check('EXIT shows the exit screen, a key ends it, then the page says the program has ended',
          exitScreen === 400 && endShown && terminal.includes('Welcome back soon!') &&
          status === 'Plotterbench has ended. Reload the page to start it again.',
          `${exitScreen} rows; ${endShown}; ${status}; ${terminal}`);
    const lock = await folderText(page, 'BWCO_SYS.LCK');
    // The lock file keeps its room: zero bytes after its lines.
    const lockLines = lock ? lock.replace(/\0+$/, '') : 'missing';
    check('after EXIT the folder says the run ended', lockLines === 'ENDED\r\n',
          JSON.stringify(lockLines));
    const errors = page.console.filter((line) => /exception|abort|error/i.test(line));
    check('no errors in the page\'s console', errors.length === 0, errors.join('\n'));

    // --- a tap goes on from the title screen --------------------------------------------
    await browser.closeTab(page);
    page = await openWhenFree();
    await started(page);
    await idle(page);
    await play(page, ['tap 320 240']);
    await drawLine(page, kLineA);
    check('a tap goes on from the title screen', (await title(page)) === 'Plotterbench \u2014 *(no name)',
          await title(page));
    await browser.closeTab(page);

    // --- a browser that drops what a leaving page still stores: the line comes back all the
    // same, rescued once at the next start -------------------------------------------------
    page = await openWhenFree({ before: `addEventListener('beforeunload', () => {
      const begin = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function () {
        const transaction = begin.apply(this, arguments);
        transaction.abort();
        return transaction;
      }; });` });
    await started(page);
    await idle(page);
    await play(page, ['title', 'esc']);
    await written(page);
    const rescues = async () => (await page.evaluate('Module.folder.list().map((f) => f.name)'))
      .filter((f) => f.startsWith('RESCUE')).sort((a, b) => a.length - b.length || (a < b ? -1 : 1));
    const before = await rescues();
    await drawLine(page, kLineA);
    await page.reload();
    await started(page);
    await idle(page);
    const after = await rescues();
    const dropped = await folderText(page, after[after.length - 1]) || '';
    check('where the browser drops a leaving page\'s stores, the line is rescued all the same, once',
          after.length === before.length + 1 && dropped.includes(lineRecord(kLineA)),
          `${before.join(' ')} -> ${after.join(' ')}: ${JSON.stringify(dropped)}`);
    await browser.closeTab(page);

    // --- without IndexedDB: the folder in memory, said in red; a failing store in words -----
    page = await openWhenFree({ before: 'Object.defineProperty(window, "indexedDB", { value: undefined });' });
    await started(page);
    await idle(page);
    await play(page, ['title']);
    await drawLine(page, kLineA);
    const memory = await page.evaluate(`[document.getElementById('status').className,
      document.getElementById('status').textContent, Module.folder.exists('BWCO_SYS.BW1')]`);
    check('without IndexedDB the program runs with the folder in memory, saying in red that files are not kept',
          memory[0] === 'warning' && memory[1].includes('files are not kept') && memory[2] &&
          (await title(page)) === 'Plotterbench \u2014 *(no name)', memory.join(' | '));
    await browser.closeTab(page);
    page = await openWhenFree({ before: `IDBFactory.prototype.open = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };` });
    await page.waitFor('/quota/.test(document.getElementById("status").textContent)');
    const refused = await page.evaluate(`document.getElementById('status').textContent`);
    check('a store that cannot be opened is said in words, the folder then in memory',
          /^Running, but files are not kept: the browser refused its storage \(The quota/.test(refused) &&
          await page.evaluate('Module.folder.inMemory()'), refused);
    await browser.closeTab(page);

    await trustworthyPage(browser, { openPage, openWhenFree });
  } catch (e) {
    check('the story ran to its end', false, e.stack || String(e));
    if (process.env.PB_STORY_SHOTS) {
      for (const [i, p] of openPages.entries()) {
        try {
          writeFileSync(join(process.env.PB_STORY_SHOTS, `${name}-page${i}.png`), await p.screenshot());
          console.log(p.console.join('\n'));
          console.log(await p.evaluate('document.getElementById("status").textContent + " | " + document.getElementById("terminal").textContent'));
        } catch (err) {}
      }
    }
  } finally {
    await browser.close();
  }
}

// --- the page as an app: installable, offline, and never losing a file unseen ---------------
const spoken = (page) => page.evaluate('document.getElementById("spoken").textContent');
const focused = (page) => page.evaluate('document.activeElement && (document.activeElement.id || document.activeElement.tagName)');
// Whether leaving now would ask first.
const leavingAsks = (page) => page.evaluate(`(() => { const e = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(e); return e.defaultPrevented; })()`);
const linksOf = (page) => page.evaluate(`Array.from(document.querySelectorAll('#files a'))
  .map((a) => [a.textContent, a.getAttribute('href')])`);
// A download link's bytes, fetched from its address as "Save link as" would.
const downloaded = (page, name) => page.evaluate(`(() => {
  const link = Array.from(document.querySelectorAll('#files a')).find((a) => a.textContent === ${JSON.stringify(name)});
  return link && link.href.startsWith('blob:') ? fetch(link.href).then((r) => r.text()) : null; })()`);
// Past the title screen and any rescue notice (a tab closed before with work in it).
async function toWork(page) {
  await play(page, ['title']);
  while ((await shownColour(page, 450, 270)) === 7) await play(page, ['click 365 220']);
}
async function saveAs(page, name) {
  await play(page, ['click 550 80', 'click 230 220', `type ${name}`, 'enter', 'click 365 220', 'move 600 300']);
}

async function trustworthyPage(browser, { openPage, openWhenFree }) {
  // --- offline after the first visit: the service worker has the page's files -------------
  let page = await openWhenFree();
  await started(page);
  await page.waitFor('window.plotterbenchCached === true');
  const manifest = await page.evaluate(`fetch(document.querySelector('link[rel=manifest]').href)
    .then((r) => r.json()).then((m) => Promise.all(m.icons.map((i) => new Promise((resolve) => {
      const image = new Image(); image.onload = () => resolve([i.sizes, i.purpose, image.naturalWidth]);
      image.onerror = () => resolve([i.sizes, i.purpose, 0]); image.src = i.src; })))
      .then((icons) => [m.display, m.start_url, m.theme_color, m.background_color, icons]))`);
  const icons = manifest[4].map((i) => i.join(' '));
  check('the manifest: standalone, a start address, colours, icons of 192, 512 and a maskable one',
        manifest[0] === 'standalone' && manifest[1] && manifest[2] && manifest[3] &&
        icons.includes('192x192 any 192') && icons.includes('512x512 any 512') &&
        icons.includes('512x512 maskable 512'), JSON.stringify(manifest));
  const favicon = await page.evaluate(`fetch('/favicon.ico').then((r) => r.ok && r.headers.get('Content-Type'))`);
  check('the favicon is there, and the page asks for nothing the server lacks',
        favicon === 'image/x-icon' && server.missing.length === 0, `${favicon}; ${server.missing.join(' ')}`);
  server.offline(true);
  await page.goto(url);
  await started(page);
  await idle(page);
  await toWork(page);
  await drawLine(page, kLineA);
  const offline = [await title(page), await page.evaluate('PlotterbenchPage.isRunning()')];
  server.offline(false);
  check('offline, the page loads again from the service worker and the program runs',
        offline[0] === 'Plotterbench \u2014 *(no name)' && offline[1], offline.join(' '));

  // --- a new build: its worker waits, the page says so; taken, it replaces the old -------------
  const cachesNow = () => page.evaluate(`caches.keys().then((k) => k.filter((n) => n.startsWith('plotterbench-')))`);
  const before = await cachesNow();
  server.replace('sw.js', Buffer.from(readFileSync(join(pageDir, 'sw.js'), 'utf8')
    .replace(/const kVersion = '(\w+)'/, "const kVersion = '$1next'")));
  // (A browser's own look for a new worker, begun while the server was gone, may fail the
  // first install: the page's look is asked for again.)
  for (let tries = 0; ; ++tries) {
    await page.evaluate('plotterbenchWorker.update().then(() => true, () => false)');
    try {
      await page.waitFor('!document.getElementById("update").hidden', 30000);
      break;
    } catch (e) {
      if (tries === 3) {
        const state = await page.evaluate(`JSON.stringify({ waiting: !!plotterbenchWorker.waiting,
          installing: !!plotterbenchWorker.installing, controlled: !!navigator.serviceWorker.controller })`);
        throw new Error(e.message + ' (the worker: ' + state + ')');
      }
    }
  }
  await page.evaluate('(window.pbOldPage = true)');
  await clickElement(page, '#update-button');
  await page.waitFor('window.pbOldPage === undefined && typeof PlotterbenchPage !== "undefined" && ' +
                     'PlotterbenchPage.isRunning() && document.getElementById("update").hidden');
  const after = await cachesNow();
  server.restore('sw.js');  // the next browser's story starts from the build as it is
  check('a new build is offered ("A new version ... is ready"), and taken it replaces the old cleanly',
        before.length === 1 && after.length === 1 && after[0] !== before[0] &&
        (await page.evaluate('navigator.serviceWorker.controller !== null')), `${before} -> ${after}`);
  if (browserName === 'chromium') {
    // Nothing moves as the program starts: the canvas takes its room once, with its first picture.
    const shift = await page.evaluate(`new Promise((resolve) => {
      let sum = 0;
      new PerformanceObserver((list) => { for (const e of list.getEntries()) sum += e.value; })
        .observe({ type: 'layout-shift', buffered: true });
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(sum)));
    })`);
    check('no layout shift as the page starts', shift < 0.01, `cumulative ${shift}`);
  }
  await browser.closeTab(page);

  // --- the folder in memory only: listed, every file downloads, the title marked, leaving asks --
  page = await openWhenFree({ before: 'Object.defineProperty(window, "indexedDB", { value: undefined });' });
  await started(page);
  await idle(page);
  await toWork(page);
  await drawLine(page, kLineA);
  await saveAs(page, 'MEMO');
  await page.waitFor(`Array.from(document.querySelectorAll('#files a')).some((a) => a.textContent === 'MEMO')`);
  const links = await linksOf(page);
  const memo = await downloaded(page, 'MEMO');
  check('in memory only the panel lists the folder, each file a blob: download of its bytes',
        links.length >= 2 && links.every(([, href]) => href.startsWith('blob:')) &&
        memo === (await folderText(page, 'MEMO')) && memo.includes(lineRecord(kLineA)),
        JSON.stringify(links));
  check('in memory only a saved drawing\'s title is marked, and leaving asks',
        (await title(page)) === 'Plotterbench \u2014 *MEMO' && (await leavingAsks(page)), await title(page));
  await resize(page, 360, 640);
  const warning = await page.evaluate(`(() => {
    const e = document.getElementById('status'), r = e.getBoundingClientRect(), style = getComputedStyle(e);
    const luminance = (c) => { const v = c.match(/[\\d.]+/g).slice(0, 3).map((x) => x / 255)
      .map((x) => x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4);
      return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; };
    const [a, b] = [luminance(style.color), luminance(style.backgroundColor)].sort((x, y) => y - x);
    return [e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight + 1 && r.top >= 0 &&
            r.bottom <= innerHeight, (a + 0.05) / (b + 0.05)]; })()`);
  check('on a phone the red warning shows whole, with a contrast of 4.5:1 at least',
        warning[0] && warning[1] >= 4.5, JSON.stringify(warning));
  await resize(page, 1600, 1000);
  await browser.closeTab(page);

  // --- both the browser's stores failing (no room): the program goes on, nothing unseen lost ----
  page = await openWhenFree({ before: `
    const full = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    IDBObjectStore.prototype.put = full;
    Storage.prototype.setItem = full;` });
  // (Its status may say at once that the browser keeps nothing.)
  await page.waitFor('typeof PlotterbenchPage !== "undefined" && PlotterbenchPage.isRunning()');
  await idle(page);
  await toWork(page);
  await drawLine(page, kLineA);
  await saveAs(page, 'QUOTA');
  await page.waitFor('/does not keep the files/.test(document.getElementById("status").textContent)');
  check('with both stores failing the program goes on, the saved drawing\'s title marked, leaving asks',
        (await title(page)) === 'Plotterbench \u2014 *QUOTA' && (await leavingAsks(page)) &&
        (await page.evaluate('PlotterbenchPage.isRunning()')) &&
        (await downloaded(page, 'QUOTA') || '').includes(lineRecord(kLineA)),
        `${await title(page)}; ${await page.evaluate('document.getElementById("status").textContent')}`);
  await browser.closeTab(page);

  // --- uploads: names the entry can type; dropped files upload as chosen ones --------------------
  page = await openWhenFree();
  await started(page);
  await idle(page);
  await toWork(page);
  const record = 'lbf, 30 , 30 , 60 , 50 , 12 \r\n';
  await page.evaluate(`(() => {
    const names = ['a very long name with blanks and accents \u00e9\u00e0\u00fc that goes on.drw',
                   'a b.drw', 'a_b.drw', 'bwco_sys.bw1', '', 'a/b'];
    const transfer = new DataTransfer();
    for (const name of names) transfer.items.add(new File([${JSON.stringify(record)}], name));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true,
                                                                            dataTransfer: transfer }));
    return true; })()`);
  await page.waitFor('Module.folder.exists("A_B")');
  const said = await page.evaluate('document.getElementById("files-message").textContent');
  const kLong = 'A_VERY_LONG_NAME_WITH_BLANKS_AN.DRW';
  const hidden = await page.evaluate('FS.readdir("/plotterbench").filter((n) => n.startsWith(".") && n.length > 2)');
  check('dropped files upload under names the entry types, cut to 35, clashes numbered, refusals said',
        said.includes(`Uploaded as ${kLong} (from "a very long`) &&
        said.includes('Uploaded as A_B.DRW (from "a b.drw").') && said.includes('Uploaded as A_B~2.DRW (from "a_b.drw").') &&
        said.includes('BWCO_SYS.BW1 is the name of the program\'s working file; not uploaded.') &&
        said.includes('"" has nothing the name entry can type; not uploaded.') &&
        said.includes('Uploaded as A_B (from "a/b").') && hidden.length === 0,
        `${JSON.stringify(said)}; ${hidden}`);
  await play(page, ['click 550 30', 'click 100 220', `type ${kLong}`, 'enter', 'move 600 300']);
  check('an uploaded name, typed into the entry, opens the file',
        (await title(page)) === `Plotterbench \u2014 ${kLong}` &&
        hexAt(await canvasHex(page), 45, 40) === 'c', await title(page));

  // --- the keys: Tab between the canvas and the panel, Esc and a click back -------------------
  await clickElement(page, '#files-message');  // nothing there: the keys stay where they were
  await play(page, ['click 600 300']);
  const tabs = [await focused(page)];
  await page.tab();
  tabs.push(await page.evaluate('document.activeElement.closest("#panel") ? document.activeElement.textContent : null'));
  await page.press('Escape');
  tabs.push(await focused(page));
  await page.tab(true);
  tabs.push(await focused(page));
  await page.tab();
  tabs.push(await focused(page));
  await page.tab(true);
  await page.tab(true);
  tabs.push(await page.evaluate('document.activeElement.closest("#panel") !== null'));
  await play(page, ['click 600 300']);
  tabs.push(await focused(page));
  check('Tab to the panel\'s first control, Esc back; Shift+Tab to Upload (a button), Tab back; a click back',
        JSON.stringify(tabs) === JSON.stringify(['canvas', 'READY.BAS', 'canvas', 'upload-button', 'canvas', true, 'canvas']) &&
        (await page.evaluate('document.getElementById("upload-button").tagName')) === 'BUTTON', JSON.stringify(tabs));

  // --- the screen in words, in a polite live region ---------------------------------------
  await play(page, ['click 550 30']);
  await page.waitFor('document.getElementById("spoken").textContent.includes("CHOOSE YOUR OPTION")');
  const words = await spoken(page);
  await play(page, ['click 365 220']);
  await page.waitFor('!document.getElementById("spoken").textContent.includes("CHOOSE")');
  check('the tool, the colour and the message lines are read out politely',
        words === 'LINE, colour 15 (white). CHOOSE YOUR OPTION WITH LEFT MOUSE BUTTON. PRESS CLOSE BUTTON TO QUIT YOUR OPERATION.' &&
        (await spoken(page)) === 'LINE, colour 15 (white).' &&
        (await page.evaluate('document.getElementById("spoken").getAttribute("aria-live")')) === 'polite', words);

  // --- a phone: two fingers enlarge the picture, one then taps its small controls -------------
  await resize(page, 360, 640);
  const colourFirst = await shownColour(page, 582, 322);
  // Over the palette (no cell is picked), spreading to 2.5 times as far apart while moving
  // left: the palette stays in the window.
  const [ax, ay] = await at(page, 540, 380), [bx] = await at(page, 580, 380);
  const [mx, spread] = [(ax + bx) / 2 - 100, (bx - ax) * 1.25];
  await page.pinch([ax, ay], [bx, ay], [mx - spread, ay], [mx + spread, ay]);
  await idle(page);
  const scale = await page.evaluate('plotterbenchZoom.scale');
  const colourBefore = await shownColour(page, 582, 322);
  await play(page, ['tap 600 415']);
  const colourAfter = await shownColour(page, 582, 322);
  check('two fingers pinch the picture larger, picking nothing; a tap then picks a palette cell',
        scale > 2.2 && colourFirst === colourBefore && colourAfter !== colourBefore && colourAfter > 0,
        `${scale}x; colour ${colourBefore} -> ${colourAfter}`);
  await resize(page, 640, 360);
  await play(page, ['tap 550 30', 'tap 100 220']);
  const beside = await page.evaluate(`(() => { const k = document.getElementById('entry-keys').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return !document.getElementById('entry-keys').hidden && k.width > 0 &&
      (k.left >= c.right || k.right <= c.left) && k.bottom <= innerHeight; })()`);
  await tapElement(page, '#entry-keys [data-key="Escape"]');
  await idle(page);
  check('in a low wide window the entry keys are beside the picture, not over it', beside);
  await play(page, ['tap 365 220']);
  await resize(page, 1600, 1000);
  await browser.closeTab(page);

  // --- Firefox with the site's storage blocked: the program starts with the folder in memory ---
  if (browserName === 'firefox') {
    const blocking = await bidi.Browser.launch({ preferences: { 'network.cookie.cookieBehavior': 2 } });
    try {
      const blocked = await blocking.newPage();
      await blocked.setViewport(1600, 1000);
      await blocked.goto(url);
      await started(blocked);
      const status = await blocked.evaluate('document.getElementById("status").textContent');
      check('with the site\'s storage blocked Firefox starts the program, the folder in memory',
            /^Running, but files are not kept/.test(status) && (await blocked.evaluate('Module.folder.inMemory()')), status);
    } finally {
      await blocking.close();
    }
  }
}

for (const name of only ? [only] : ['chromium', 'firefox']) await runStory(name);
server.close();
console.log(`browser story: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
