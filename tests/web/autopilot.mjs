// The autopilot in the page, on the page's real clock (frame times vary there, unlike a headless run's):
// it finishes every level of the catalog, answering each win with NEXT, and after the last level NEXT
// starts the first again. The catalog on the real clock takes about seventeen minutes, so it is cut into
// parts of about three, and Chromium plays every part at once, each in a browser of its own. In Firefox
// and WebKit the first level of the first part shows that their clock drives the game, in a minute.
//
// `node autopilot.mjs WEB_BUILD_DIR TOOLS_DIR [ENGINE [PART]]` (PART counts from 1; without it Chromium
// plays every part side by side, the other engines the first)
import {spawn} from 'node:child_process';
import {fileURLToPath} from 'node:url';

import {drive, engine} from './drivers.mjs';
import {PHONE, dump, sceneBecomes, serve, skip, webDir} from './page.mjs';

// The catalog in the order NEXT walks it.
const CATALOG = [
  'Level_01_01', 'Level_01_02', 'Level_01_03', 'Level_01_04', 'Level_01_05', 'Level_01_06', 'Level_01_07_pre1',
  'Level_01_07', 'Level_01_08', 'Level_02_01_pre1', 'Level_02_01', 'Level_02_02', 'Level_1', 'Level_2', 'Level_3',
  'Level_4', 'Level_5',
];
// Where each part starts, cut so that each plays 2 to 3.5 minutes of levels.
const PART_STARTS = [0, 3, 6, 9, 12, 15];

// Every part at once, each its own process (a part's run ends its process); its lines carry its number.
function playEveryPart() {
  const script = fileURLToPath(import.meta.url);
  const parts = PART_STARTS.map((_, index) => new Promise((done) => {
    const child = spawn(process.execPath, [script, ...process.argv.slice(2, 4), engine, String(index + 1)]);
    let rest = '';
    const print = (data) => {
      const lines = (rest + data).split('\n');
      rest = lines.pop();
      for (const line of lines) console.log(`part ${index + 1}: ${line}`);
    };
    child.stdout.on('data', print);
    child.stderr.on('data', print);
    child.on('exit', (code) => {
      if (rest) console.log(`part ${index + 1}: ${rest}`);
      done(code);
    });
  }));
  Promise.all(parts).then((codes) => {
    if (codes.every((code) => code === 77)) process.exit(77);
    process.exit(codes.every((code) => code === 0) ? 0 : 1);
  });
}

if (process.argv[5] === undefined && engine === 'chromium') {
  playEveryPart();
} else {
  await playPart(Number(process.argv[5] ?? 1));
}

async function playPart(part) {
  if (!(part >= 1 && part <= PART_STARTS.length)) skip(`no part ${process.argv[5]} (1 to ${PART_STARTS.length})`);
  const first = PART_STARTS[part - 1];
  const partEnd = part < PART_STARTS.length ? PART_STARTS[part] : CATALOG.length;
  const end = engine === 'chromium' ? partEnd : first + 1;

  const {server, url} = await serve(webDir);
  // The phone's shape and touch, Chromium's drawn at a pixel ratio of 0.5: the level's pace on the real
  // clock is what is tested, and headless Chromium draws in software. At 1830×824 it makes 8 frames a
  // second on two busy cores, below the game's floor of 10, where the ball's physics falls behind; at
  // 915×412 two parts share two cores at about 25 each, at 457×206 six parts share them at about 20
  // beside the other tests.
  await drive(server, async (phone) => {
    await phone.goto(url + '?autopilot');
    await sceneBecomes(phone, '_Cutscene');
    await phone.tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);
    await sceneBecomes(phone, CATALOG[0]);
    if (first > 0) {
      // Through the level flow, as the levels menu would.
      await phone.evaluate(`window.sparkroll.command('send GameManager LoadLevel ${CATALOG[first]}')`);
      await sceneBecomes(phone, CATALOG[first]);
    }
    const frame = async () => (await dump(phone)).frame;
    for (let i = first; i < end; ++i) {
      const started = Date.now();
      const startFrame = await frame();
      // A level takes about a minute; a busy machine drops frames below the game's clamp, which slows it.
      await sceneBecomes(phone, CATALOG[(i + 1) % CATALOG.length], 240000);
      const seconds = (Date.now() - started) / 1000;
      console.log(`ok: the autopilot won ${CATALOG[i]} in ${seconds.toFixed(0)} s at ${
          ((await frame() - startFrame) / seconds).toFixed(0)} frames a second and pressed NEXT`);
    }
  }, {pixelRatio: engine === 'chromium' ? 0.5 : 1});
}
