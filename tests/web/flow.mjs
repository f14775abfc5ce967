// A level's whole flow in the page on its real clock, against the desktop build's headless run of the
// same script lines: the autopilot dies once after the first checkpoint, continues from it paying
// sparks, wins and presses NEXT. The page must report the same events as the desktop and keep the
// same save in the browser's storage, byte for byte. Then the page hidden pauses the level where it is.
//
// `node flow.mjs WEB_BUILD_DIR TOOLS_DIR DESKTOP_BINARY ASSETS_DIR`
import {spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {check, dump, evaluate, phonePage, run, sceneBecomes, serve, skip, sleep, webDir} from './page.mjs';

const [desktopBinary, assetsDir] = process.argv.slice(4);
if (!desktopBinary || !existsSync(desktopBinary)) skip('no desktop build to compare with');

const FIRST = 'Level_01_01';
const SECOND = 'Level_01_02';
// The same lines drive both builds: the desktop reads them from a script, the page gets them through
// its harness when the scene they belong to is showing.
const SKIP_INTRO = ['key down Space', 'key up Space'];
const ADDED_SPARKS = 10;
const CONTINUE_PRICE = 2;
const IN_FIRST_LEVEL = [`send UI AddSparks ${ADDED_SPARKS}`, 'send autopilot DieOnceAfterCheckpoint'];
// The save, its backup and its check file lie beside the data folder.
const SAVE_FILES = ['data.vqx', 'data.vqx.bak', 'data.vqx.sum'];
const FINISH_MENU = 'scaffold/UI/finish_menu';

// What a run reported, in order, up to the start of the second level: the event and the level it names.
function eventsUpToSecondLevel(jsonLines) {
  const events = [];
  for (const line of jsonLines.split('\n').filter(Boolean)) {
    const event = JSON.parse(line);
    const level = event.parameters.find((p) => p.name === 'level_name' || p.name === 'item_name')?.value;
    events.push(level ? `${event.event} ${level}` : event.event);
    if (event.event === 'level_start' && level === SECOND) break;
  }
  return events;
}

// Fixed frames run the level in under a second; the second level is still being played at 85 s.
function desktopRun() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'sparkroll-flow-'));
  try {
    const lines = [...SKIP_INTRO.map((l, i) => `${1 + i / 10} ${l}`), ...IN_FIRST_LEVEL.map((l) => `3 ${l}`), '85 quit'];
    writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
    const data = path.join(dir, 'files');
    const ran = spawnSync(desktopBinary, ['--headless', '--autopilot', '--assets', assetsDir, '--data-dir', data,
                                          '--script', path.join(dir, 'script.txt')], {encoding: 'utf8'});
    if (ran.status !== 0) throw new Error(`the desktop run failed (${ran.status}): ${ran.stderr}`);
    const analytics = readFileSync(path.join(data, 'analytics.jsonl'), 'utf8');
    const last = JSON.parse(analytics.trim().split('\n').pop());
    const started = analytics.split('\n').filter((l) => l.includes('"level_start"')).pop();
    if (!started.includes(SECOND) || last.event === 'level_complete')
      throw new Error('the desktop run did not end while playing the second level');
    return {
      events: eventsUpToSecondLevel(analytics),
      save: Object.fromEntries(SAVE_FILES.map((f) => [f, [...readFileSync(data + f)]])),
    };
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// The spark total of a save (a BSON document: the int32 element named "sparks").
function savedSparks(bytes) {
  const key = [0x10, ...Buffer.from('sparks'), 0];
  const at = bytes.findIndex((_, i) => key.every((b, k) => bytes[i + k] === b));
  return at < 0 ? null : Buffer.from(bytes.slice(at + key.length, at + key.length + 4)).readInt32LE();
}

const entry = (tree, objectPath) => tree.objects.find((o) => o.path === objectPath);
const active = (tree, objectPath) => entry(tree, objectPath)?.active_in_hierarchy === true;

// Polls the tree until `test(tree)` holds; returns that tree.
async function treeWhere(page, what, test, timeout) {
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(100)) {
    const tree = await dump(page);
    if (tree && test(tree)) return tree;
  }
  throw new Error(`waited ${timeout / 1000} s for ${what}`);
}

// The files as the browser's storage holds them (IDBFS's database of the mounted folder), not as the
// page's memory does: what a reload would read.
const storedFiles = (page, folder, names) => evaluate(page, `new Promise((resolve, reject) => {
  const open = indexedDB.open(${JSON.stringify(folder)});
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
    const files = {};
    for (const name of ${JSON.stringify(names)}) {
      const get = store.get(${JSON.stringify(folder)} + '/' + name);
      get.onsuccess = () => {
        const c = get.result && get.result.contents;  // signed bytes in some builds: read them unsigned
        files[name] = c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.length)) : null;
      };
    }
    store.transaction.oncomplete = () => { open.result.close(); resolve(files); };
    store.transaction.onerror = () => reject(store.transaction.error);
  };
})`);

const desktop = desktopRun();
console.log(`the desktop run: ${desktop.events.join(', ')}`);

