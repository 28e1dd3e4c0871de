// The level editor in the web build, in headless Chromium, played with real
// mouse and key events: a small level built with the mouse, tried, saved
// with Ctrl+S under a typed name, found again after a reload and completed;
// its level link opens it in a fresh browser; "Level laden" takes a file and
// "Level speichern" downloads the same bytes; damaged, oversized and
// over-inflating links only say so on the page; two tabs saving one name: the
// second asks first. It waits by what the page shows (Module.zkGame()), never
// by the clock.
// usage: node editor_test.mjs WEB_BIN OUT_DIR
import { existsSync, mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { Chromium } from '../../scripts/lib/chromium.mjs';
import { serve } from '../../scripts/lib/static-server.mjs';

const [site, out] = process.argv.slice(2);
const kMenu = 0, kList = 2, kGame = 3, kEditor = 4;
const kCompleted = 3;
const kLong = 240000;  // generous: the machine may be busy

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures++;
  return ok;
}

const game = (page) => page.evaluate('Module.zkGame()');
async function framesPass(page, n) {
  const from = (await game(page)).frames;
  await page.until(`Module.zkGame().frames >= ${from + n}`, kLong, `${n} frames`);
}
async function press(page, ...codes) {
  for (const code of codes) {
    await page.down(code);
    await page.up(code);
    await framesPass(page, 2);
  }
}
// Ctrl held over the frames around the key, as a hand holds it.
async function ctrl(page, code) {
  await page.down('ControlLeft', 2);
  await framesPass(page, 2);
  await page.down(code, 2);
  await page.up(code, 2);
  await framesPass(page, 2);
  await page.up('ControlLeft');
  await framesPass(page, 2);
}
const onScreen = (page, screen, extra = 'true') =>
  page.until(`Module.zkGame().screen === ${screen} && ${extra}`, kLong, `screen ${screen} (${extra})`);

// The page loaded (again, when url is null), the canvas at the game's own
// 800 x 600. The old page is marked, so that its frames do not count. When
// ready is given, the page is sized once it holds (a message on the page
// changes the header's height).
async function open(page, url, ready = 'true') {
  await page.evaluate('window.zkLeft = true').catch(() => {});
  await (url ? page.navigate(url) : page.reload());
  await page.until("!window.zkLeft && typeof Module === 'object' && typeof Module.zkGame === 'function' && " +
    'Module.zkGame().frames > 0', kLong, 'the first frame');
  await page.until(ready, kLong, ready);
  await page.fitCanvas(1000, 600, kLong);
  await framesPass(page, 3);
}

// A click at (x, y) of the drawing area: through the page's letterbox.
async function click(page, x, y, button = 'left') {
  const box = await page.evaluate("(() => { const b = document.getElementById('canvas').getBoundingClientRect();" +
    ' return {x: b.x, y: b.y, w: b.width, h: b.height}; })()');
  const scale = Math.min(box.w / 800, box.h / 600);
  const px = box.x + (box.w - 800 * scale) / 2 + x * scale, py = box.y + (box.h - 600 * scale) / 2 + y * scale;
  await page.mouse('mouseMoved', px, py);
  await page.mouse('mousePressed', px, py, button);
  await page.mouse('mouseReleased', px, py, button);
  await framesPass(page, 2);
}

async function hold(page, code) {
  await page.down(code);
  const end = await page.until('[2, 3].includes(Module.zkGame().phase) && Module.zkGame()', kLong, 'the attempt\'s end');
  await page.up(code);
  return end;
}

// Goes right through the list until the level named name is selected.
async function select(page, name) {
  for (let i = 0; i < 40 && (await game(page)).name !== name; i++) await press(page, 'ArrowRight');
  return (await game(page)).name === name;
}

