// What the browser tests share: the page served from build/web on 127.0.0.1, Debian's chromium and
// firefox-esr in a phone's shape driven by puppeteer-core, touches sent as touches, and the game's
// harness in the page. drivers.mjs puts the three engines behind one interface.
//
// Every test is `node TEST.mjs WEB_BUILD_DIR TOOLS_DIR [ENGINE]` and exits 77 (skipped, with a line
// saying why) when the web build, puppeteer-core (in TOOLS_DIR/node_modules) or the browser is absent.
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

export const [webDir, toolsDir] = process.argv.slice(2);

export function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

function loadPuppeteer() {
  if (!webDir || !existsSync(path.join(webDir, 'sparkroll.js'))) skip('no web build (make web)');
  try {
    return createRequire(path.resolve(toolsDir, 'package.json'))('puppeteer-core');
  } catch (e) {
    skip(`no puppeteer-core in ${toolsDir} (make web-test-tools)`);
  }
}

// Loaded before anything starts, so that a skip leaves nothing running.
const puppeteer = loadPuppeteer();

// A phone held in landscape.
export const PHONE = {
  viewport: {width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
};

// Serves `dir` on a free port of 127.0.0.1; resolves to {server, url}.
export function serve(dir, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir]);
    server.stdout.on('data', (data) => {
      const found = /port (\d+)/.exec(String(data));
      if (found) resolve({server, url: `http://127.0.0.1:${found[1]}/`, port: Number(found[1])});
    });
    server.on('exit', () => reject(new Error('the test server stopped')));
  });
}

export function stop(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.removeAllListeners('exit');
    server.on('exit', resolve);
    server.kill();
  });
}

export async function launchChromium() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // The phone's rule, which headless Chromium does not apply by default: no audio before a gesture.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required'],
  });
}

// firefox-esr through WebDriver BiDi. Test machines have no sound device, where Firefox's audio
// context would never run: its mock audio back end stands in. Firefox applies the gesture rule to audio
// contexts by itself. The headless screen has the phone's size: Firefox grants full screen on the
// first touch, and the page then has the screen's size.
export async function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    env: {...process.env, MOZ_HEADLESS_WIDTH: String(PHONE.viewport.width), MOZ_HEADLESS_HEIGHT: String(PHONE.viewport.height)},
    extraPrefsFirefox: {'media.cubeb.force_mock_context': true},
  });
}

export async function phonePage(browser, phone = PHONE) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (process.env.SPARKROLL_WEB_VERBOSE) console.log(`page: ${message.text()}`);
  });
  await page.emulate(phone);
  return page;
}

// Script in the page without a user gesture: puppeteer's own evaluate counts as one, which would let
// audio start without a touch and hide the fault the tests look for. `page` is one of Chromium's
// puppeteer pages (evaluated through the DevTools protocol) or a driver of drivers.mjs.
export async function evaluate(page, expression) {
  if (page.browserName) return page.evaluate(expression);
  if (!page.sparkrollSession) page.sparkrollSession = await page.createCDPSession();
  const {result, exceptionDetails} = await page.sparkrollSession.send('Runtime.evaluate',
      {expression, awaitPromise: true, returnByValue: true});
  if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

export const dump = (page) => evaluate(page, 'window.sparkroll ? window.sparkroll.dumpTree() : null');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export {sleep};

export async function sceneBecomes(page, name, timeout = 30000) {
  let now = 'no harness';
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(100)) {
    now = await evaluate(page, 'window.sparkroll ? window.sparkroll.dumpTree().scene : "no harness"').catch(() => now);
    if (now === name) return;
  }
  throw new Error(`expected the scene ${name}, the page shows ${now}`);
}

// Touches as a phone sends them (touchstart/touchend events through the DevTools protocol, not script
// in the page, which would count as a gesture of its own). `fingers` maps finger ids to CSS points.
export class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map();
  }
  static async of(page) {
    return new Fingers(await page.createCDPSession());
  }
  points() {
    return [...this.down].map(([id, p]) => ({x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1}));
  }
  async press(id, x, y) {
    this.down.set(id, {x, y});
    await this.session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: this.points()});
  }
  async lift(id) {
    this.down.delete(id);
    // The protocol reads the fingers still down as the new state; the last one lifted ends the touch.
    await this.session.send('Input.dispatchTouchEvent',
                            this.down.size ? {type: 'touchMove', touchPoints: this.points()} : {type: 'touchEnd', touchPoints: []});
  }
  async tap(x, y, id = 9) {
    await this.press(id, x, y);
    await new Promise((r) => setTimeout(r, 80));
    await this.lift(id);
  }
}

// Runs `body(browser)` and exits 0 when it returns, 1 (with the reason) when it throws; the browser is
// closed and the test server stopped either way. `open` starts the browser: Chromium's by default, or
// anything else with a close().
export async function run(server, body, open = launchChromium) {
  let browser;
  let failed = false;
  try {
    browser = await open();
    await body(browser);
  } catch (error) {
    console.log(`FAILED: ${error.message}`);
    failed = true;
  } finally {
    await browser?.close();
    await stop(server);
  }
  process.exit(failed ? 1 : 0);
}

export function check(condition, what) {
  if (!condition) throw new Error(what);
  console.log(`ok: ${what}`);
}
