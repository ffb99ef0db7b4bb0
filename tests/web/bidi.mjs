// A small client of WebDriver BiDi, for the browser stories in Firefox: starts a headless
// Firefox with a fresh profile and speaks BiDi over its WebSocket. Its pages offer what the
// Chromium client (cdp.mjs) offers, for the same story in both.
import { spawn } from 'node:child_process';
import { mkdtempSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, delimiter } from 'node:path';
import { endBrowser, waitUntil } from './browser_common.mjs';
import { WebSocket } from './websocket.mjs';

function findFirefox() {
  if (process.env.PB_FIREFOX) return process.env.PB_FIREFOX;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['firefox-esr', 'firefox']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('no firefox-esr on PATH (or set PB_FIREFOX)');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Quiet start: no first-run pages, no updates, no reports.
const kPreferences = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.auto': false,
  'app.update.enabled': false,
  'browser.tabs.warnOnClose': false,
  // Timers of a page in the background still run, as in the Chromium story.
  'dom.min_background_timeout_value': 4,
  'dom.timeout.enable_budget_timer_throttling': false,
};

// The keys WebDriver names by code points of its own.
const kKeyValues = { Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004' };

export class Browser {
  // `preferences` add to the quiet start's (a story's browser that blocks storage, say).
  static async launch({ preferences = {} } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'pb-firefox-'));
    writeFileSync(join(profile, 'user.js'), Object.entries({ ...kPreferences, ...preferences })
      .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
      .join(''));
    const child = spawn(findFirefox(), ['--headless', '--no-remote', '--profile', profile,
                                        '--remote-debugging-port=0', 'about:blank'],
                        { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' } });
    let stderr = '';
    const address = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('firefox did not start: ' + stderr)), 120000);
      child.stderr.on('data', (d) => {
        stderr += d;
        const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(stderr);
        if (found) {
          clearTimeout(timer);
          resolve(found[1]);
        }
      });
      child.on('exit', () => reject(new Error('firefox ended: ' + stderr)));
    });
    const browser = new Browser(child, profile);
    await browser.connect(address.replace(/\/$/, '') + '/session');
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.pages = new Map();  // context id -> Page
  }

  get name() {
    return 'firefox';
  }

  async connect(url) {
    this.socket = new WebSocket(url);
    await new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = reject;
    });
    this.socket.onmessage = (message) => {
      const data = JSON.parse(message.data);
      if (data.id && this.waiting.has(data.id)) {
        const { resolve, reject } = this.waiting.get(data.id);
        this.waiting.delete(data.id);
        if (data.type === 'error') reject(new Error(`${data.error}: ${data.message}`));
        else resolve(data.result);
      } else if (data.type === 'event') {
        const page = this.pages.get(data.params.context || data.params.source?.context);
        if (page) page.event(data.method, data.params);
      }
    };
    await this.send('session.new', { capabilities: { alwaysMatch: {
      acceptInsecureCerts: true, unhandledPromptBehavior: { default: 'ignore' } } } });
    await this.send('session.subscribe', { events: ['browsingContext.userPromptOpened',
      'browsingContext.load', 'log.entryAdded'] });
    const { contexts } = await this.send('browsingContext.getTree', {});
    this.blank = contexts[0].context;  // the first tab stays, so that Firefox stays
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  async newPage() {
    const { context } = await this.send('browsingContext.create', { type: 'tab' });
    const page = new Page(this, context);
    this.pages.set(context, page);
    return page;
  }

  // Closes a tab as its close button does: the page hears beforeunload (its question is
  // answered yes) and goes.
  async closeTab(page) {
    await this.send('browsingContext.close', { context: page.context, promptUnload: true });
    this.pages.delete(page.context);
  }

  pids() {
    return [this.child.pid];
  }

  async close() {
    try {
      await Promise.race([this.send('browser.close'), sleep(3000)]);
    } catch (e) {
      // already going
    }
    await endBrowser(this.child, this.profile);
  }
}

export class Page {
  constructor(browser, context) {
    this.browser = browser;
    this.context = context;
    this.console = [];
    this.dialogs = [];
    this.answerDialogs = true;
    this.loads = 0;
  }

  event(method, params) {
    if (method === 'log.entryAdded') {
      this.console.push((params.type === 'javascript' ? 'exception: ' : '') + params.text);
    } else if (method === 'browsingContext.load') {
      ++this.loads;
    } else if (method === 'browsingContext.userPromptOpened') {
      // A confirmation is answered as `answerDialogs` says (OK by default); leaving always.
      this.dialogs.push(params.message);
      const accept = params.type === 'beforeunload' || this.answerDialogs;
      this.send('browsingContext.handleUserPrompt', { accept }).catch(() => {});
    }
  }

