// The browser build's budgets measured in headless Chromium (WebGL 2 in software on this
// machine's CPU): the time from the start of the page's load to its first drawn frame, over
// several fresh loads, and the frame rate of the loot phase at a phone's size.
//   node bench/web/page_bench.mjs build/web [--loads N] [--seconds S]
import fs from 'node:fs';
import os from 'node:os';
import * as L from '../../tests/web/page_lib.mjs';

const args = process.argv.slice(2);
const dir = args[0];
const opt = (name, d) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : d;
};
const loads = opt('--loads', 3), seconds = opt('--seconds', 10);
if (!dir || !fs.existsSync(`${dir}/lootwave.wasm`)) {
  console.error('usage: page_bench.mjs BUILD_DIR [--loads N] [--seconds S]');
  process.exit(2);
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const server = await L.serve(dir);
const profile = L.tempProfile();
const browser = await L.launch(profile);
try {
  const first = [];
  let page;
  for (let i = 0; i < loads; i++) {
    if (page) await page.close();
    page = await L.openTab(browser);
    await page.goto(server.url);
    await L.waitForStatus(page, (s) => s.frames > 1, 60000, 'the first frame');
    first.push(await page.evaluate(() => window.lootwaveFirstFrameMs));
  }
  console.log(`PageFirstFrame/390x844@3: median ${Math.round(median(first))} ms ` +
    `(${first.map(Math.round).join(', ')} ms)`);

  const s = await L.waitForStatus(page, (x) => x.phase === 'tap' && x.buttons.tapToStart, 30000, 'start');
  const k = L.PHONE.deviceScaleFactor;
  await page.touchscreen.touchStart(s.buttons.tapToStart[0] / k, s.buttons.tapToStart[1] / k);
  await L.sleep(120);
  await page.touchscreen.touchEnd();
  await L.waitForStatus(page, (x) => x.phase === 'loot', 10000, 'loot');
  const a = await L.status(page);
  const t0 = Date.now();
  await L.sleep(seconds * 1000);
  const b = await L.status(page);
  const fps = ((b.frames - a.frames) * 1000) / (Date.now() - t0);
  console.log(`PageLootFrames/390x844@3: ${fps.toFixed(1)} fps over ${seconds} s ` +
    `(load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores)`);
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
