// Headless Chromium driven over the DevTools protocol on a pipe (the
// browser reads commands on its fd 3 and answers on fd 4, each message ended
// by a NUL byte): no port to collide with another run, and nothing beyond
// node's own modules. Used by scripts/lib/web-drive.mjs, the browser tests
// (tests/web) and scripts/web perf.
//
//   const browser = await Chromium.launch({flags: [...]});
//   const page = await browser.page();
//   await page.navigate(url); await page.until('expression'); ...
//   browser.close();
//
// CHROMIUM names the browser (default chromium); ZK_CHROMIUM_FLAGS adds flags.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Windows virtual-key codes and KeyboardEvent.key values of the keys the
// tests press, by KeyboardEvent.code.
const named = {
  ShiftLeft: [16, 'Shift'], ShiftRight: [16, 'Shift'], Space: [32, ' '], Enter: [13, 'Enter'],
  Escape: [27, 'Escape'], ArrowLeft: [37, 'ArrowLeft'], ArrowUp: [38, 'ArrowUp'],
  ArrowRight: [39, 'ArrowRight'], ArrowDown: [40, 'ArrowDown'],
  ControlLeft: [17, 'Control'], Backspace: [8, 'Backspace'], Delete: [46, 'Delete'],
};
function keyOf(code) {
  if (/^Key[A-Z]$/.test(code)) return { vk: code.charCodeAt(3), key: code[3].toLowerCase(), text: code[3].toLowerCase() };
  if (/^Digit[0-9]$/.test(code)) return { vk: code.charCodeAt(5), key: code[5], text: code[5] };
  const [vk, key] = named[code] || [0, code];
  return { vk, key, text: key === ' ' ? ' ' : undefined };
}

