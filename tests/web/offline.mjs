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
  const first = (await dump(page)).frame;
  await sleep(500);
  const later = (await dump(page)).frame;
  check(later > first + 10, `offline: the page reloads, opens the menu and runs (frames ${first} → ${later})`);
});
