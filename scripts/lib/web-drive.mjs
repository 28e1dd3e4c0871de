// Drives the web build in headless Chromium over the DevTools protocol (no
// packages beyond node's own WebSocket): loads the page, then runs the steps
// given as arguments, in order:
//   wait:MS            let the game run
//   until:EXPR[:MS]    wait until the page's expression is true (default 60 s)
//   down:CODE / up:CODE / press:CODE   a key by KeyboardEvent.code
//   shot:FILE          a screenshot (PNG)
//   eval:EXPR          prints the expression's value
//   reload             reloads the page
//   size:W:H[:RATIO]   the page's size in CSS pixels (and device pixels per CSS pixel)
// usage: node --experimental-websocket web-drive.mjs URL STEP...
// CHROMIUM names the browser, ZK_CHROMIUM_FLAGS adds flags to it.
import { spawn } from 'node:child_process';
import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [url, ...steps] = process.argv.slice(2);
const port = 9300 + Math.floor(Math.random() * 500);
const profile = mkdtempSync(join(tmpdir(), 'zk-chromium-'));
const chrome = spawn(process.env.CHROMIUM || 'chromium', [
  '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required', `--remote-debugging-port=${port}`,
  `--user-data-dir=${profile}`, '--window-size=1000,760', '--no-first-run',
  ...(process.env.ZK_CHROMIUM_FLAGS || '').split(' ').filter(Boolean), 'about:blank'],
  { stdio: 'ignore' });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function pageSocket() {
  for (let i = 0; i < 100; ++i) {
    try {
      const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      const page = list.find((t) => t.type === 'page');
      if (page) return page.webSocketDebuggerUrl;
    } catch { /* not up yet */ }
    await sleep(100);
  }
  throw new Error('Chromium did not start');
}

const ws = new WebSocket(await pageSocket());
await new Promise((r) => ws.addEventListener('open', r));
let next = 1;
const waiting = new Map();
ws.addEventListener('message', (m) => {
  const msg = JSON.parse(m.data);
  if (msg.id && waiting.has(msg.id)) { waiting.get(msg.id)(msg); waiting.delete(msg.id); }
  if (msg.method === 'Runtime.consoleAPICalled') {
    console.log('console:', msg.params.args.map((a) => a.value ?? a.description).join(' '));
  }
});
function send(method, params = {}) {
  const id = next++;
  ws.send(JSON.stringify({ id, method, params }));
  return new Promise((r) => waiting.set(id, r)).then((msg) => {
    if (msg.error) throw new Error(`${method}: ${msg.error.message}`);
    return msg.result;
  });
}
async function evaluate(expr) {
  const r = await send('Runtime.evaluate', { expression: expr, returnByValue: true });
  return r.result.value;
}
const vk = (code) => {
  if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
  return { ShiftLeft: 16, ShiftRight: 16, Space: 32, Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38,
           ArrowRight: 39, ArrowDown: 40 }[code] || 0;
};
const keyName = (code) => ({ ShiftLeft: 'Shift', ShiftRight: 'Shift', Space: ' ', Enter: 'Enter',
  Escape: 'Escape', ArrowLeft: 'ArrowLeft', ArrowUp: 'ArrowUp', ArrowRight: 'ArrowRight',
  ArrowDown: 'ArrowDown' }[code] || (/^Key[A-Z]$/.test(code) ? code[3].toLowerCase() : code));
async function key(type, code) {
  await send('Input.dispatchKeyEvent', { type, code, key: keyName(code), windowsVirtualKeyCode: vk(code),
    location: code === 'ShiftRight' ? 2 : code === 'ShiftLeft' ? 1 : 0 });
}

let status = 0;
try {
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Page.navigate', { url });
  for (const step of steps) {
    const [what, ...rest] = step.split(':');
    const arg = rest.join(':');
    if (what === 'wait') await sleep(Number(arg));
    else if (what === 'down') await key('keyDown', arg);
    else if (what === 'up') await key('keyUp', arg);
    else if (what === 'press') { await key('keyDown', arg); await sleep(80); await key('keyUp', arg); }
    else if (what === 'eval') console.log(JSON.stringify(await evaluate(arg)));
    else if (what === 'reload') await send('Page.reload');
    else if (what === 'size') {
      const [width, height, ratio] = arg.split(':').map(Number);
      await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio || 1, mobile: false });
    }
    else if (what === 'shot') {
      const r = await send('Page.captureScreenshot', { format: 'png' });
      writeFileSync(arg, Buffer.from(r.data, 'base64'));
    } else if (what === 'until') {
      const m = /^(.*?)(?::(\d+))?$/.exec(arg);
      const end = Date.now() + Number(m[2] || 60000);
      while (!(await evaluate(m[1]))) {
        if (Date.now() > end) throw new Error(`timed out waiting for ${m[1]}`);
        await sleep(200);
      }
    } else throw new Error(`unknown step ${step}`);
  }
} catch (e) {
  console.error(`web-drive: ${e.message}`);
  status = 1;
} finally {
  ws.close();
  chrome.kill();
}
process.exit(status);
