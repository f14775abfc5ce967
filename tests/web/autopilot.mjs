// The autopilot in the page, on the page's real clock (frame times vary there, unlike a headless run's):
// it finishes the opening levels, answering each win with NEXT. A level takes about a minute; the whole
// catalog on the real clock would take twenty. Chromium plays two; in the other engines one level shows
// that their clock drives the game, for half the time.
import {drive, engine} from './drivers.mjs';
import {PHONE, sceneBecomes, serve, webDir} from './page.mjs';

// Each level, then the one its NEXT leads to.
const LEVELS = ['Level_01_01', 'Level_01_02', 'Level_01_03'].slice(0, engine === 'chromium' ? 3 : 2);
const {server, url} = await serve(webDir);
await drive(server, async (phone) => {
  await phone.goto(url + '?autopilot');
  await sceneBecomes(phone, '_Cutscene');
  await phone.tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);
  await sceneBecomes(phone, LEVELS[0]);
  for (let i = 1; i < LEVELS.length; ++i) {
    const started = Date.now();
    // A level takes about a minute; a busy machine drops frames below the game's clamp, which slows it.
    await sceneBecomes(phone, LEVELS[i], 240000);
    console.log(`ok: the autopilot won ${LEVELS[i - 1]} in ${((Date.now() - started) / 1000).toFixed(0)} s and pressed NEXT`);
  }
});
