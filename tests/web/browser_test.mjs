// The web build in headless Chromium, played with real key events the way a
// player would, in one browser profile: the menu, level 1 held to "Geschafft!"
// in the ticks the replay takes, the best time after a reload, the music
// turned off and the red key rebound in "optionen", both still there after a
// reload and the new key playing, the mixer's output (music, then silence,
// then an effect), the game ended in the menu and started again by the
// page's button with the same settings, and in a second browser without
// WebGL the page's message.
// It waits by what the page shows (Module.zkGame(), Module.zkAudio), never by
// the clock, and saves the canvas at 800 x 600 where browser_test.sh
// compares it with the desktop's pictures. The page comes from a server on
// 127.0.0.1.
// usage: node browser_test.mjs WEB_BIN OUT_DIR TICKS
//   TICKS: the ticks zugkraft-lvl's replay takes for level 1 with red held.
import { writeFileSync } from 'node:fs';
import { Chromium } from '../../scripts/lib/chromium.mjs';
import { serve } from '../../scripts/lib/static-server.mjs';
import {
  check, failed, framesPass, game, hold, kCompleted, kGame, kList, kLong, kMenu, kSettings, kWaiting, onScreen, press,
  pressAndStore, stored,
} from './steps.mjs';

const [site, out, ticksArg] = process.argv.slice(2);
const ticks = Number(ticksArg);
// The page loaded afresh up to the menu's frames, with the canvas at the
// game's own 800 x 600 (the page's header wraps at that width, so its height
// is measured at it). The old page is marked, so that its frames do not count
// while it is still there.
async function openMenu(page, load) {
  await page.evaluate('window.zkLeft = true');
  await load();
  await page.until("!window.zkLeft && typeof Module === 'object' && typeof Module.zkGame === 'function' && " +
    'Module.zkGame().frames > 0', kLong, 'the first frame');
  await onScreen(page, kMenu);
  await page.fitCanvas(800, 600, kLong);
  await framesPass(page, 5);
}

// Reloads the page, goes to the screen by the keys, saves its picture and
// goes back to the menu with Escape.
async function afterReload(page, keys, screen, file) {
  await openMenu(page, () => page.reload());
  await press(page, ...keys);
  await onScreen(page, screen);
  await framesPass(page, 5);
  await page.shot(`${out}/${file}`, '#canvas');
  await press(page, 'Escape');
  await onScreen(page, kMenu);
}

const audio = (page) => page.evaluate('({state: Module.zkAudio.ctx.state, frames: Module.zkAudio.frames, peak: Module.zkAudio.peak})');
// Waits until the mixer has delivered n more frames.
async function audioPasses(page, n) {
  const { frames: from } = await audio(page);
  await page.until(`Module.zkAudio.frames >= ${from + n}`, kLong, `${n} audio frames`);
}

