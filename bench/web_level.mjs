// Frame intervals in the first level of the page, shared by the browser benches: a fresh browser context
// (its own storage, so the first visit's intro), a tap through the intro into Level_01_01, a second to
// settle, then every animation frame's interval for `seconds`, and the time the page's own callbacks
// (the game's frame: logic, drawing calls, the page's script) took in each. Intervals far above that
// work are the browser's: software WebGL executing the draws, the compositor.
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';

import {Fingers, PHONE, evaluate, phonePage, sceneBecomes, sleep} from '../tests/web/page.mjs';

// Times each animation-frame callback of the page; installed before the page's own script runs.
const kCallbackTimer = `(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.sparkrollUntimedFrame = request;  // the bench's own callback, left out of the game's times
  window.sparkrollCallbackMs = [];
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    window.sparkrollCallbackMs.push(performance.now() - start);
  });
})();`;

const quantile = (sorted, q) => sorted[Math.floor(q * (sorted.length - 1))];
const kTicks = Number(execFileSync('getconf', ['CLK_TCK']).toString());

// CPU seconds used so far by the browser's processes: the GPU process (where software WebGL runs) and
// all the others together (the page's renderer, the browser). Unlike the intervals, these hardly
// change with the machine's load.
export function browserCpu(pid) {
  // The browser and every process under it (the zygote's children are its grandchildren).
  const parents = execFileSync('ps', ['-e', '-o', 'pid=,ppid=']).toString().trim().split('\n').map((line) => line.trim().split(/\s+/));
  const ids = [String(pid)];
  for (let i = 0; i < ids.length; ++i) for (const [child, parent] of parents) if (parent === ids[i]) ids.push(child);
  const cpu = {gpu: 0, rest: 0};
  for (const id of ids) {
    try {
      const fields = readFileSync(`/proc/${id}/stat`, 'utf8').split(') ')[1].split(' ');
      const seconds = (Number(fields[11]) + Number(fields[12])) / kTicks;
      cpu[readFileSync(`/proc/${id}/cmdline`, 'utf8').includes('--type=gpu-process') ? 'gpu' : 'rest'] += seconds;
    } catch (e) { /* gone */ }
  }
  return cpu;
}

export async function levelFrames(browser, url, seconds = 10) {
  const context = await browser.createBrowserContext();
  try {
    const page = await phonePage(context);
    await page.evaluateOnNewDocument(kCallbackTimer);
    await page.goto(url, {waitUntil: 'load'});
    await sceneBecomes(page, '_Cutscene');
    await (await Fingers.of(page)).tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);
    await sceneBecomes(page, 'Level_01_01');
    await sleep(1000);
    const cpu0 = browserCpu(browser.process().pid);
    const {intervals, work} = await evaluate(page, `new Promise((done) => {
      window.sparkrollCallbackMs.length = 0;
      const seen = []; let last = performance.now(); const end = last + ${seconds * 1000};
      const step = (now) => {
        seen.push(now - last); last = now;
        if (now < end) window.sparkrollUntimedFrame(step);
        else done({intervals: seen, work: window.sparkrollCallbackMs.slice()});
      };
      window.sparkrollUntimedFrame(step);
    })`);
    const cpu1 = browserCpu(browser.process().pid);
    intervals.sort((a, b) => a - b);
    work.sort((a, b) => a - b);
    const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    return {
      fps: 1000 / mean,
      median: quantile(intervals, 0.5),
      p99: quantile(intervals, 0.99),
      max: intervals.at(-1),
      workMedian: quantile(work, 0.5),
      workP99: quantile(work, 0.99),
      gpuMsPerFrame: 1000 * (cpu1.gpu - cpu0.gpu) / intervals.length,
      restMsPerFrame: 1000 * (cpu1.rest - cpu0.rest) / intervals.length,
      canvas: await evaluate(page, 'canvas.width + "x" + canvas.height'),
      heapMiB: (await evaluate(page, 'HEAPU8.buffer.byteLength')) / 1048576,
    };
  } finally {
    await context.close();
  }
}

export const describe = (r) => `${r.fps.toFixed(1)} fps, median ${r.median.toFixed(1)} ms, p99 ${r.p99.toFixed(1)} ms, ` +
    `max ${r.max.toFixed(1)} ms (page's callbacks: median ${r.workMedian.toFixed(2)}, p99 ${r.workP99.toFixed(2)} ms; ` +
    `CPU a frame: GPU process ${r.gpuMsPerFrame.toFixed(1)} ms, the rest ${r.restMsPerFrame.toFixed(1)} ms)`;
