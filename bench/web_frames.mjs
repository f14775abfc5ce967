// Frame intervals in the first level for one or more builds of the page, run in turn round after round,
// so that a machine whose load drifts weighs on each alike: every run, then each build's median.
//
//   node bench/web_frames.mjs build/web build/web-tests [OTHER_WEB_BUILD ...]   (ROUNDS=3 by default)
import {run, serve, webDir} from '../tests/web/page.mjs';
import {describe, levelFrames} from './web_level.mjs';

const builds = [webDir, ...process.argv.slice(4)];
const rounds = Number(process.env.ROUNDS || 3);
const servers = [];
for (const dir of builds) servers.push(await serve(dir));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const results = builds.map(() => []);
await run(servers[0].server, async (browser) => {
  try {
    for (let round = 1; round <= rounds; ++round) {
      for (const [i, dir] of builds.entries()) {
        const r = await levelFrames(browser, servers[i].url);
        results[i].push(r);
        console.log(`round ${round}, ${dir} (canvas ${r.canvas}): ${describe(r)}`);
      }
    }
    for (const [i, dir] of builds.entries()) {
      const of = (key) => median(results[i].map((r) => r[key]));
      console.log(`median of ${rounds}, ${dir}: ${of('fps').toFixed(1)} fps, p99 ${of('p99').toFixed(1)} ms, ` +
                  `max ${of('max').toFixed(1)} ms, page's callbacks median ${of('workMedian').toFixed(2)} ms, ` +
                  `CPU a frame: GPU process ${of('gpuMsPerFrame').toFixed(1)} ms, the rest ${of('restMsPerFrame').toFixed(1)} ms`);
    }
  } finally {
    for (const {server} of servers.slice(1)) server.kill();
  }
});
