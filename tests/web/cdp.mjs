// A small client of Chromium's DevTools protocol, for the browser stories: starts a headless
// Chromium with a fresh profile, opens pages and sends commands over the WebSocket. Its pages
// offer what the Firefox client (bidi.mjs) offers, for the same story in both.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, delimiter } from 'node:path';
import { endBrowser, waitUntil } from './browser_common.mjs';
import { WebSocket } from './websocket.mjs';

function findChromium() {
  if (process.env.PB_CHROMIUM) return process.env.PB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('no chromium on PATH (or set PB_CHROMIUM)');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'pb-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--window-size=1400,1000',
      // Timers of a page in the background still run: the stories measure idle time.
      '--disable-background-timer-throttling', 'about:blank'];
    // Chromium will not start as root with its sandbox; users are not root.
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    const child = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const portFile = join(profile, 'DevToolsActivePort');
    for (let i = 0; !existsSync(portFile) || !readFileSync(portFile, 'utf8').includes('\n'); ++i) {
      if (i > 2400 || child.exitCode !== null) throw new Error('chromium did not start: ' + stderr);
      await sleep(50);
    }
    const port = readFileSync(portFile, 'utf8').split('\n')[0];
    return new Browser(child, profile, port);
  }

  constructor(child, profile, port) {
    this.child = child;
    this.profile = profile;
    this.port = port;
  }

  get name() {
    return 'chromium';
  }

  async newPage() {
    const response = await fetch(`http://127.0.0.1:${this.port}/json/new?about:blank`,
                                 { method: 'PUT' });
    const target = await response.json();
    const page = new Page(target);
    await page.connect();
    return page;
  }

  // Closes a tab as its close button does, without asking the page.
  async closeTab(page) {
    await fetch(`http://127.0.0.1:${this.port}/json/close/${page.target.id}`);
    page.close();
  }

  // The browser's processes, for measuring the processor time the page takes.
  pids() {
    return [this.child.pid];
  }

  async close() {
    await endBrowser(this.child, this.profile);
  }
}

export class Page {
  constructor(target) {
    this.target = target;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.console = [];
    this.dialogs = [];
    this.answerDialogs = true;
  }

  connect() {
    this.socket = new WebSocket(this.target.webSocketDebuggerUrl);
    this.socket.onmessage = (message) => {
      const data = JSON.parse(message.data);
      if (data.id && this.waiting.has(data.id)) {
        const { resolve, reject } = this.waiting.get(data.id);
        this.waiting.delete(data.id);
        if (data.error) reject(new Error(JSON.stringify(data.error)));
        else resolve(data.result);
      } else if (data.method) {
        if (data.method === 'Runtime.consoleAPICalled')
          this.console.push(data.params.args.map((a) => a.value).join(' '));
        // A confirmation is answered as `answerDialogs` says (OK by default).
        if (data.method === 'Page.javascriptDialogOpening') {
          this.dialogs.push(data.params.message);
          this.send('Page.handleJavaScriptDialog', { accept: this.answerDialogs });
        }
        if (data.method === 'Runtime.exceptionThrown')
          this.console.push('exception: ' + JSON.stringify(data.params.exceptionDetails));
        for (const listener of this.listeners) listener(data);
      }
    };
    return new Promise((resolve, reject) => {
      this.socket.onopen = async () => {
        await this.send('Page.enable');
        await this.send('Runtime.enable');
        resolve();
      };
      this.socket.onerror = reject;
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  // Sends a command that loads a page and waits for its load event.
  async load(method, params) {
    const loaded = new Promise((resolve) => {
      const listener = (event) => {
        if (event.method === 'Page.loadEventFired') {
          this.listeners = this.listeners.filter((l) => l !== listener);
          resolve();
        }
      };
      this.listeners.push(listener);
    });
    await this.send(method, params);
    await loaded;
  }

  async goto(url) {
    await this.load('Page.navigate', { url });
  }

  async reload() {
    await this.load('Page.reload', { ignoreCache: true });
  }

  async bringToFront() {
    await this.send('Page.bringToFront');
  }

  // The page's room, in CSS pixels.
  async setViewport(width, height) {
    await this.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: 1, mobile: false });
  }

  // A script that runs in every document of the page before its own.
  async addInitScript(source) {
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source });
  }

  // The value of an expression in the page (promises awaited).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate',
                                   { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails)
      throw new Error('in the page: ' + JSON.stringify(result.exceptionDetails));
    return result.result.value;
  }

  waitFor(expression, timeoutMs = 120000) {
    return waitUntil((e) => this.evaluate(e), expression, timeoutMs);
  }

  // Chooses files in a file input, as the file chooser does.
  async chooseFiles(selector, paths) {
    const { root } = await this.send('DOM.getDocument');
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files: paths });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // --- input, in page coordinates (CSS pixels) -------------------------------------------
  async mouse(type, x, y, button = 'none', buttons = 0) {
    await this.send('Input.dispatchMouseEvent', { type, x, y, button, buttons,
                    clickCount: type === 'mouseMoved' ? 0 : 1, modifiers: this.held || 0 });
  }

  // Shift pressed (or let go) and held for the mouse events that follow, as a keyboard does.
  async holdShift(held) {
    this.held = held ? 8 : 0;
    await this.send('Input.dispatchKeyEvent', { type: held ? 'rawKeyDown' : 'keyUp', key: 'Shift',
                    code: 'ShiftLeft', windowsVirtualKeyCode: 16, modifiers: this.held });
  }

  async click(x, y, button = 'left') {
    const mask = button === 'left' ? 1 : 2;
    await this.mouse('mouseMoved', x, y);
    await this.mouse('mousePressed', x, y, button, mask);
    await this.mouse('mouseReleased', x, y, button, 0);
  }

  // One key, as the keyboard sends it: `key` is the KeyboardEvent key value.
  async key(key, { code = '', text, keyCode = 0, modifiers = 0 } = {}) {
    const typed = text ?? (key.length === 1 ? key : undefined);
    await this.send('Input.dispatchKeyEvent', {
      type: typed ? 'keyDown' : 'rawKeyDown', key, code, text: typed, unmodifiedText: typed,
      windowsVirtualKeyCode: keyCode, modifiers });
    await this.send('Input.dispatchKeyEvent',
                    { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode, modifiers });
  }

  async type(text) {
    for (const c of text) await this.key(c, { keyCode: c.toUpperCase().charCodeAt(0) });
  }

  // One key by its KeyboardEvent key value ('Enter', 'Escape', 'Backspace' or a character).
  async press(key) {
    const named = { Enter: [13, '\r'], Escape: [27], Backspace: [8] }[key];
    if (named) await this.key(key, { code: key, keyCode: named[0], text: named[1] });
    else await this.key(key, { keyCode: key.toUpperCase().charCodeAt(0) });
  }

  // Text as an on-screen keyboard gives it to the focused field.
  async insertText(text) {
    await this.send('Input.insertText', { text });
  }

  // A tap of a finger.
  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // Two fingers put down at a and b ([x, y] each), moved together to a2 and b2, lifted.
  async pinch(a, b, a2, b2, steps = 6) {
    const at = (t) => [a, b].map((from, id) => {
      const to = id ? b2 : a2;
      return { x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t, id };
    });
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
    for (let i = 1; i <= steps; ++i)
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / steps) });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // Tab, or Shift+Tab.
  async tab(shift = false) {
    await this.key('Tab', { code: 'Tab', keyCode: 9, text: '', modifiers: shift ? 8 : 0 });
  }

  close() {
    this.socket.close();
  }
}
