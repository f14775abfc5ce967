// A first visit plays the intro, a tap sent as a touch skips it into the first level and starts the
// audio (Chrome does not count touchstart as a gesture, so this fails if only touchstart resumes it);
// a reload opens the menu, because the save written in the level survived in the browser's storage.
import path from 'node:path';

import {Fingers, PHONE, check, dump, evaluate, phonePage, run, sceneBecomes, serve, sleep, toolsDir, webDir} from './page.mjs';

const audioState = (page) => evaluate(page, 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');

const {server, url} = await serve(webDir);
await run(server, async (browser) => {
  const page = await phonePage(browser);
  await page.goto(url, {waitUntil: 'load'});
  await sceneBecomes(page, '_Cutscene');
  const before = await audioState(page);
  check(before === 'suspended', `first visit: the intro, audio held until a gesture (${before})`);

  const fingers = await Fingers.of(page);
  await fingers.tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);
  await sceneBecomes(page, 'Level_01_01');
  console.log('a tap: the first level');
  let after = await audioState(page);
  for (let i = 0; i < 20 && after !== 'running'; ++i) await sleep(100), after = await audioState(page);
  check(after === 'running', `after one touch the audio runs (${after})`);

  // The canvas fills the phone's screen, drawn at most at the desktop window's 1280×720 pixels and as
  // close to them as the screen's shape allows (915×412 points at ratio 2.625 would be 2402×1082).
  const canvas = await evaluate(page, `(() => {
    const c = document.getElementById('canvas');
    return {width: c.width, height: c.height, css: c.getBoundingClientRect().width};
  })()`);
  const pixels = canvas.width * canvas.height;
  check(canvas.css === PHONE.viewport.width && pixels <= 1280 * 720 && pixels > 0.98 * 1280 * 720 &&
            Math.abs(canvas.width / canvas.height - PHONE.viewport.width / PHONE.viewport.height) < 0.01,
        `the canvas covers the screen within the pixel budget (${canvas.width}x${canvas.height})`);
  await page.screenshot({path: path.join(toolsDir, 'phone-level.png')});

  await page.reload({waitUntil: 'load'});
  await sceneBecomes(page, 'Menu');
  check((await dump(page)).scene === 'Menu', 'a reload: the menu');
  await page.screenshot({path: path.join(toolsDir, 'phone-menu.png')});
});
