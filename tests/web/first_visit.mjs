// A first visit plays the intro, a tap sent as a touch skips it into the first level and starts the
// audio (Chrome does not count touchstart as a gesture, so this fails if only touchstart resumes it);
// a reload opens the menu, because the save written in the level survived in the browser's storage.
import path from 'node:path';

import {drive, engine} from './drivers.mjs';
import {PHONE, check, dump, sceneBecomes, serve, sleep, toolsDir, webDir} from './page.mjs';

const audioState = (phone) => phone.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');

// The audio context's state once it is in `states` (it opens a moment after the first frame in some
// engines), or after two seconds.
async function audioBecomes(phone, states) {
  let state = await audioState(phone);
  for (let i = 0; i < 20 && !states.includes(state); ++i) await sleep(100), state = await audioState(phone);
  return state;
}

// The share of the canvas the game's last frame left transparent, sampled on a coarse grid in an
// animation frame (a WebGL canvas keeps its picture only until it is shown).
const UNDRAWN = `new Promise((resolve) => requestAnimationFrame(() => {
  const probe = document.createElement('canvas');
  probe.width = 64;
  probe.height = 32;
  const context = probe.getContext('2d');
  context.drawImage(document.getElementById('canvas'), 0, 0, probe.width, probe.height);
  const pixels = context.getImageData(0, 0, probe.width, probe.height).data;
  let clear = 0;
  for (let i = 3; i < pixels.length; i += 4) clear += pixels[i] === 0;
  resolve(clear / (probe.width * probe.height));
}))`;

// What reaches the canvas, recorded in the page: a finger must start with the engine's event.
const RECORD_INPUT = `(() => {
  window.seenInput = new Set();
  for (const type of ['touchstart', 'mousedown', 'pointerdown'])
    document.getElementById('canvas').addEventListener(type, (e) => seenInput.add(e.pointerType ? type + ' ' + e.pointerType : type));
})()`;

const {server, url} = await serve(webDir);
await drive(server, async (phone) => {
  await phone.goto(url);
  await sceneBecomes(phone, '_Cutscene');
  const before = await audioBecomes(phone, ['suspended', 'running']);
  check(before === 'suspended', `first visit: the intro, audio held until a gesture (${before})`);

  await phone.evaluate(RECORD_INPUT);
  await phone.tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);
  await sceneBecomes(phone, 'Level_01_01');
  const seen = await phone.evaluate('[...seenInput]');
  check(seen.includes(phone.fingerEvent), `a tap: the first level, the finger reached the canvas as ${phone.fingerEvent} (${seen.join(', ')})`);
  const after = await audioBecomes(phone, ['running']);
  check(after === 'running', `after one touch the audio runs (${after})`);

  // The canvas covers the page (the whole screen once the tap made it full screen): with WebGL at the
  // device's pixel ratio, at most the one that keeps it within the desktop window's 1280×720 pixels but
  // never below 1 (915×412 points at ratio 2.625 would be 2401×1081); in software (headless Firefox has
  // no WebGL) at CSS pixels, scaled up.
  const canvas = await phone.evaluate(`(() => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    return {width: c.width, height: c.height, css: [box.width, box.height], page: [innerWidth, innerHeight],
            webgl: Boolean(document.createElement('canvas').getContext('webgl'))};
  })()`);
  const budget = Math.max(1, Math.sqrt(1280 * 720 / (canvas.page[0] * canvas.page[1])));
  const ratio = canvas.webgl ? Math.min(phone.devicePixelRatio, budget) : 1;
  check(Math.round(canvas.css[0]) === canvas.page[0] && Math.round(canvas.css[1]) === canvas.page[1] &&
            canvas.width === Math.floor(canvas.css[0] * ratio) && canvas.height === Math.floor(canvas.css[1] * ratio),
        `the canvas covers the ${canvas.page.join('x')} page at ratio ${ratio.toFixed(2)} (${canvas.width}x${canvas.height})`);
  const undrawn = await phone.evaluate(UNDRAWN);
  check(undrawn === 0, `each frame fills the canvas (${(100 * undrawn).toFixed(0)} % left undrawn)`);
  await phone.screenshot(path.join(toolsDir, `${engine}-level.png`));

  await phone.reload();
  await sceneBecomes(phone, 'Menu');
  check((await dump(phone)).scene === 'Menu', 'a reload: the menu');
  await phone.screenshot(path.join(toolsDir, `${engine}-menu.png`));
});
