// Measures the web page (build-web/, from ./web --build): its size as served compressed (all a
// first visit fetches, the service worker included), its start to the title screen in headless
// Chromium and Firefox, cold (a new profile) and from the service worker's cache, then in
// Chromium the processor time of the idle tab at the title screen and in the main loop, OPEN
// of a 100,000-record drawing, and a completed primitive's time in the browser beside the
// native build's (bench/primitive_times.cpp, the same source).
//
//   NODE_PATH=/usr/share/nodejs node bench/web_page.mjs [build-web] [build/plotterbench_primitives]
//     [build/plotterbench_gen] [build/plotterbench_bench]
//
// The cores of a shared machine differ in speed from minute to minute: for the page against
// the native replay, run both on the same cores (`taskset -c 4,5 node ...`).
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { Browser } from '../tests/web/cdp.mjs';
import * as bidi from '../tests/web/bidi.mjs';
import { serveFolder } from '../tests/web/serve.mjs';

const pageDir = process.argv[2] || 'build-web';
const nativePrimitives = process.argv[3] || 'build/plotterbench_primitives';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// --- size ------------------------------------------------------------------------------
// What a first visit fetches (the service worker asks again for the same files, and an
// unchanged one is not sent twice); then the icons an installed app shows, which the browser
// fetches when it offers to install the page.
function sizes(what, names) {
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const name of names) {
    const bytes = readFileSync(join(pageDir, name));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    const brotli = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    total.raw += bytes.length;
    total.gzip += gzip;
    total.brotli += brotli;
    console.log(`size    ${name.padEnd(20)} ${bytes.length} B, gzip ${gzip} B, brotli ${brotli} B`);
  }
  console.log(`size    ${what.padEnd(20)} ${total.raw} B, gzip ${total.gzip} B ` +
              `(${(total.gzip / 1000).toFixed(1)} kB), brotli ${total.brotli} B`);
}
sizes('first visit', ['plotterbench.wasm', 'plotterbench.js', 'index.html', 'page.js', 'page.css',
                      'sw.js', 'manifest.webmanifest', 'favicon.ico']);
sizes('install icons', ['icon-192.png', 'icon-512.png', 'icon-maskable.png']);

const server = await serveFolder(pageDir);

// --- start to the title screen, cold and from the service worker's cache, both browsers ----
// Each round is a new browser with a new profile: its first visit is cold; once the worker
// has the files, a new tab starts from its cache.
for (const client of [{ Browser }, bidi]) {
  const cold = [], cached = [];
  let name = '';
  for (let round = 0; round < 5; ++round) {
    const browser = await client.Browser.launch();
    name = browser.name;
    const open = async () => {
      for (let tries = 0; ; ++tries) {  // until the tab before has let go of the folder
        const page = await browser.newPage();
        await page.setViewport(1600, 1000);
        await page.goto(server.url);
        await page.waitFor('window.plotterbenchRefused === true || window.plotterbenchFirstPicture !== undefined');
        if (!(await page.evaluate('window.plotterbenchRefused === true')) || tries > 20) return page;
        await browser.closeTab(page);
        await sleep(300);
      }
    };
    let page = await open();
    cold.push(await page.evaluate('window.plotterbenchFirstPicture'));
    await page.waitFor('window.plotterbenchCached === true');
    await browser.closeTab(page);
    page = await open();
    if (await page.evaluate('navigator.serviceWorker.controller !== null'))
      cached.push(await page.evaluate('window.plotterbenchFirstPicture'));
    await browser.close();
  }
  const list = (times) => `median ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')})`;
  console.log(`start   ${name.padEnd(8)} to the title screen, cold: ${list(cold)}`);
  console.log(`start   ${name.padEnd(8)} from the service worker: ${cached.length ? list(cached) : 'never served by it'}`);
}

const browser = await Browser.launch();
async function openPage(url) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride',
                  { width: 1600, height: 1000, deviceScaleFactor: 1, mobile: false });
  await page.goto(url);
  return page;
}

