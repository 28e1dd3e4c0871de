// One measuring run of the web build in headless Chromium (software WebGL):
// the time from navigation to the first menu frame (the page's own clock,
// which starts with the navigation), beside the same for a bare page (the
// game's index.html whose script only clears a WebGL2 canvas, served the
// same way, in a browser of its own); then in level 1, where the game waits
// for the first key and draws the level every frame, the CPU of all of
// Chromium's processes (browser, renderer, GPU, audio: from /proc) over the
// given seconds, divided by the frames the game showed then.
// Prints one line of JSON: firstFrameMs, bareFirstFrameMs, cpuMsPerFrame,
// framesPerSecond, and byType, the CPU per frame of each kind of process.
// usage: node web-perf.mjs WEB_BIN SECONDS
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Chromium, sleep } from './chromium.mjs';
import { serve } from './static-server.mjs';

const [site, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 10);
const kTicksPerSecond = 100;  // USER_HZ of /proc/PID/stat

// CPU seconds (user + system) of pid and all its descendants, by the kind of
// process (Chromium's --type: renderer, gpu-process, utility; browser for
// the one without).
function treeCpu(pid) {
  const stats = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      const type = /--type=([\w-]+)/.exec(readFileSync(`/proc/${name}/cmdline`, 'utf8'))?.[1] ?? 'browser';
      stats.set(Number(name), { ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]), type });
    } catch { /* ended meanwhile */ }
  }
  const byType = {};
  const todo = [pid];
  while (todo.length) {
    const at = todo.pop();
    const s = stats.get(at);
    if (s) byType[s.type] = (byType[s.type] ?? 0) + s.cpu / kTicksPerSecond;
    for (const [child, c] of stats) if (c.ppid === at) todo.push(child);
  }
  return byType;
}
const sum = (byType) => Object.values(byType).reduce((a, b) => a + b, 0);

// The page's look (header, styles, canvas) with a script that only makes a
// WebGL2 context, as the game's backend does, and clears the canvas at its
// size on the screen once: the floor of the first frame.
function barePage() {
  // Without the game's own downloads (a preload link).
  const page = readFileSync(join(site, 'index.html'), 'utf8').replace(/<link rel="preload"[^>]*>\n?/g, '');
  const script = `<script>
  const canvas = document.getElementById('canvas');
  canvas.width = canvas.clientWidth * devicePixelRatio;
  canvas.height = canvas.clientHeight * devicePixelRatio;
  document.getElementById('overlay').style.display = 'none';
  const gl = canvas.getContext('webgl2', {alpha: false, depth: false, stencil: false, antialias: false});
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const first = performance.now();
  var Module = {zkGame: function() { return {frames: 1, firstFrameMs: first}; }};
</script>
</body>`;
  return page.slice(0, page.indexOf('<script')) + script + page.slice(page.indexOf('</body>') + 7);
}

const server = await serve(site, { '/bare.html': barePage() });
const url = server.url;
const firstFrame = "typeof Module === 'object' && typeof Module.zkGame === 'function' && Module.zkGame().frames > 0";

let bareFirstFrameMs;
{
  const bare = await Chromium.launch({ width: 800, height: 700 });
  try {
    const page = await bare.page();
    await page.navigate(`${url}bare.html`);
    await page.until(firstFrame, 120000);
    bareFirstFrameMs = await page.evaluate('Module.zkGame().firstFrameMs');
  } finally {
    await bare.close();
  }
}

const browser = await Chromium.launch({ width: 800, height: 700 });
try {
  const page = await browser.page();
  const frames = () => page.evaluate('Module.zkGame().frames');
  const press = async (code) => {
    const from = await frames();
    await page.down(code);
    await page.up(code);
    await page.until(`Module.zkGame().frames >= ${from + 5}`);
  };
  await page.navigate(url);
  await page.until(firstFrame, 120000);
  const firstFrameMs = await page.evaluate('Module.zkGame().firstFrameMs');
  await press('Enter');
  await press('Enter');
  await page.until('Module.zkGame().screen === 3', 60000);
  await sleep(2000);
  const f0 = await frames();
  const c0 = treeCpu(browser.pid);
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const f1 = await frames();
  const c1 = treeCpu(browser.pid);
  const elapsed = (Date.now() - t0) / 1000;
  const perFrame = (seconds) => Number((1000 * seconds / (f1 - f0)).toFixed(2));
  const byType = {};
  for (const type of Object.keys(c1)) byType[type] = perFrame(c1[type] - (c0[type] ?? 0));
  console.log(JSON.stringify({
    firstFrameMs: Math.round(firstFrameMs),
    bareFirstFrameMs: Math.round(bareFirstFrameMs),
    cpuMsPerFrame: perFrame(sum(c1) - sum(c0)),
    framesPerSecond: Number(((f1 - f0) / elapsed).toFixed(1)),
    byType,
  }));
} finally {
  await browser.close();
  await server.close();
}
