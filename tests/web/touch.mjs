// Two thumbs on the phone's screen, each its own pointer: holding the right half rolls the ball right,
// holding it and tapping the left half jumps. Then the page hidden and shown again pauses the level.
import {drive} from './drivers.mjs';
import {PHONE, check, dump, sceneBecomes, serve, sleep, webDir} from './page.mjs';

const ball = async (phone) => (await dump(phone)).objects.find((o) => o.path === 'Player');

const {server, url} = await serve(webDir);
await drive(server, async (phone) => {
  await phone.goto(url);
  await sceneBecomes(phone, '_Cutscene');
  const {width, height} = PHONE.viewport;
  await phone.tap(width / 2, height / 2);
  await sceneBecomes(phone, 'Level_01_01');
  await sleep(1500);  // the ball lands

  const start = await ball(phone);
  await phone.hold(1, width * 0.85, height * 0.6);
  // A second at sixty frames; a slow engine on a busy machine draws fewer, so it gets a few seconds.
  let rolled = await ball(phone);
  for (const end = Date.now() + 5000; rolled.position[0] <= start.position[0] + 1 && Date.now() < end; await sleep(100)) {
    rolled = await ball(phone);
  }
  check(rolled.position[0] > start.position[0] + 1, `holding right rolls right (x ${start.position[0].toFixed(2)} → ${rolled.position[0].toFixed(2)})`);

  if (phone.fingers > 1) {
    let highest = rolled.position[1];
    await phone.tap(width * 0.15, height * 0.6, 2);
    for (let i = 0; i < 10; ++i) {
      await sleep(50);
      highest = Math.max(highest, (await ball(phone)).position[1]);
    }
    check(highest > rolled.position[1] + 0.5, `holding right and tapping left jumps (y rose ${(highest - rolled.position[1]).toFixed(2)})`);
  } else {
    console.log(`not checked: a second finger beside the first (${phone.browserName} sends one pointer only)`);
  }
  await phone.lift(1);

  // The page's own life cycle: hidden is focus lost, which pauses a level.
  const setHidden = (hidden) => phone.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', {value: ${hidden}, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  await setHidden(true);
  await sleep(300);
  await setHidden(false);
  await sleep(300);
  const after = await dump(phone);
  check(after.time_scale === 0, `hidden and shown again: the level is paused (time scale ${after.time_scale})`);
});