// --- idle processor time of the tab ------------------------------------------------------
async function busy(page, seconds) {
  const metric = async () => (await page.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  await sleep(1000);
  const before = await metric();
  await sleep(seconds * 1000);
  return (100 * (await metric() - before)) / seconds;
}
let page;
for (let tries = 0; ; ++tries) {
  page = await openPage(server.url);
  await page.waitFor('window.plotterbenchRefused === true || window.plotterbenchFirstPicture !== undefined');
  if (!(await page.evaluate('window.plotterbenchRefused === true')) || tries > 20) break;
  await browser.closeTab(page);
  await sleep(300);
}
await page.send('Performance.enable');
console.log(`idle    at the title screen: ${(await busy(page, 5)).toFixed(2)} % of the page's thread`);
await page.key('Enter', { code: 'Enter', text: '\r', keyCode: 13 });
console.log(`idle    in the main loop:    ${(await busy(page, 5)).toFixed(2)} % of the page's thread`);
await browser.closeTab(page);

// --- OPEN of a 100,000-record mixed drawing, from Enter to the program waiting again -------
{
  const generator = process.argv[4] || 'build/plotterbench_gen';
  const drawing = join(mkdtempSync(join(tmpdir(), 'pb-web-bench-')), 'BIG');
  execFileSync(generator, ['100000', drawing, 'mixed']);
  const page = await openPage(server.url);
  await page.waitFor('typeof PlotterbenchPage !== "undefined" && PlotterbenchPage.idle()');
  const idle = () => page.waitFor('PlotterbenchPage.idle()', 60000);
  const base64 = readFileSync(drawing).toString('base64');
  await page.evaluate(`Module.folder.write('BIG', Uint8Array.from(atob('${base64}'), (c) => c.charCodeAt(0))), true`);
  const click = async (x, y) => {
    const r = await page.evaluate(`(() => { const r = document.getElementById('canvas')
      .getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
    await page.click(r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / 480);
    await idle();
  };
  const enter = () => page.key('Enter', { code: 'Enter', text: '\r', keyCode: 13 });
  await enter();
  await idle();
  // The native replay of the same drawing right after each OPEN in the page: the machine's
  // speed drifts within seconds, so each pair is measured at nearly the same moment.
  const nativeReplay = () => {
    try {
      const report = JSON.parse(execFileSync(process.argv[5] || 'build/plotterbench_bench',
        ['--benchmark_filter=BM_ReplayMixed/100000$', '--benchmark_min_time=0.3',
         '--benchmark_format=json'], { encoding: 'utf8' }));
      return report.benchmarks[0].real_time;
    } catch (e) {
      return NaN;  // no native benchmarks built
    }
  };
  const opens = [], natives = [], ratios = [];
  for (let i = 0; i < 7; ++i) {
    await click(550, 30);
    await click(100, 220);
    for (const c of 'BIG') {
      await page.key(c, { keyCode: c.charCodeAt(0) });
      await idle();
    }
    await enter();
    await idle();
    // In the page: from the key's event to the program waiting again.
    const open = await page.evaluate('window.plotterbenchWaitingSince - window.plotterbenchKeyAt');
    const native = nativeReplay();
    opens.push(Math.round(open));
    natives.push(Math.round(native));
    ratios.push(open / native);
  }
  console.log(`open    100,000 mixed records: ${opens.join(', ')} ms (median ${median(opens)} ms)`);
  console.log(`open    the native replay after each: ${natives.join(', ')} ms (median ${median(natives)} ms); ` +
              `page / native: median ${median(ratios).toFixed(2)} (${ratios.map((r) => r.toFixed(2)).join(', ')})`);
  await browser.closeTab(page);
}

// --- a click on the canvas -> the frame showing the line ---------------------------------
// From the press (the event's time) to the start of the first frame whose canvas holds the
// line's middle pixel; the preview is off (P), so that the click itself draws the line.
{
  let page;
  for (let tries = 0; ; ++tries) {  // until the tab before has let go of the folder
    page = await openPage(server.url);
    await page.waitFor('window.plotterbenchRefused === true || ' +
                       '(typeof PlotterbenchPage !== "undefined" && PlotterbenchPage.idle())');
    if (!(await page.evaluate('window.plotterbenchRefused === true')) || tries > 20) break;
    await browser.closeTab(page);
    await sleep(300);
  }
  const idle = () => page.waitFor('PlotterbenchPage.idle()', 60000);
  await page.key('Enter', { code: 'Enter', text: '\r', keyCode: 13 });
  await idle();
  await page.key('p', { keyCode: 80 });
  await idle();
  const r = await page.evaluate(`(() => { const r = document.getElementById('canvas')
    .getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
  const at = (x, y) => [r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / 480];
  const frames = [];
  for (let i = 0; i < 31; ++i) {
    const y = 20 + i * 14;
    await page.click(...at(30, y));
    await idle();
    await page.mouse('mouseMoved', ...at(500, y));
    await idle();
    await page.evaluate(`(() => {
      const c = document.getElementById('canvas'), context = c.getContext('2d');
      const x = Math.floor(265.5 * c.width / 640), y = Math.floor((${y} + 0.5) * c.height / 480);
      window.pbFrame = undefined;
      c.addEventListener('pointerdown', (e) => {
        const look = (t) => {
          if (context.getImageData(x, y, 1, 1).data[0] > 200) window.pbFrame = t - e.timeStamp;
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }, { once: true, capture: true });
    })(), true`);
    await page.click(...at(500, y));
    await page.waitFor('window.pbFrame !== undefined', 10000);
    frames.push(await page.evaluate('window.pbFrame'));
    await idle();
  }
  console.log(`click   on the canvas -> the frame with the line: median ${median(frames).toFixed(1)} ms ` +
              `(${frames.length} clicks)`);
  await browser.closeTab(page);
}

// --- a completed primitive, in the browser and natively -----------------------------------
const benchServer = await serveFolder(join(pageDir, 'wasm', 'bench'));
const bench = await openPage(benchServer.url + 'primitives.html');
await bench.waitFor('window.primitivesDone === true', 120000);
const inBrowser = await bench.evaluate('document.getElementById("out").textContent');
let native = '';
try {
  // The working file in memory, as the page's folder is between its write-backs.
  native = execFileSync(nativePrimitives, { encoding: 'utf8',
                                            env: { ...process.env, TMPDIR: '/dev/shm' } });
} catch (e) {
  native = '';
}
const nativeTimes = Object.fromEntries(native.trim().split('\n').filter(Boolean)
  .map((line) => line.trim().split(/\s+/)).map(([name, us]) => [name, us]));
for (const line of inBrowser.trim().split('\n')) {
  const [name, us] = line.trim().split(/\s+/);
  console.log(`prim    ${name.padEnd(7)} browser ${us.padStart(8)} us   native ${(nativeTimes[name] || '?').padStart(8)} us (working file on tmpfs)`);
}
benchServer.close();
await browser.close();
server.close();
