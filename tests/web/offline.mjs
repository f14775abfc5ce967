// After the first visit the service worker holds every file of the build: with the server stopped, a
// reload still loads and runs.
import {check, dump, evaluate, phonePage, run, sceneBecomes, serve, sleep, stop, webDir} from './page.mjs';

const {server, url} = await serve(webDir);
await run(server, async (browser) => {
  const page = await phonePage(browser);
  await page.goto(url, {waitUntil: 'load'});
  await sceneBecomes(page, '_Cutscene');
  // Active means installed, and installing means every file was stored.
  await evaluate(page, 'navigator.serviceWorker.ready.then(() => true)');
  await stop(server);
  console.log('the service worker is active; the server is stopped');

  await page.reload({waitUntil: 'load'});
  await sceneBecomes(page, 'Menu');  // the intro was seen on the first visit
  // Frames go on: ten more within five seconds (a loaded two-core machine, still rasterising the menu's
  // art, ran seven in the half second this once allowed).
  const first = (await dump(page)).frame;
  let later = first;
  for (const end = Date.now() + 5000; later <= first + 10 && Date.now() < end; await sleep(100)) later = (await dump(page)).frame;
  check(later > first + 10, `offline: the page reloads, opens the menu and runs (frames ${first} → ${later})`);
});
