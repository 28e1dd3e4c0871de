// Drives the web build in headless Chromium (scripts/lib/chromium.mjs) by
// steps given as arguments, in order, to try things by hand:
//   wait:MS            let the game run
//   until:EXPR[:MS]    wait until the page's expression is true (default 60 s)
//   down:CODE / up:CODE / press:CODE   a key by KeyboardEvent.code
//   click:SELECTOR     a click at the middle of an element
//   shot:FILE[:SELECTOR]   a screenshot (PNG) of the page or of one element
//   eval:EXPR          prints the expression's value
//   reload             reloads the page
//   size:W:H[:RATIO]   the page's size in CSS pixels (and device pixels per CSS pixel)
// usage: node web-drive.mjs URL STEP...
// CHROMIUM names the browser, ZK_CHROMIUM_FLAGS adds flags to it.
import { Chromium, sleep } from './chromium.mjs';

const [url, ...steps] = process.argv.slice(2);
const browser = await Chromium.launch();
let status = 0;
try {
  const page = await browser.page();
  await page.navigate(url);
  for (const step of steps) {
    const [what, ...rest] = step.split(':');
    const arg = rest.join(':');
    if (what === 'wait') await sleep(Number(arg));
    else if (what === 'down') await page.down(arg);
    else if (what === 'up') await page.up(arg);
    else if (what === 'press') { await page.down(arg); await sleep(80); await page.up(arg); }
    else if (what === 'eval') console.log(JSON.stringify(await page.evaluate(arg)));
    else if (what === 'reload') await page.reload();
    else if (what === 'click') await page.click(arg);
    else if (what === 'size') await page.size(...arg.split(':').map(Number));
    else if (what === 'shot') await page.shot(...rest);
    else if (what === 'until') {
      const m = /^(.*?)(?::(\d+))?$/.exec(arg);
      await page.until(m[1], Number(m[2] || 60000));
    } else throw new Error(`unknown step ${step}`);
  }
  for (const line of page.console) console.log(`console: ${line}`);
} catch (e) {
  console.error(`web-drive: ${e.message}`);
  status = 1;
} finally {
  await browser.close();
}
process.exit(status);
