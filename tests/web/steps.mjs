// Steps of the web build's browser tests: the checks they count, and the
// player's actions on a page of the game (scripts/lib/chromium.mjs), each
// waiting by what the page shows (Module.zkGame(), Module.zkStored), never
// by the clock.
export const kMenu = 0, kSettings = 1, kList = 2, kGame = 3;
export const kWaiting = 0, kFailed = 2, kCompleted = 3;
// Generous: the machine may be busy; every wait ends as soon as its condition holds.
export const kLong = 120000;

let failures = 0;
export function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures++;
  return ok;
}
export const failed = () => failures;

export const game = (page) => page.evaluate('Module.zkGame()');

// Waits until the game has shown n more frames.
export async function framesPass(page, n) {
  const from = (await game(page)).frames;
  await page.until(`Module.zkGame().frames >= ${from + n}`, kLong, `${n} frames`);
}

// Keys pressed and let go one after the other; the game takes each with its
// next frame, and the frames after show the result.
export async function press(page, ...codes) {
  for (const code of codes) {
    await page.down(code);
    await page.up(code);
    await framesPass(page, 3);
  }
}

// A key that makes the game save: waits until the page has written the
// player's files to the browser's storage.
export async function pressAndStore(page, code) {
  const stored = await page.evaluate('Module.zkStored');
  await press(page, code);
  await page.until(`Module.zkStored > ${stored}`, kLong, 'the player\'s files stored');
}

export const onScreen = (page, screen, extra = 'true') =>
  page.until(`Module.zkGame().screen === ${screen} && ${extra}`, kLong, `screen ${screen} (${extra})`);

// The page at url up to the game's menu.
export async function openGame(page, url) {
  await page.navigate(url);
  await page.until("typeof Module === 'object' && typeof Module.zkGame === 'function' && Module.zkGame().frames > 0",
    kLong, 'the first frame');
  await onScreen(page, kMenu);
}

// From the menu to the level list, and the level index steps to the right.
export async function toLevel(page, index) {
  await press(page, 'Enter');
  await onScreen(page, kList);
  for (let i = 0; i < index; ++i) await press(page, 'ArrowRight');
  await press(page, 'Enter');
  await onScreen(page, kGame, `Module.zkGame().phase === ${kWaiting} && Module.zkGame().level === ${index}`);
}

// Holds the key until the attempt ends; its phase, time and level.
export async function hold(page, code) {
  await page.down(code);
  const end = await page.until(`[${kFailed}, ${kCompleted}].includes(Module.zkGame().phase) && Module.zkGame()`,
    kLong, 'the end of the attempt');
  await page.up(code);
  return end;
}

// The text of a player's file as the browser's storage holds it (the
// database the page writes), null when it holds none.
export function stored(page, path, bytes = false) {
  return page.evaluate(`new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(${JSON.stringify(path)});
      get.onerror = () => { db.close(); resolve(null); };
      get.onsuccess = () => {
        db.close();
        const c = get.result && get.result.contents;
        resolve(!c ? null : ${bytes} ? Array.from(c) : new TextDecoder().decode(c));
      };
    };
  })`);
}
