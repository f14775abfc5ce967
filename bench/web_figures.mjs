// The browser build's figures in a phone-shaped headless Chromium (915×412 CSS pixels at ratio 2.625):
// compressed download, navigation to the first drawn frame (cached), frame intervals in the first
// level, the wasm heap there, and the CPU the browser uses on the menu (its GPU process and the rest).
//
//   node bench/web_figures.mjs build/web build/web-tests
import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {evaluate, phonePage, run, sceneBecomes, serve, sleep, webDir} from '../tests/web/page.mjs';
import {browserCpu, describe, levelFrames} from './web_level.mjs';

const kb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
let download = 0;
for (const file of readdirSync(webDir)) download += gzipSync(readFileSync(path.join(webDir, file)), {level: 9}).length;
console.log(`download, gzip -9, every file of the build: ${kb(download)}`);

const firstFrameProbe = `(function poll() {
  if (window.sparkroll && window.sparkroll.dumpTree().frame >= 1) window.sparkrollFirstFrame = performance.now();
  else requestAnimationFrame(poll);
})();`;

const {server, url} = await serve(webDir);
await run(server, async (browser) => {
  const page = await phonePage(browser);
  await page.evaluateOnNewDocument(firstFrameProbe);
  await page.goto(url, {waitUntil: 'load'});
  await sceneBecomes(page, '_Cutscene');
  const times = [];
  for (let i = 0; i < 3; ++i) {
    await page.reload({waitUntil: 'load'});
    for (let t = 0; t < 100 && !(await evaluate(page, 'window.sparkrollFirstFrame')); ++t) await sleep(50);
    times.push(await evaluate(page, 'window.sparkrollFirstFrame') / 1000);
  }
  console.log(`navigation → first drawn frame, cached, three reloads: ${times.map((t) => t.toFixed(2)).join(', ')} s`);

  // The menu (the intro was seen), left alone: living, then held still by the reduced-motion setting.
  await sceneBecomes(page, 'Menu');
  const pid = browser.process().pid;
  const menuCpu = async (what) => {
    await sleep(2000);
    const cpu0 = browserCpu(pid);
    await sleep(5000);
    const cpu1 = browserCpu(pid);
    const share = (key) => 100 * (cpu1[key] - cpu0[key]) / 5;
    console.log(`CPU on the ${what} menu, whole browser: ${(share('gpu') + share('rest')).toFixed(1)} % of a core ` +
                `(GPU process ${share('gpu').toFixed(1)} %, the rest ${share('rest').toFixed(1)} %)`);
  };
  const toggleStill = 'window.sparkroll.command("send UI/settings_panel ToggleReducedMotion")';
  await menuCpu('living');
  await evaluate(page, toggleStill);
  await menuCpu('still (reduced motion)');
  await evaluate(page, toggleStill);

  // A fresh start of the first level, in a context of its own (its own storage).
  const level = await levelFrames(browser, url);
  console.log(`frame interval in Level_01_01, canvas ${level.canvas}: ${describe(level)}`);
  console.log(`wasm heap in the level: ${level.heapMiB.toFixed(1)} MiB`);
});
