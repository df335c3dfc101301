// Phone-sized screenshots of the browser build (390 x 844 CSS pixels at pixel ratio 3) in
// headless Chromium: the start screen, the loot phase and combat, played by touch.
//   node tests/web/page_screenshots.mjs build/web OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import * as L from './page_lib.mjs';

const [dir, out] = process.argv.slice(2);
if (!dir || !out) {
  console.error('usage: page_screenshots.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const server = await L.serve(dir);
const profile = L.tempProfile();
const browser = await L.launch(profile);
try {
  const page = await L.openTab(browser);
  await page.goto(server.url);
  let s = await L.waitForStatus(page, (x) => x.frames > 3 && x.phase === 'tap', 30000, 'start');
  await L.sleep(2000); // the tap-to-start camera settles
  const shot = async (name) => {
    const file = path.join(out, name);
    await page.screenshot({ path: file });
    console.log(`wrote ${file}`);
  };
  await shot('web-start.png');

  s = await L.status(page);
  const k = L.PHONE.deviceScaleFactor;
  await page.touchscreen.touchStart(s.buttons.tapToStart[0] / k, s.buttons.tapToStart[1] / k);
  await L.sleep(120);
  await page.touchscreen.touchEnd();
  await L.waitForStatus(page, (x) => x.phase === 'loot', 5000, 'loot');
  // Steer toward the boxes for a while, the thumb still down for the picture.
  const x = L.PHONE.width / 2, y = L.PHONE.height * 0.8;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 8; i++) {
    await page.touchscreen.touchMove(x - i * 4, y - i * 8);
    await L.sleep(30);
  }
  await L.sleep(3000);
  await shot('web-loot.png');
  await page.touchscreen.touchEnd();

  await L.waitForStatus(page, (v) => v.phase === 'combat', 300000, 'combat');
  await L.sleep(3000);
  await shot('web-combat.png');
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
