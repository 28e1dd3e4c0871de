// The page around the game in headless Chromium: two tabs of one origin that
// save into the same stored files (each save stores only its own file, and
// a best time of one tab survives the other's save), a browser without a
// usable IndexedDB (the game plays and the page says that nothing is kept),
// and the game inside a longer page that scrolls (a click never scrolls it).
// The page comes from a server on 127.0.0.1; pictures go to OUT_DIR.
// usage: node page_test.mjs WEB_BIN OUT_DIR TICKS1 TICKS2
//   TICKS1, TICKS2: the ticks zugkraft-lvl's replay takes for level 1 with
//   red held and for level 2 with blue held.
import { Chromium } from '../../scripts/lib/chromium.mjs';
import { serve } from '../../scripts/lib/static-server.mjs';
import {
  check, failed, game, hold, kCompleted, kLong, kMenu, kSettings, onScreen, openGame, press, pressAndStore,
  stored, toLevel,
} from './steps.mjs';

const [site, out, ...ticksArgs] = process.argv.slice(2);
const ticks = ticksArgs.map(Number);
const kSettingsFile = '/save/config/zugkraft/settings.dat';
const kBestFile = '/save/data/zugkraft/lvl/best.dat';
const kNotStored = 'Bestzeiten und Einstellungen werden in diesem Browser nicht gespeichert';

// The stored best times by level name ("NAME > TICKS" lines).
function bestTimes(text) {
  const times = {};
  for (const line of (text || '').split('\r\n')) {
    const at = line.lastIndexOf(' > ');
    if (at >= 0) times[line.slice(0, at)] = Number(line.slice(at + 3));
  }
  return times;
}

