// WebKitGTK's WebDriver on a display of its own: MiniBrowser does not start headless, so an Xvfb server
// is started first (it writes the display number it took to a pipe, which avoids guessing a free one),
// then WebKitWebDriver on a free port. Both are stopped by their process ids.
import {spawn} from 'node:child_process';
import {existsSync, readdirSync} from 'node:fs';
import {createServer} from 'node:net';

import {sleep, stop} from './page.mjs';

// In the machine's multiarch folder (x86_64-linux-gnu, aarch64-linux-gnu, …).
export const MINIBROWSER = readdirSync('/usr/lib').map((arch) => `/usr/lib/${arch}/webkit2gtk-4.1/MiniBrowser`)
    .find((file) => existsSync(file)) ?? 'MiniBrowser';
const PROGRAMS = {'Xvfb': '/usr/bin/Xvfb', 'WebKitWebDriver': '/usr/bin/WebKitWebDriver', 'MiniBrowser': MINIBROWSER};

/// The programs WebKit's tests need that are not installed (xvfb, webkit2gtk-driver).
export function missingWebKitPrograms() {
  return Object.entries(PROGRAMS).filter(([, file]) => !existsSync(file)).map(([name]) => name);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
    probe.on('error', reject);
  });
}

function startXvfb(width, height) {
  return new Promise((resolve, reject) => {
    const xvfb = spawn(PROGRAMS.Xvfb, ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let text = '';
    xvfb.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve({xvfb, display: `:${text.trim()}`});
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb stopped (${code})`)));
  });
}

async function waitForStatus(base, driver) {
  for (const end = Date.now() + 15000; Date.now() < end; await sleep(100)) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver stopped (${driver.exitCode})`);
    const ready = await fetch(base + '/status').then((r) => r.json()).then((s) => s.value?.ready).catch(() => false);
    if (ready) return;
  }
  throw new Error('WebKitWebDriver did not answer within 15 s');
}

/// Starts Xvfb and WebKitWebDriver; resolves to {base, stop}, `base` being the driver's address.
/// `scale` is the device pixel ratio of the browser's windows (GTK's window scale).
export async function startWebKitDriver({width = 1280, height = 800, scale = 1, verbose = false} = {}) {
  const {xvfb, display} = await startXvfb(width * scale, height * scale);
  const port = await freePort();
  // WebKit's warnings (a missing D-Bus session and the like), only when verbose.
  const output = verbose ? 'inherit' : 'ignore';
  const driver = spawn(PROGRAMS.WebKitWebDriver, [`--port=${port}`, '--host=127.0.0.1'],
                       {env: {...process.env, DISPLAY: display, GDK_SCALE: String(scale)}, stdio: ['ignore', output, output]});
  const base = `http://127.0.0.1:${port}`;
  const stopBoth = async () => {
    await stop(driver);
    await stop(xvfb);
  };
  try {
    await waitForStatus(base, driver);
  } catch (error) {
    await stopBoth();
    throw error;
  }
  return {base, stop: stopBoth};
}