async function playing() {
  const browser = await Chromium.launch();
  const page = await browser.page();
  try {
    await openMenu(page, () => page.navigate(url));
    await page.shot(`${out}/menu.png`, '#canvas');

    // The music plays from the start (once decoded, between the first
    // frames): the mixer is pulled and not silent.
    await page.until('Module.zkAudio && Module.zkAudio.frames > 0', kLong, 'the first audio frames');
    await page.until('Module.zkAudio.peak > 1000', kLong, 'the music');
    const music = await audio(page);
    check(music.state === 'running' && music.peak > 1000, 'the music reaches Web Audio', JSON.stringify(music));

    await press(page, 'Enter');
    await onScreen(page, kList);
    await press(page, 'Enter');
    await onScreen(page, kGame, `Module.zkGame().phase === ${kWaiting}`);
    const first = await hold(page, 'ShiftLeft');
    check(first.phase === kCompleted && first.level === 0, 'level 1 completed holding Shift left', JSON.stringify(first));
    check(first.runTime === ticks, 'in the ticks of the replay', `${first.runTime}, replay ${ticks}`);
    await framesPass(page, 10);
    await page.shot(`${out}/completed.png`, '#canvas');
    // Enter stores the best time and starts level 2; the page writes it to
    // the browser's storage.
    await pressAndStore(page, 'Enter');
    check((await game(page)).level === 1, 'Enter goes on to level 2');

    // The best time outlives the page.
    await afterReload(page, ['Enter'], kList, 'list.png');
    // The run the browser stored with the time, for the desktop's list.
    const run = await stored(page, '/save/data/zugkraft/runs/01 Erster Zug.run', true);
    if (check(run !== null, 'the run of level 1 is stored')) writeFileSync(`${out}/level1.run`, Buffer.from(run));

    // "optionen": music 6 -> 0, red bound to A, "Zurück" saves.
    await press(page, 'ArrowRight', 'Enter');
    await onScreen(page, kSettings);
    await press(page, 'Enter', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Enter');
    await press(page, 'ArrowDown', 'ArrowDown', 'Enter', 'KeyA');
    await press(page, 'ArrowDown', 'ArrowDown', 'ArrowDown');
    await pressAndStore(page, 'Enter');
    await onScreen(page, kMenu);

    // Music at 0: silence once the last effect has played out (a second),
    // then the menu's select sound.
    await audioPasses(page, 44100);
    await page.evaluate('Module.zkAudio.peak = 0');
    await audioPasses(page, 8192);
    const quiet = await audio(page);
    check(quiet.peak === 0, 'silence with the music at 0', JSON.stringify(quiet));
    await press(page, 'ArrowRight');
    await audioPasses(page, 8192);
    const effect = await audio(page);
    check(effect.peak > 1000, 'the select sound after a key', JSON.stringify(effect));

    // The settings outlive the page: shown in "optionen", and A plays, Shift not.
    await afterReload(page, ['ArrowRight', 'Enter'], kSettings, 'settings.png');

    // Escape in the menu ends the game; the page's button starts it again
    // without a reload, with the player's files as they were.
    await page.evaluate('window.zkSamePage = true');
    await page.down('Escape');
    await page.up('Escape');
    await page.until("!document.getElementById('again').hidden", kLong, 'the end of the game');
    const ended = await page.evaluate("document.getElementById('message').textContent");
    check(ended === 'Das Spiel ist beendet.', 'the page says that the game has ended', JSON.stringify(ended));
    await page.shot(`${out}/ended.png`);
    await page.click('#again');
    await framesPass(page, 5);
    await onScreen(page, kMenu);
    const again = await page.evaluate("({same: window.zkSamePage === true, overlay: getComputedStyle(document.getElementById('overlay')).display, " +
      "focus: document.activeElement.id})");
    check(again.same && again.overlay === 'none' && again.focus === 'canvas', 'the button starts the game again in the same page',
      JSON.stringify(again));
    await press(page, 'ArrowRight', 'Enter');
    await onScreen(page, kSettings);
    await framesPass(page, 5);
    await page.shot(`${out}/settings-again.png`, '#canvas');
    await press(page, 'Escape');
    await onScreen(page, kMenu);
    await press(page, 'ArrowLeft', 'Enter');
    await onScreen(page, kList);
    await press(page, 'Enter');
    await onScreen(page, kGame, `Module.zkGame().phase === ${kWaiting}`);
    await page.down('ShiftLeft');
    await framesPass(page, 20);
    await page.up('ShiftLeft');
    const unbound = await game(page);
    check(unbound.phase === kWaiting, 'Shift left no longer starts the attempt', JSON.stringify(unbound));
    const second = await hold(page, 'KeyA');
    check(second.phase === kCompleted && second.runTime === ticks, 'level 1 completed holding A', JSON.stringify(second));
    // Emscripten warns there of faults it survives (such as two write-backs at once).
    check(page.console.length === 0, "the page's console stays empty", page.console.join(' / '));
  } catch (e) {
    check(false, 'playing', e.message);
    for (const line of page.console) console.log(`  console: ${line}`);
  } finally {
    await browser.close();
  }
}

async function withoutWebGL() {
  const browser = await Chromium.launch({ flags: ['--disable-webgl', '--disable-webgl2'] });
  const page = await browser.page();
  try {
    await page.navigate(url);
    await page.until("document.getElementById('overlay').className === 'error'", kLong, "the page's error");
    const shown = await page.evaluate(
      "({message: document.getElementById('message').textContent, visible: getComputedStyle(document.getElementById('overlay')).display !== 'none'})");
    check(shown.visible && /WebGL2/.test(shown.message), 'without WebGL the page says why', JSON.stringify(shown.message));
    await page.shot(`${out}/no-webgl.png`);
  } catch (e) {
    check(false, 'without WebGL', e.message);
  } finally {
    await browser.close();
  }
}

if (!(ticks > 0)) {
  console.error('usage: node browser_test.mjs WEB_BIN OUT_DIR TICKS');
  process.exit(2);
}
const server = await serve(site);
const url = server.url;
await playing();
await withoutWebGL();
await server.close();
process.exit(failed() ? 1 : 0);
