// The browser build in headless Chromium at a phone's size, driven by touch as a player's
// thumb would: the first frame, tap to start, the countdown, steering, saves that survive a
// reload and a new browser on the same profile, and one tab at a time.
//   node tests/web/page_test.mjs build/web
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { decodePng, pictureStats } from './png.mjs';
import * as L from './page_lib.mjs';

const dir = process.argv[2] || new URL('../../build/web', import.meta.url).pathname;
if (!fs.existsSync(`${dir}/lootwave.wasm`)) {
  console.error(`page_test: no browser build in ${dir} (scripts/web builds it)`);
  process.exit(2);
}

// Game time follows the frames (a step is at most 0.1 s), and software GL on a loaded machine
// draws few of them: waits for the game are generous. They only bound a failure.
const SLOW = 60000;

// CSS pixels of a button's centre from the status (drawable pixels).
const at = (s, name) => [s.buttons[name][0] / L.PHONE.deviceScaleFactor,
  s.buttons[name][1] / L.PHONE.deviceScaleFactor];

async function press(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await L.sleep(120);
  await page.touchscreen.touchEnd();
}

async function key(page, name) {
  await page.keyboard.down(name);
  await L.sleep(150);
  await page.keyboard.up(name);
}

// Every change of the data folder has been written to the browser's storage.
function saved(page) {
  return page.evaluate(() => {
    const s = window.Module && Module.lootwaveStorage;
    return !!s && s.loaded && !s.pending && !s.error;
  });
}

async function waitSaved(page) {
  const end = Date.now() + SLOW;
  while (!(await saved(page))) {
    if (Date.now() > end) throw new Error('the data folder was not written back');
    await L.sleep(100);
  }
}

async function open(browser, url) {
  const page = await L.openTab(browser);
  await page.goto(url);
  await L.waitForStatus(page, (s) => s.frames > 3 && s.phase === 'tap', SLOW, 'the start screen');
  return page;
}

test('the browser build in headless Chromium', { timeout: 900000 }, async (t) => {
  const server = await L.serve(dir);
  const profile = L.tempProfile();
  const url = `${server.url}?dev`;
  let browser = await L.launch(profile);
  let page;
  t.after(async () => {
    if (browser) await browser.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });

  await t.test('the first frame draws a picture', async () => {
    page = await open(browser, url);
    const first = await page.evaluate(() => window.lootwaveFirstFrameMs);
    assert.ok(first > 0, 'the page reported its first frame');
    t.diagnostic(`first frame ${Math.round(first)} ms after the page started loading`);
    const s = await L.status(page);
    assert.equal(s.width, L.PHONE.width * L.PHONE.deviceScaleFactor, 'canvas at the pixel ratio');
    assert.equal(s.height, L.PHONE.height * L.PHONE.deviceScaleFactor);
    const stats = pictureStats(decodePng(await page.screenshot()));
    assert.ok(stats.colours > 50 && stats.topShare < 0.6,
      `a picture, not a blank screen (${JSON.stringify(stats)})`);
  });

  await t.test('a touch on tap-to-start begins the loot phase and its countdown runs', async () => {
    const s = await L.status(page);
    assert.ok(s.buttons.tapToStart, 'tap-to-start is shown');
    await press(page, ...at(s, 'tapToStart'));
    const a = await L.waitForStatus(page, (x) => x.phase === 'loot' && x.countdown !== null,
      5000, 'the loot phase');
    await L.waitForStatus(page, (x) => x.phase === 'loot' && x.countdown < a.countdown - 0.5,
      SLOW, `the countdown moving on from ${a.countdown}`);
  });

  await t.test('a drag steers the character', async () => {
    const before = (await L.status(page)).character;
    const x = L.PHONE.width / 2, y = L.PHONE.height * 0.8;
    await page.touchscreen.touchStart(x, y);
    for (let i = 1; i <= 8; i++) {
      await page.touchscreen.touchMove(x, y - i * 10);
      await L.sleep(30);
    }
    const walked = (s) => Math.hypot(s.character[0] - before[0], s.character[1] - before[1]);
    const during = await L.waitForStatus(page, (s) => s.character && walked(s) > 1, SLOW,
      'the character walking');
    await page.touchscreen.touchEnd();
    // Screen up is world -x on the play camera.
    assert.ok(during.character[0] < before[0], 'up the screen');
  });

  let kept;
  await t.test('a finished level and the coins survive a reload and a new browser', async () => {
    await key(page, 'Space'); // +100 coins
    await L.waitForStatus(page, (s) => s.coins >= 100, 5000, 'the coins');
    await key(page, 'KeyC'); // complete the level
    // The result panel (and the box-unlock panel before it, when a set unlocks) lead on.
    // One press per shown panel: the next waits for frames drawn after it, so a slow frame
    // cannot carry a second press onto the next level's tap-to-start.
    const end = Date.now() + 3 * SLOW;
    let pressedAt = -1;
    for (;;) {
      const s = await L.status(page);
      if (s.level === 2 && s.phase === 'tap') break;
      if (Date.now() > end) throw new Error(`level 2 not reached: ${JSON.stringify(s)}`);
      const next = s.buttons.unlockClose ? 'unlockClose' : s.buttons.continue ? 'continue' : null;
      if (next && s.frames > pressedAt + 10) {
        await press(page, ...at(s, next));
        pressedAt = (await L.status(page)).frames;
      }
      await L.sleep(300);
    }
    await waitSaved(page);
    kept = await L.status(page);
    assert.ok(kept.coins >= 100);

    await page.reload();
    await L.waitForStatus(page, (s) => s.frames > 3 && s.phase === 'tap', SLOW, 'the reload');
    const reloaded = await L.status(page);
    assert.deepEqual([reloaded.level, reloaded.coins], [kept.level, kept.coins], 'after a reload');

    await browser.close();
    browser = await L.launch(profile);
    page = await open(browser, url);
    const relaunched = await L.status(page);
    assert.deepEqual([relaunched.level, relaunched.coins], [kept.level, kept.coins],
      'in a new browser on the same profile');
  });

  await t.test('a second tab waits until the first one is closed', async () => {
    const second = await L.openTab(browser);
    await second.goto(url);
    await L.sleep(1500);
    const notice = await second.evaluate(() => {
      const n = document.getElementById('notice');
      return n.hidden ? '' : n.textContent;
    });
    assert.match(notice, /in use by LootWave in another tab/);
    assert.equal(await L.status(second), null, 'the second tab has not started the game');
    await page.close();
    await L.waitForStatus(second, (s) => s.frames > 3 && s.phase === 'tap', SLOW,
      'the second tab taking over');
    const s = await L.status(second);
    assert.deepEqual([s.level, s.coins], [kept.level, kept.coins], 'on the same saves');
  });

  await t.test('a landscape screen letterboxes the game at 9:16', async () => {
    const tab = (await browser.pages()).find((p) => p.url().startsWith(server.url));
    await tab.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    const s = await L.waitForStatus(tab, (x) => x.height === 720, 10000, 'the canvas resized');
    assert.equal(s.width, Math.round((720 * 9) / 16));
    const box = await tab.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left, r.width];
    });
    assert.ok(Math.abs(box[0] - (1280 - box[1]) / 2) <= 1, `centred (${box})`);
  });
});