// "optionen" with the music turned by steps (negative: down), then "Zurück",
// which saves settings.dat (and waits for it to be stored when it can be).
async function saveMusic(page, steps, store = true) {
  await press(page, 'ArrowRight', 'Enter');
  await onScreen(page, kSettings);
  await press(page, 'Enter', ...Array(Math.abs(steps)).fill(steps < 0 ? 'ArrowLeft' : 'ArrowRight'), 'Enter');
  await press(page, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown');
  await (store ? pressAndStore(page, 'Enter') : press(page, 'Enter'));
  await onScreen(page, kMenu);
  await press(page, 'ArrowLeft');
}

// Tab A saves its settings twice, with tab B open in between; then both
// read the level list, one completes level 1 (A) or 2 (B) and saves, then
// the other, from its list read before that save. Every save leaves A's
// newest settings.dat as it is, and in the end best.dat holds both times.
async function twoTabs(aFirst) {
  const order = aFirst ? 'A then B' : 'B then A';
  const browser = await Chromium.launch();
  try {
    const a = await browser.newPage();
    await openGame(a, url);
    await saveMusic(a, -6);
    const b = await browser.newPage();
    await openGame(b, url);
    await saveMusic(a, 2);
    const settings = await stored(a, kSettingsFile);
    check(/^[^\r]*\r\n2\r\n/.test(settings || ''), `two tabs (${order}): A's settings stored`, JSON.stringify(settings));
    const plays = [
      { page: a, tab: 'A', level: 0, key: 'ShiftLeft', ticks: ticks[0] },
      { page: b, tab: 'B', level: 1, key: 'ShiftRight', ticks: ticks[1] },
    ];
    if (!aFirst) plays.reverse();
    for (const p of plays) await toLevel(p.page, p.level);
    for (const p of plays) {
      const end = await hold(p.page, p.key);
      check(end.phase === kCompleted && end.runTime === p.ticks, `two tabs (${order}): ${p.tab} completes level ${p.level + 1}`,
        JSON.stringify(end));
      await pressAndStore(p.page, 'Enter');
      check(await stored(p.page, kSettingsFile) === settings, `two tabs (${order}): ${p.tab}'s save leaves A's settings.dat`);
    }
    const times = bestTimes(await stored(a, kBestFile));
    check(times['01 Erster Zug'] === ticks[0] && times['02 Blau gegen Rot'] === ticks[1],
      `two tabs (${order}): best.dat keeps both best times`, JSON.stringify(times));
  } catch (e) {
    check(false, `two tabs (${order})`, e.message);
  } finally {
    await browser.close();
  }
}

// IndexedDB missing, refusing at once, or failing later: the game starts,
// the page says once that nothing is kept, and a save goes on in memory.
async function withoutStorage() {
  const cases = [
    ['missing', "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });"],
    ['throwing', "IDBFactory.prototype.open = function() { throw new DOMException('The operation is insecure.', 'SecurityError'); };"],
    ['failing', `IDBFactory.prototype.open = function() {
       const request = {};
       setTimeout(() => {
         request.error = new DOMException('Internal error opening backing store', 'UnknownError');
         if (request.onerror) request.onerror(new Event('error'));
       }, 50);
       return request;
     };`],
  ];
  const browser = await Chromium.launch();
  try {
    for (const [name, source] of cases) {
      const page = await browser.newPage();
      try {
        await page.beforeLoad(source);
        await openGame(page, url);
        const note = await page.until("(() => { const n = document.getElementById('note'); " +
          "return !n.hidden && n.offsetHeight > 0 && n.textContent; })()", kLong, 'the note');
        check(note.includes(kNotStored), `IndexedDB ${name}: the game starts and the page says so`, JSON.stringify(note));
        if (name === 'missing') await page.shot(`${out}/no-storage.png`);
        await saveMusic(page, -1, false);
        const state = await page.evaluate("({stored: Module.zkStored, notes: document.querySelectorAll('#note').length})");
        check((await game(page)).screen === kMenu && state.stored === 0 && state.notes === 1,
          `IndexedDB ${name}: a save goes on in memory`, JSON.stringify(state));
      } catch (e) {
        check(false, `IndexedDB ${name}`, e.message);
      } finally {
        await page.close().catch(() => {});
      }
    }
  } finally {
    await browser.close();
  }
}

// Storage that opens and reads but whose writes end in an abort without an
// error before it (as when it is full at commit): the page says so once,
// the game goes on, and a later save and fresh read keep this visit's
// newer file instead of waiting for the storage or reading an older copy.
async function failingWrites() {
  const browser = await Chromium.launch();
  const page = await browser.page();
  try {
    await page.beforeLoad(`{
      const real = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function(names, mode) {
        if (mode !== 'readwrite') return real.apply(this, arguments);
        const tx = { error: null };
        const store = { put() {}, delete() {}, transaction: tx };
        tx.objectStore = () => store;
        setTimeout(() => { if (tx.onabort) tx.onabort(new Event('abort')); }, 20);
        return tx;
      };
    }`);
    await openGame(page, url);
    await saveMusic(page, -3, false);
    await page.until("!document.getElementById('note').hidden", kLong, 'the note');
    await saveMusic(page, -2, false);
    const settings = await page.evaluate(`FS.readFile(${JSON.stringify(kSettingsFile)}, {encoding: 'utf8'})`);
    const state = await page.evaluate("({stored: Module.zkStored, notes: document.querySelectorAll('#note').length})");
    check(/^[^\r]*\r\n1\r\n/.test(settings) && state.stored === 0 && (await game(page)).screen === kMenu,
      'writes that abort: the game goes on with its newest settings for the visit', JSON.stringify({ settings, state }));
  } catch (e) {
    check(false, 'writes that abort', e.message);
  } finally {
    await browser.close();
  }
}

// The game in a frame below a long text: loading it and clicking on it
// leave the embedding page where the reader has scrolled it.
async function embedded() {
  const browser = await Chromium.launch();
  const page = await browser.page();
  const frame = "document.getElementById('game').contentWindow";
  try {
    await page.size(800, 600);
    await page.navigate(`${url}embedded.html`);
    await page.until(`${frame}.Module && ${frame}.Module.zkGame && ${frame}.Module.zkGame().frames > 0`,
      kLong, 'the first frame in the frame');
    check(await page.evaluate('window.scrollY') === 0, 'embedded: the game loads without scrolling the page');
    // The frame's top is in view; its canvas starts below the page's header.
    await page.evaluate(`window.scrollTo(0, 600); ${frame}.document.activeElement.blur()`);
    await page.clickAt(400, 540);
    await page.until(`${frame}.document.activeElement.id === 'canvas'`, kLong, 'the canvas focused');
    check(await page.evaluate('window.scrollY') === 600, 'embedded: a click on the game does not scroll the page');
  } catch (e) {
    check(false, 'embedded', e.message);
  } finally {
    await browser.close();
  }
}

if (ticks.length !== 2 || !ticks.every((t) => t > 0)) {
  console.error('usage: node page_test.mjs WEB_BIN OUT_DIR TICKS1 TICKS2');
  process.exit(2);
}
const server = await serve(site, {
  '/embedded.html': '<!doctype html><body style="margin: 0"><p style="height: 1000px">Text</p>' +
    '<iframe id="game" src="index.html" style="width: 800px; height: 640px; border: 0"></iframe>' +
    '<p style="height: 2000px">Text</p></body>',
});
const url = server.url;
await twoTabs(true);
await twoTabs(false);
await withoutStorage();
await failingWrites();
await embedded();
await server.close();
process.exit(failed() ? 1 : 0);