  send(method, params = {}) {
    return this.browser.send(method, { context: this.context, ...params });
  }

  async goto(url) {
    await this.send('browsingContext.navigate', { url, wait: 'complete' });
  }

  async reload() {
    await this.send('browsingContext.reload', { wait: 'complete' });
  }

  async bringToFront() {
    await this.send('browsingContext.activate');
  }

  async setViewport(width, height) {
    await this.send('browsingContext.setViewport', { viewport: { width, height } });
  }

  async addInitScript(source) {
    await this.browser.send('script.addPreloadScript', {
      functionDeclaration: `() => { ${source} }`, contexts: [this.context] });
  }

  // The value of an expression in the page (promises awaited), passed as JSON.
  async evaluate(expression) {
    const result = await this.browser.send('script.evaluate', {
      expression: `(async () => JSON.stringify(await (${expression})))()`,
      target: { context: this.context }, awaitPromise: true, resultOwnership: 'none' });
    if (result.type === 'exception')
      throw new Error('in the page: ' + result.exceptionDetails.text);
    return result.result.type === 'string' ? JSON.parse(result.result.value) : undefined;
  }

  waitFor(expression, timeoutMs = 120000) {
    return waitUntil((e) => this.evaluate(e), expression, timeoutMs);
  }

  async chooseFiles(selector, paths) {
    const found = await this.browser.send('script.evaluate', {
      expression: `document.querySelector(${JSON.stringify(selector)})`,
      target: { context: this.context }, awaitPromise: false, resultOwnership: 'root' });
    await this.send('input.setFiles', { element: { sharedId: found.result.sharedId }, files: paths });
  }

  async screenshot() {
    const { data } = await this.send('browsingContext.captureScreenshot');
    return Buffer.from(data, 'base64');
  }

  // --- input, in page coordinates (CSS pixels) -------------------------------------------
  async pointer(type, actions) {
    await this.send('input.performActions', { actions: [{
      type: 'pointer', id: type, parameters: { pointerType: type }, actions }] });
  }

  async mouse(type, x, y, button = 'none') {
    const move = { type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 };
    const number = button === 'right' ? 2 : 0;
    if (type === 'mouseMoved') await this.pointer('mouse', [move]);
    else if (type === 'mousePressed') await this.pointer('mouse', [move, { type: 'pointerDown', button: number }]);
    else await this.pointer('mouse', [move, { type: 'pointerUp', button: number }]);
  }

  // Shift pressed (or let go) and held for the mouse events that follow, as a keyboard does.
  async holdShift(held) {
    await this.send('input.performActions', { actions: [{ type: 'key', id: 'keyboard',
      actions: [{ type: held ? 'keyDown' : 'keyUp', value: '\uE008' }] }] });
  }

  async click(x, y, button = 'left') {
    await this.mouse('mousePressed', x, y, button);
    await this.mouse('mouseReleased', x, y, button);
  }

  async tap(x, y) {
    await this.pointer('touch', [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
  }

  // Two fingers put down at a and b ([x, y] each), moved together to a2 and b2, lifted.
  async pinch(a, b, a2, b2, steps = 6) {
    const finger = (id, from, to) => {
      const move = (t) => ({ type: 'pointerMove', duration: 0,
        x: Math.round(from[0] + (to[0] - from[0]) * t), y: Math.round(from[1] + (to[1] - from[1]) * t) });
      const actions = [move(0), { type: 'pointerDown', button: 0 }];
      for (let i = 1; i <= steps; ++i) actions.push(move(i / steps));
      actions.push({ type: 'pointerUp', button: 0 });
      return { type: 'pointer', id, parameters: { pointerType: 'touch' }, actions };
    };
    await this.send('input.performActions', { actions: [finger('finger1', a, a2), finger('finger2', b, b2)] });
  }

  // Tab, or Shift+Tab.
  async tab(shift = false) {
    const shiftKey = '\uE008';
    const actions = [{ type: 'keyDown', value: kKeyValues.Tab }, { type: 'keyUp', value: kKeyValues.Tab }];
    if (shift) actions.unshift({ type: 'keyDown', value: shiftKey }), actions.push({ type: 'keyUp', value: shiftKey });
    await this.send('input.performActions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async press(key) {
    const value = kKeyValues[key] || key;
    await this.send('input.performActions', { actions: [{ type: 'key', id: 'keyboard',
      actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
  }

  // Text as an on-screen keyboard gives it to the focused field.
  async insertText(text) {
    await this.evaluate(`(() => { const field = document.activeElement;
      field.value += ${JSON.stringify(text)};
      field.dispatchEvent(new InputEvent('input', { data: ${JSON.stringify(text)},
                                                    inputType: 'insertText' })); })()`);
  }

  close() {
    this.browser.pages.delete(this.context);
  }
}