const {server, url} = await serve(webDir);
await run(server, async (browser) => {
  const page = await phonePage(browser);
  await page.goto(url + '?autopilot', {waitUntil: 'load'});
  await sceneBecomes(page, '_Cutscene');
  for (const line of SKIP_INTRO) await evaluate(page, `window.sparkroll.command(${JSON.stringify(line)})`), await sleep(100);
  await sceneBecomes(page, FIRST);
  for (const line of IN_FIRST_LEVEL) await evaluate(page, `window.sparkroll.command(${JSON.stringify(line)})`);

  // The first checkpoint is about 25 s in; a busy machine stretches that.
  const dead = await treeWhere(page, 'the death after the checkpoint', (t) => t.time_scale === 0 && active(t, FINISH_MENU), 120000);
  check(!entry(dead, 'Player').active && !active(dead, `${FINISH_MENU}/win_text`) &&
            entry(dead, `${FINISH_MENU}/last_check_point`).components.Button.interactable,
        'a death after the checkpoint: the ball is gone, the finish menu offers the continue');
  const checkpoint = entry(dead, 'GameManager').components.GameManager.checkPoint;
  const back = await treeWhere(page, 'the continue', (t) => t.time_scale === 1 && entry(t, 'Player')?.active, 10000);
  const at = entry(back, 'Player').position;
  check(Math.abs(at[0] - checkpoint[0]) < 4, `the paid continue: the ball is back at the checkpoint (x ${at[0].toFixed(1)}, checkpoint ${checkpoint[0].toFixed(1)})`);

  const won = await treeWhere(page, 'the win', (t) => active(t, `${FINISH_MENU}/win_text`), 240000);
  await sceneBecomes(page, SECOND, 10000);
  console.log(`the win, then NEXT: ${SECOND}`);

  const dataDir = await evaluate(page, `(() => {
    const find = (dir) => {
      for (const name of FS.readdir(dir).filter((n) => n !== '.' && n !== '..')) {
        const p = dir + '/' + name;
        if (name === 'analytics.jsonl') return dir;
        if (FS.isDir(FS.stat(p).mode)) { const found = find(p); if (found) return found; }
      }
      return null;
    };
    return find('/home');
  })()`);
  const analytics = await evaluate(page, `FS.readFile(${JSON.stringify(dataDir + '/analytics.jsonl')}, {encoding: 'utf8'})`);
  const events = eventsUpToSecondLevel(analytics);
  check(JSON.stringify(events) === JSON.stringify(desktop.events),
        `the page reported what the desktop did (${events.join(', ')})`);

  // The storage is synced after each save; give the last sync a moment.
  const folder = path.posix.dirname(dataDir);
  const names = SAVE_FILES.map((f) => path.posix.basename(dataDir) + f);
  let stored = {};
  const same = () => SAVE_FILES.every((f, i) => JSON.stringify(stored[names[i]]) === JSON.stringify(desktop.save[f]));
  for (let i = 0; i < 30 && !same(); ++i) stored = await storedFiles(page, folder, names), await sleep(100);
  for (const [i, f] of SAVE_FILES.entries()) {
    const bytes = stored[names[i]] ?? [];
    const differs = bytes.length === desktop.save[f].length ? bytes.findIndex((b, at) => b !== desktop.save[f][at]) : 0;
    check(differs < 0, `${f} in the browser's storage equals the desktop's (${bytes.length} bytes, desktop ${
        desktop.save[f].length}${differs < 0 ? '' : `; from byte ${differs}: ${bytes.slice(differs, differs + 8)} against ${
        desktop.save[f].slice(differs, differs + 8)}`})`);
  }

  const collected = entry(won, 'GameManager').components.GameManager.sparksLevel;
  const saved = savedSparks(stored[names[0]]);
  check(saved === ADDED_SPARKS - CONTINUE_PRICE + collected,
        `the continue was paid: ${ADDED_SPARKS} given - ${CONTINUE_PRICE} paid + ${collected} collected = ${saved} saved`);

  // Hidden is focus lost: the level stops at once where it is and offers to go on.
  await sleep(2000);
  const setHidden = (hidden) => evaluate(page, `(() => {
    Object.defineProperty(document, 'hidden', {value: ${hidden}, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  await setHidden(true);
  const paused = await dump(page);
  const levelTime = (t) => entry(t, 'GameManager').components.GameManager.level_time;
  check(paused.time_scale === 0 && active(paused, `${FINISH_MENU}/back`) && !active(paused, `${FINISH_MENU}/win_text`),
        'hidden: the level pauses with the pause menu, which offers to go on');
  await sleep(1000);
  const later = await dump(page);
  check(levelTime(later) === levelTime(paused) && later.frame > paused.frame,
        `hidden: a second of frames later the level's clock still stands at ${levelTime(paused).toFixed(2)} s`);
  await setHidden(false);
  await evaluate(page, `window.sparkroll.command('click UI/finish_menu/back')`);
  const resumed = await treeWhere(page, 'the level to go on', (t) => t.time_scale === 1 && levelTime(t) > levelTime(later), 5000);
  check(!active(resumed, FINISH_MENU), 'shown again and resumed: the level goes on');
});
