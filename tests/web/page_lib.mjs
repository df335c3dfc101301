// Shared by the page's test and its screenshots: a static server on 127.0.0.1, the system's
// Chromium in headless mode with WebGL 2 in software (ANGLE on SwiftShader), a phone-sized
// touch viewport, and reading the page's status line.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.json': 'application/json',
};

/// Serves `dir` on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((r) => server.close(r)),
      });
    });
  });
}

export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('no Chromium found (scripts/bootstrap --web installs it)');
}

/// The system's Chromium, headless, with WebGL 2 on SwiftShader. The sandbox needs a user
/// namespace that root does not get here, so it is turned off for root only.
export function launch(userDataDir) {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--autoplay-policy=user-gesture-required',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir, args,
    defaultViewport: null, protocolTimeout: 120000,
  });
}

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

/// A new tab with the phone's viewport; collects the console for the report.
export async function openTab(browser, viewport = PHONE) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = [];
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  page.lootwaveLog = log;
  return page;
}

export function status(page) {
  return page.evaluate(() => (window.lootwaveStatus ? window.lootwaveStatus() : null));
}

/// Polls the status until `test(status)` holds; throws with the last status after `ms`.
export async function waitForStatus(page, test, ms, what) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await status(page);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${what}: not within ${ms} ms (last status ${JSON.stringify(last)})`);
}

export function tempProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'lootwave-chromium-'));
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