async function building(url) {
  const browser = await Chromium.launch();
  const page = await browser.page();
  let link = '';
  try {
    await open(page, url);
    await press(page, 'Enter');
    await onScreen(page, kList);
    await press(page, 'KeyN');
    await onScreen(page, kEditor);
    // The start left, a goal in the middle, a red mass on the right: red
    // pulls the ball through the goal.
    await click(page, 100, 340);
    await press(page, 'KeyZ');
    await click(page, 300, 340);
    await press(page, 'KeyR');
    await click(page, 520, 340);
    await click(page, 700, 200);
    await click(page, 700, 200, 'right');  // and away again
    await page.shot(`${out}/editor.png`, '#canvas');
    await press(page, 'Enter');
    await onScreen(page, kGame);
    const tried = await hold(page, 'ShiftLeft');
    check(tried.phase === kCompleted, 'the level built with the mouse is completed when tried', JSON.stringify(tried));
    await press(page, 'Enter');
    await onScreen(page, kEditor);
    const stored = await page.evaluate('Module.zkStored');
    await ctrl(page, 'KeyS');
    await press(page, 'KeyN', 'KeyE', 'KeyT', 'KeyZ', 'Enter');
    await page.until(`Module.zkStored > ${stored}`, kLong, 'the level stored');
    await press(page, 'Escape');
    await onScreen(page, kList);
    check((await game(page)).name === 'netz', 'the saved level is selected in the list', JSON.stringify(await game(page)));

    // After a reload it is there and plays.
    await open(page, null);
    await press(page, 'Enter');
    await onScreen(page, kList);
    check(await select(page, 'netz'), 'the level is in the list after a reload');
    await press(page, 'Enter');
    await onScreen(page, kGame);
    const played = await hold(page, 'ShiftLeft');
    check(played.phase === kCompleted && played.runTime === tried.runTime, 'and plays as it did when tried',
      `${played.runTime} ticks, tried ${tried.runTime}`);
    await press(page, 'Escape');
    await onScreen(page, kList);
    link = await page.evaluate('Module.zkLevelLink()');
    check(/#level=[A-Za-z0-9_-]+&name=netz$/.test(link), 'the level link', link);
    check(page.console.length === 0, "the page's console stays empty", page.console.join(' / '));
  } catch (e) {
    check(false, 'building', e.message);
    for (const line of page.console) console.log(`  console: ${line}`);
  } finally {
    await browser.close();
  }
  return link;
}

// A fresh browser: the link opens the level in the list; "Level laden"
// takes a file; bad links only say so.
async function sharing(url, link) {
  const browser = await Chromium.launch();
  const page = await browser.page();
  const folder = mkdtempSync(join(tmpdir(), 'zk-editor-test-'));
  try {
    await open(page, link, "document.getElementById('notice').textContent !== ''");
    await onScreen(page, kList, "Module.zkGame().name === 'netz'");
    check(true, 'the link opens the level in the list');
    await page.shot(`${out}/link.png`, '#canvas');

    // "Level laden" with a level file of the player's: a start, a mass, a goal.
    const file = join(folder, 'Vom Rechner.mvq');
    const level = Buffer.concat([Buffer.from('MVQ2'), Buffer.from([4, 100, 0, 84, 1, 2, 44, 1, 84, 1, 0, 0, 3, 200, 0, 84, 1])]);
    writeFileSync(file, level);
    const { root } = await page.send('DOM.getDocument');
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#file' });
    await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
    await page.until("Module.zkGame().screen === 2 && Module.zkGame().name === 'Vom Rechner'", kLong, 'the loaded level');
    check(true, '"Level laden" shows the file\'s level in the list');

    // "Level speichern" downloads the level on show under its name.
    const downloads = join(folder, 'downloads');
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.evaluate("document.getElementById('save').click()");
    const saved = join(downloads, 'Vom Rechner.mvq');
    for (let i = 0; i < 2400 && !existsSync(saved); ++i) await framesPass(page, 1);
    check(existsSync(saved) && readFileSync(saved).equals(level), '"Level speichern" downloads the level\'s bytes');

    const notice = () => page.evaluate("({text: document.getElementById('notice').textContent, bad: document.getElementById('notice').className === 'bad'})");
    const huge = Buffer.alloc(70000, 5);
    huge.write('MVQ2');
    const bad = [
      ['#level=AAAA&name=x', /beschädigt/, 'a link without a level'],
      ['#level=@@@@', /beschädigt/, 'a link that is no base64url'],
      [`#level=${'A'.repeat(130000)}`, /zu lang/, 'an oversized link'],
      [`#level=${deflateRawSync(huge).toString('base64url')}`, /zu lang/, 'a link that unpacks beyond a level'],
      // Unpacks well, but the game finds no level in it: a record cut short.
      [`#level=${deflateRawSync(Buffer.from([77, 86, 81, 50, 2, 1])).toString('base64url')}&name=halb`, /beschädigt/,
        'a link whose level is cut short'],
    ];
    for (const [hash, message, what] of bad) {
      await press(page, 'Escape');
      await onScreen(page, kMenu);
      await page.evaluate("document.getElementById('notice').textContent = ''");
      await page.evaluate(`location.hash = ${JSON.stringify(hash)}`);
      await page.until("document.getElementById('notice').textContent !== ''", kLong, 'the page\'s message');
      await framesPass(page, 10);
      const shown = await notice();
      check(shown.bad && message.test(shown.text) && (await game(page)).screen === kMenu, what, JSON.stringify(shown));
      await press(page, 'Enter');
      await onScreen(page, kList);
    }
    check(page.console.length === 0, "the page's console stays empty", page.console.join(' / '));
  } catch (e) {
    check(false, 'sharing', e.message);
    for (const line of page.console) console.log(`  console: ${line}`);
  } finally {
    await browser.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

// Two tabs of the game make a level each and save it under one name: the
// second sees the first one's level (the level folder is read fresh from
// the browser's storage before a name is checked) and asks before it
// replaces it.
async function twoTabs(url) {
  const browser = await Chromium.launch();
  const tabs = [await browser.newPage(), await browser.newPage()];
  try {
    for (const page of tabs) {
      await open(page, url);
      await press(page, 'Enter');
      await onScreen(page, kList);
      await press(page, 'KeyN');
      await onScreen(page, kEditor);
      await press(page, 'KeyZ');
      await click(page, 300, 340);
      await press(page, 'KeyR');
      await click(page, 520, 340);
    }
    const [a, b] = tabs;
    const stored = await a.evaluate('Module.zkStored');
    await ctrl(a, 'KeyS');
    await press(a, 'KeyZ', 'KeyW', 'KeyE', 'KeyI', 'Enter');
    await a.until(`Module.zkStored > ${stored}`, kLong, 'the first tab\'s level stored');
    await ctrl(b, 'KeyS');
    await press(b, 'KeyZ', 'KeyW', 'KeyE', 'KeyI', 'Enter');
    const asked = await game(b);
    check(asked.screen === kEditor && asked.asking === 2, 'the second tab asks before it replaces the first one\'s level',
      JSON.stringify(asked));
    await press(b, 'KeyN');
    check((await game(b)).asking === 0, 'and N keeps it');
    for (const page of tabs) {
      check(page.console.length === 0, "the page's console stays empty", page.console.join(' / '));
    }
  } catch (e) {
    check(false, 'two tabs', e.message);
  } finally {
    await browser.close();
  }
}

if (!site || !out) {
  console.error('usage: node editor_test.mjs WEB_BIN OUT_DIR');
  process.exit(2);
}
const server = await serve(site);
const link = await building(server.url);
if (link) await sharing(server.url, link);
await twoTabs(server.url);
await server.close();
process.exit(failures ? 1 : 0);
