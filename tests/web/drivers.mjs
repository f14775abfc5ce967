// The three browser engines that phones use, behind one interface, so that each check has one body:
// Chromium (puppeteer-core over the DevTools protocol), Gecko (firefox-esr, puppeteer-core over WebDriver
// BiDi) and WebKit (WebKitGTK's MiniBrowser under Xvfb, plain WebDriver over HTTP).
//
// A driver shows one phone-shaped page:
//   browserName        'chromium', 'firefox' or 'webkit'
//   fingers            how many touches it can hold at once
//   fingerEvent        the event a finger starts with in the page: 'touchstart', or 'mousedown'
//                      where the engine has no touch events
//   devicePixelRatio   the device's pixel ratio, before the page caps it
//   goto(url), reload()                  both wait for the page's load event
//   evaluate(expression)                 its value, computed in the page without a user gesture
//   hold(finger, x, y), lift(finger), tap(x, y, finger)   touches at CSS pixels, sent as a user's
//   screenshot(file), close()
import {existsSync, writeFileSync} from 'node:fs';

import {Fingers, PHONE, evaluate, launchChromium, launchFirefox, phonePage, run, skip, sleep} from './page.mjs';
import {WebDriverSession} from './webdriver.mjs';
import {MINIBROWSER, missingWebKitPrograms, startWebKitDriver} from './webkit.mjs';

/// The engine a test runs in: its third argument, Chromium when absent.
export const engine = process.argv[4] ?? 'chromium';

const TAP_MS = 80;

// A value computed in the page crosses every protocol as JSON text.
const asJsonText = (expression) => `(async () => JSON.stringify(await (${expression})))()`;
const fromJsonText = (text) => (text === undefined || text === null ? undefined : JSON.parse(text));

class ChromiumDriver {
  browserName = 'chromium';
  fingers = 10;
  fingerEvent = 'touchstart';
  devicePixelRatio = PHONE.viewport.deviceScaleFactor;

  static missing() {
    return existsSync('/usr/bin/chromium') ? null : 'no /usr/bin/chromium (Debian package chromium)';
  }
  static async open({pixelRatio} = {}) {
    const driver = new ChromiumDriver();
    if (pixelRatio) driver.devicePixelRatio = pixelRatio;
    driver.browser = await launchChromium();
    driver.page = await phonePage(driver.browser, {...PHONE, viewport: {...PHONE.viewport, deviceScaleFactor: driver.devicePixelRatio}});
    driver.touches = await Fingers.of(driver.page);
    return driver;
  }
  goto(url) {
    return this.page.goto(url, {waitUntil: 'load'});
  }
  reload() {
    return this.page.reload({waitUntil: 'load'});
  }
  evaluate(expression) {
    return evaluate(this.page, expression);
  }
  hold(finger, x, y) {
    return this.touches.press(finger, x, y);
  }
  lift(finger) {
    return this.touches.lift(finger);
  }
  tap(x, y, finger = 9) {
    return this.touches.tap(x, y, finger);
  }
  screenshot(file) {
    return this.page.screenshot({path: file});
  }
  close() {
    return this.browser.close();
  }
}

// Firefox for Android's user agent; the viewport is the same phone's.
const FIREFOX_PHONE = {
  viewport: PHONE.viewport,
  userAgent: 'Mozilla/5.0 (Android 14; Mobile; rv:128.0) Gecko/128.0 Firefox/128.0',
};

class FirefoxDriver extends ChromiumDriver {
  browserName = 'firefox';

  static missing() {
    return existsSync('/usr/bin/firefox-esr') ? null : 'no /usr/bin/firefox-esr (Debian package firefox-esr)';
  }
  static async open() {
    const driver = new FirefoxDriver();
    driver.browser = await launchFirefox();
    driver.page = await phonePage(driver.browser, FIREFOX_PHONE);
    driver.held = new Map();
    return driver;
  }
  // puppeteer's own evaluate grants a user activation over BiDi; the page's realm is asked directly
  // without one (puppeteer-core's inner objects, not its public interface: its version is pinned).
  async evaluate(expression) {
    const realm = this.page.mainFrame().browsingContext.defaultRealm;
    const reply = await realm.evaluate(asJsonText(expression), true, {userActivation: false, resultOwnership: 'none'});
    if (reply.type === 'exception') throw new Error(`in the page: ${reply.exceptionDetails.text}`);
    return fromJsonText(reply.result.value);
  }
  // Each finger is a pointer of type "touch" in WebDriver's actions; Firefox sends touch events for them.
  async hold(finger, x, y) {
    this.held.set(finger, await this.page.touchscreen.touchStart(x, y));
  }
  async lift(finger) {
    await this.held.get(finger).end();
    this.held.delete(finger);
  }
  async tap(x, y, finger = 9) {
    await this.hold(finger, x, y);
    await sleep(TAP_MS);
    await this.lift(finger);
  }
}