export class Chromium {
  // Starts the browser: headless, software WebGL (SwiftShader), audio
  // allowed without a gesture, a fresh profile that close() removes.
  static async launch({ flags = [], width = 1000, height = 760 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'zk-chromium-'));
    const args = [
      '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required', '--remote-debugging-pipe',
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, '--no-first-run',
      '--no-default-browser-check', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
      ...flags, ...(process.env.ZK_CHROMIUM_FLAGS || '').split(' ').filter(Boolean), 'about:blank'];
    const child = spawn(process.env.CHROMIUM || 'chromium', args,
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Chromium(child, profile);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.pid = child.pid;
    this.profile = profile;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = false;
    let pending = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end; (end = pending.indexOf(0)) >= 0;) {
        const msg = JSON.parse(pending.subarray(0, end).toString('utf8'));
        pending = pending.subarray(end + 1);
        this.receive(msg);
      }
    });
    // Kept to explain a browser that did not start.
    child.stdio[2].on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    child.on('exit', () => {
      this.exited = true;
      for (const [, done] of this.waiting) done({ error: { message: `Chromium ended\n${this.stderr}` } });
      this.waiting.clear();
    });
  }

  receive(msg) {
    if (msg.id && this.waiting.has(msg.id)) {
      this.waiting.get(msg.id)(msg);
      this.waiting.delete(msg.id);
    } else if (msg.method) {
      for (const listen of this.listeners) listen(msg);
    }
  }

  // Sends a command (to a page when sessionId is given) and returns its result.
  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(`${method}: Chromium has ended\n${this.stderr}`));
    const id = this.next++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(msg) + '\0');
    return new Promise((resolve) => this.waiting.set(id, resolve)).then((reply) => {
      if (reply.error) throw new Error(`${method}: ${reply.error.message}`);
      return reply.result;
    });
  }

  // The browser's first tab, attached.
  async page() {
    const { targetInfos } = await this.send('Target.getTargets');
    const tab = targetInfos.find((t) => t.type === 'page');
    if (!tab) throw new Error('Chromium has no tab');
    return this.attach(tab.targetId);
  }

  // Another tab (of the same profile), attached; it behaves as focused
  // whichever tab has the focus, so that each takes its keys.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const page = await this.attach(targetId);
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    return page;
  }

  async attach(targetId) {
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    return page;
  }

  // Ends the browser (asked first, killed after 10 s) and removes its profile.
  async close() {
    if (!this.exited) {
      const ended = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 10000);
      await ended;
      clearTimeout(timer);
    }
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    browser.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') {
        this.console.push(msg.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (msg.method === 'Runtime.exceptionThrown') {
        this.console.push(`exception: ${msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text}`);
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // The value of an expression in the page (JSON-able values only).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Waits until the expression is true, looking every 100 ms, for ms at most.
  async until(expression, ms = 60000, what = expression) {
    const end = Date.now() + ms;
    for (;;) {
      let value = false;
      try { value = await this.evaluate(expression); } catch { /* the page is not there yet */ }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out after ${ms / 1000} s waiting for ${what}`);
      await sleep(100);
    }
  }

  async navigate(url) { await this.send('Page.navigate', { url }); }
  // Closes the tab.
  async close() { await this.browser.send('Target.closeTarget', { targetId: this.targetId }); }
  // Runs the script in every document the page loads from now on, before the document's own.
  async beforeLoad(source) { await this.send('Page.addScriptToEvaluateOnNewDocument', { source }); }
  async reload() { await this.send('Page.reload', { ignoreCache: false }); }

  // modifiers: the keys held with it, as bits (2 Ctrl); a key with Ctrl types nothing.
  async key(type, code, modifiers = 0) {
    const k = keyOf(code);
    const params = { type, code, key: k.key, modifiers,
      windowsVirtualKeyCode: k.vk, location: code === 'ShiftRight' ? 2 : code === 'ShiftLeft' ? 1 : 0 };
    if (type === 'keyDown' && k.text && !(modifiers & 2)) params.text = k.text;
    await this.send('Input.dispatchKeyEvent', params);
  }
  down(code, modifiers = 0) { return this.key('keyDown', code, modifiers); }
  up(code, modifiers = 0) { return this.key('keyUp', code, modifiers); }

  // The mouse at (x, y), CSS pixels of the page: type mouseMoved,
  // mousePressed or mouseReleased; button left or right.
  async mouse(type, x, y, button = 'left') {
    const params = { type, x, y, button: type === 'mouseMoved' ? 'none' : button, clickCount: type === 'mouseMoved' ? 0 : 1 };
    await this.send('Input.dispatchMouseEvent', params);
  }

  // A click with the left button at the centre of the element the selector
  // names (in the page's own coordinates: the element must be in view).
  async click(selector) {
    const at = await this.evaluate(`(() => { const b = document.querySelector(${JSON.stringify(selector)})` +
      '.getBoundingClientRect(); return {x: b.x + b.width / 2, y: b.y + b.height / 2}; })()');
    await this.clickAt(at.x, at.y);
  }
  // A click with the left button at x, y (CSS pixels of the page's viewport).
  async clickAt(x, y) {
    const mouse = { x, y, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...mouse });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...mouse });
  }

  // The page's size in CSS pixels, and device pixels per CSS pixel.
  async size(width, height, ratio = 1) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
  }

  // Sizes the page so that the game's canvas is width x height device
  // pixels: what sits above the stage (the header, which wraps at some
  // widths, and any line under it) is measured at that width, and the
  // page's height corrected by what the canvas still lacks, since the
  // header's height can be a fraction of a pixel.
  async fitCanvas(width, height, ms = 60000) {
    const canvas = "document.getElementById('canvas')";
    await this.size(width, height + 400);
    let above = Math.round(await this.evaluate("document.getElementById('stage').getBoundingClientRect().top"));
    for (let i = 0; i < 4; i++) {
      await this.size(width, height + above);
      await this.until(`${canvas}.width === ${width} && Math.abs(${canvas}.height - ${height}) <= 2`, ms,
        `the canvas at ${width} x ${height}`);
      const got = await this.evaluate(`${canvas}.height`);
      if (got === height) return;
      above += height - got;
    }
    throw new Error(`the canvas is not ${width} x ${height}`);
  }

  // A PNG of the page, or of the element the selector names.
  async shot(file, selector) {
    const params = { format: 'png' };
    if (selector) {
      const r = await this.evaluate(`(() => { const b = document.querySelector(${JSON.stringify(selector)})` +
        '.getBoundingClientRect(); return {x: b.x, y: b.y, width: b.width, height: b.height}; })()');
      params.clip = { ...r, scale: 1 };
    }
    const r = await this.send('Page.captureScreenshot', params);
    writeFileSync(file, Buffer.from(r.data, 'base64'));
  }
}
