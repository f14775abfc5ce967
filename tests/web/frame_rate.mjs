// The frame-rate setting in the page: the browser's animation frames drive the loop, "display" runs a
// game frame at every one of them, "30" only at those on its slots (every other one at 60 Hz). Measured
// on the menu, which draws only a few frames a second (its backdrop's poses), so that a loaded machine
// still keeps the display's rate.
import {Fingers, PHONE, check, evaluate, phonePage, run, sceneBecomes, serve, webDir} from './page.mjs';

const kSettings = '/home/web_user/.local/share/sparkroll/files/settings.json';

// Game frames and display frames a second, over three seconds.
const rates = (page) => evaluate(page, `new Promise((done) => {
  const frame0 = window.sparkroll.dumpTree().frame;
  const start = performance.now();
  let display = 0;
  const step = (now) => {
    ++display;
    if (now - start < 3000) return requestAnimationFrame(step);
    const seconds = (now - start) / 1000;
    done({game: (window.sparkroll.dumpTree().frame - frame0) / seconds, display: display / seconds});
  };
  requestAnimationFrame(step);
})`);

const {server, url} = await serve(webDir);
await run(server, async (browser) => {
  const page = await phonePage(browser);
  await page.goto(url, {waitUntil: 'load'});
  await sceneBecomes(page, '_Cutscene');
  // Into the first level, so that the save is written and a reload opens the (still) menu.
  await (await Fingers.of(page)).tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);
  await sceneBecomes(page, 'Level_01_01');

  await page.reload({waitUntil: 'load'});
  await sceneBecomes(page, 'Menu');
  const display = await rates(page);
  // A loaded two-core machine keeps the menu above 50 a second; the claims hold from about 40.
  check(display.display > 35 && Math.abs(display.game - display.display) < 0.05 * display.display + 1,
        `"display": a game frame at every display frame (${display.game.toFixed(1)} a second, display ${display.display.toFixed(1)})`);

  await evaluate(page, `new Promise((done) => {
    Module.FS.writeFile('${kSettings}', JSON.stringify({frame_rate: '30'}));
    Module.FS.syncfs(false, done);
  })`);
  await page.reload({waitUntil: 'load'});
  await sceneBecomes(page, 'Menu');
  const half = await rates(page);
  check(half.game > 26 && half.game < 31.5 && half.display > 1.3 * half.game,
        `"30": 30 game frames a second, display frames between them skipped (${half.game.toFixed(1)} a second, display ${half.display.toFixed(1)})`);
});
