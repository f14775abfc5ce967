// The page in a phone-shaped headless Chromium: a first visit plays the intro, a tap skips it into the
// first level, and a reload opens the menu, because the save written in the level survived in the
// browser's storage.
//
//   node first_visit.mjs WEB_BUILD_DIR TOOLS_DIR
// Exits 77 (skipped) when the web build or puppeteer-core (in TOOLS_DIR/node_modules) is absent.
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [webDir, toolsDir] = process.argv.slice(2);
const skip = (why) => {
  console.log(`skipped: ${why}`);
  process.exit(77);
};
if (!webDir || !existsSync(path.join(webDir, 'sparkroll.js'))) skip('no web build (make web)');
let puppeteer;
try {
  puppeteer = createRequire(path.resolve(toolsDir, 'package.json'))('puppeteer-core');
} catch (e) {
  skip(`no puppeteer-core in ${toolsDir}`);
}

// A phone held in landscape.
const PHONE = {
  viewport: {width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
};

function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir]);
    server.stdout.on('data', (data) => {
      const port = /port (\d+)/.exec(String(data));
      if (port) resolve({server, url: `http://127.0.0.1:${port[1]}/`});
    });
    server.on('exit', () => reject(new Error('the test server stopped')));
  });
}

async function sceneBecomes(page, name) {
  try {
    await page.waitForFunction((wanted) => window.sparkroll && window.sparkroll.dumpTree().scene === wanted,
                               {timeout: 20000, polling: 100}, name);
  } catch (e) {
    const now = await page.evaluate(() => window.sparkroll ? window.sparkroll.dumpTree().scene : 'no harness');
    throw new Error(`expected the scene ${name}, the page shows ${now}`);
  }
}

const {server, url} = await serve(webDir);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
});
let failed = false;
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.emulate(PHONE);
  await page.goto(url, {waitUntil: 'load'});
  await sceneBecomes(page, '_Cutscene');
  console.log('first visit: the intro');

  await page.touchscreen.tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);
  await sceneBecomes(page, 'Level_01_01');
  console.log('a tap: the first level');

  await page.reload({waitUntil: 'load'});
  await sceneBecomes(page, 'Menu');
  console.log('a reload: the menu');
} catch (error) {
  console.log(`FAILED: ${error.message}`);
  failed = true;
} finally {
  await browser.close();
  server.kill();
}
process.exit(failed ? 1 : 0);