// Safari on an iPhone.
const IPHONE_USER_AGENT = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 ' +
    '(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1';

// WebKitGTK under Xvfb has no touch screen, so it has no touch events: WebDriver's touch pointers arrive
// as the one mouse, and a second finger cannot be held beside the first.
class WebKitDriver {
  browserName = 'webkit';
  fingers = 1;
  fingerEvent = 'mousedown';
  devicePixelRatio = 3;  // an iPhone's

  static missing() {
    const programs = missingWebKitPrograms();
    return programs.length ? `no ${programs.join(', ')} (Debian packages webkit2gtk-driver and xvfb)` : null;
  }
  static async open({pixelRatio} = {}) {
    const driver = new WebKitDriver();
    if (pixelRatio) driver.devicePixelRatio = pixelRatio;
    const verbose = Boolean(process.env.SPARKROLL_WEB_VERBOSE);
    driver.service = await startWebKitDriver({scale: driver.devicePixelRatio, verbose});
    try {
      const args = ['--automation', `--user-agent=${IPHONE_USER_AGENT}`];
      driver.session = await WebDriverSession.create(driver.service.base, {'webkitgtk:browserOptions': {binary: MINIBROWSER, args}});
      await driver.session.setTimeouts({script: 60000, pageLoad: 60000});
      await driver.fitWindow();
    } catch (error) {
      await driver.close();
      throw error;
    }
    return driver;
  }
  // MiniBrowser's window keeps a toolbar above the page: the window grows by what it takes.
  async fitWindow() {
    const {width, height} = PHONE.viewport;
    await this.session.setWindowRect({width, height});
    const inner = await this.evaluate('({width: innerWidth, height: innerHeight})');
    await this.session.setWindowRect({width: width * 2 - inner.width, height: height * 2 - inner.height});
  }
  goto(url) {
    return this.session.navigate(url);
  }
  reload() {
    return this.session.refresh();
  }
  async evaluate(expression) {
    const reply = await this.session.execute(
        `const done = arguments[0];
         ${asJsonText(expression)}.then((text) => done({text}), (error) => done({error: String(error && error.stack || error)}));`,
        [], true);
    if (reply.error) throw new Error(`in the page: ${reply.error}`);
    return fromJsonText(reply.text);
  }
  pointer(finger, actions) {
    return this.session.performActions([{type: 'pointer', id: `finger${finger}`, parameters: {pointerType: 'touch'}, actions}]);
  }
  hold(finger, x, y) {
    return this.pointer(finger, [{type: 'pointerMove', x: Math.round(x), y: Math.round(y)}, {type: 'pointerDown', button: 0}]);
  }
  lift(finger) {
    return this.pointer(finger, [{type: 'pointerUp', button: 0}]);
  }
  tap(x, y, finger = 9) {
    return this.pointer(finger, [
      {type: 'pointerMove', x: Math.round(x), y: Math.round(y)}, {type: 'pointerDown', button: 0},
      {type: 'pause', duration: TAP_MS}, {type: 'pointerUp', button: 0},
    ]);
  }
  async screenshot(file) {
    writeFileSync(file, await this.session.screenshot());
  }
  async close() {
    await this.session?.close().catch(() => {});
    await this.service?.stop();
  }
}

const DRIVERS = {chromium: ChromiumDriver, firefox: FirefoxDriver, webkit: WebKitDriver};
const Driver = DRIVERS[engine];
if (!Driver) {
  console.log(`FAILED: unknown browser engine '${engine}' (${Object.keys(DRIVERS).join(', ')})`);
  process.exit(1);
}
// Before any test starts its server, so that a skip leaves nothing running.
const missing = Driver.missing();
if (missing) skip(missing);

/// Opens a phone-shaped page in the test's engine, runs `body(phone)` with its driver, and exits as
/// run() does. `pixelRatio` replaces the device's (headless Firefox draws at CSS pixels whatever it is).
export function drive(server, body, {pixelRatio} = {}) {
  return run(server, body, () => Driver.open({pixelRatio}));
}
