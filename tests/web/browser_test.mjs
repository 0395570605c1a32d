// The web version in headless Chromium on a phone's screen (390 x 844, touch, pixel ratio 3):
// a first start through the splash, loading and opening to the tutorial's first window by
// taps, that screen held against the headless runner's shot of the same state, the run's
// recording replayed headless with every digest, a save imported and exported through the
// page, a hidden page writing the save into IndexedDB, a reload keeping it, the canvas
// following a turn of the phone, a full store showing the save notice, the back key (Escape, the browser's Back button) on the shop
// floor, and no page error on the way.
//
// node browser_test.mjs SITE_DIR BEEFBOWL_BINARY OUTPUT_DIR
// SITE_DIR is what `scripts/web --package` writes; BEEFBOWL_BINARY the desktop build's game
// (its headless runner); OUTPUT_DIR receives the shots, the recording and the log.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [siteArg, beefbowl, out] = process.argv.slice(2);
if (!siteArg || !beefbowl || !out) {
  console.error('usage: node browser_test.mjs SITE_DIR BEEFBOWL_BINARY OUTPUT_DIR');
  process.exit(2);
}
const compareShots = path.join(process.env.BEEFBOWL_SOURCE_DIR || process.cwd(), 'scripts', 'compare-shots');
const site = path.resolve(siteArg);
fs.mkdirSync(out, { recursive: true });

const DESIGN = { w: 640, h: 1136 };
const VIEWPORT = { width: 390, height: 844 };
// A finished tutorial with money of its own: the save the page imports.
const SAVE = '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>' +
  '<key>_tutorialState</key><integer>48</integer><key>_startNum</key><integer>3</integer>' +
  '<key>_coinNum</key><string>1234567</string>' +
  '<key>_areaNums</key><array><integer>5</integer><integer>2</integer><integer>1</integer></array></dict></plist>\n';
// The taps of the first start, in design points (y up), and how long after each the next
// comes: the opening's pages, the skip of its scenario, the close of the gift window.
const OPENING_TAP = [320, 568];
const SKIP_SCENARIO = [140, 669];
const CLOSE_GIFT = [533, 731];
const OPENING_PAGES = 11;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// The site on 127.0.0.1, as any static server would serve it.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// The system's Chromium, found on PATH; nothing is downloaded.
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath, headless: true, args });
// A Chinese browser: the game plays the texts the headless runner's shots hold.
const phone = { viewport: VIEWPORT, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const context = await browser.newContext({ ...phone, locale: 'zh-CN' });
const page = await context.newPage();
const pageErrors = [];
const log = [];
page.on('pageerror', (e) => pageErrors.push(String(e)));
page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
page.on('crash', () => pageErrors.push('the page crashed'));

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

async function tree() {
  return page.evaluate(() => {
    if (!window.Module || !Module.beefbowlHost) return null;
    const file = Module.ccall('beefbowl_tree', 'string', ['number'], [Module.beefbowlHost]);
    return JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
  });
}
function nodes(root, pred, found = []) {
  if (!root) return found;
  if (pred(root)) found.push(root);
  for (const c of root.children || []) nodes(c, pred, found);
  return found;
}
const hasType = (t) => (root) => nodes(root, (n) => n.type === t).length > 0;
const hasPicture = (name) => (root) => nodes(root, (n) => n.picture === name).length > 0;
const hasText = (re) => (root) => nodes(root, (n) => typeof n.text === 'string' && re.test(n.text)).length > 0;
async function waitFor(pred, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let t = null;
  while (Date.now() < end) {
    t = await tree().catch(() => null);
    if (t && pred(t)) return t;
    await sleep(200);
  }
  const texts = nodes(t, (n) => n.text).map((n) => n.text);
  throw new Error(`timed out waiting for ${what}; the screen shows ${JSON.stringify(texts)}`);
}
function moneyText(root) {
  const labels = nodes(root, (n) => typeof n.text === 'string' && /^[0-9,]+日元$/.test(n.text));
  labels.sort((a, b) => b.world[1] - a.world[1]);  // the topmost: the shop's money
  return labels.length ? labels[0].text : '';
}
// A design point (y up) on the page, through the letterbox.
function onPage([x, y]) {
  const scale = Math.min(VIEWPORT.width / DESIGN.w, VIEWPORT.height / DESIGN.h);
  return [(VIEWPORT.width - DESIGN.w * scale) / 2 + x * scale, (VIEWPORT.height - DESIGN.h * scale) / 2 + (DESIGN.h - y) * scale];
}
async function tap(point) {
  const [x, y] = onPage(point);
  await page.touchscreen.tap(x, y);
}
async function firstFrame() {
  await page.waitForFunction(() => window.Module && Module.beefbowlFirstFrameMs !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => Module.beefbowlFirstFrameMs);
}
// The design area of the game's canvas at 640 x 1136 as a PNG, each point the average of the
// canvas pixels it covers. With `reference` (a PNG of the design area) that picture is first
// drawn onto a canvas like the game's, at the game's scale without smoothing, then brought
// back the same way: both pictures then went through the same scaling, and what is left
// between them is what the game drew differently.
async function designShot(file, reference) {
  const png = reference ? fs.readFileSync(reference).toString('base64') : null;
  const data = await page.evaluate(async ([w, h, png]) => {
    let c = Module.canvas;
    const scale = Math.min(c.width / w, c.height / h);
    const ox = Math.round((c.width - w * scale) / 2), oy = Math.round((c.height - h * scale) / 2);
    if (png) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const like = document.createElement('canvas');
      like.width = c.width;
      like.height = c.height;
      const lg = like.getContext('2d');
      lg.imageSmoothingEnabled = false;
      lg.drawImage(img, ox, oy, w * scale, h * scale);
      c = like;
    }
    const src = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    // Along one axis: for each of n points, the canvas pixels it covers and how much of each.
    const cover = (n, offset) => {
      const spans = [];
      for (let i = 0; i < n; ++i) {
        const from = offset + i * scale, to = from + scale, parts = [];
        for (let p = Math.floor(from); p < Math.ceil(to); ++p) parts.push([p, Math.min(to, p + 1) - Math.max(from, p)]);
        spans.push(parts);
      }
      return spans;
    };
    const xs = cover(w, ox), ys = cover(h, oy);
    const shot = document.createElement('canvas');
    shot.width = w;
    shot.height = h;
    const g = shot.getContext('2d');
    const out = g.createImageData(w, h);
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        let r = 0, gr = 0, b = 0, sum = 0;
        for (const [py, wy] of ys[y]) {
          for (const [px, wx] of xs[x]) {
            const k = (py * c.width + px) * 4, wgt = wx * wy;
            r += src[k] * wgt; gr += src[k + 1] * wgt; b += src[k + 2] * wgt; sum += wgt;
          }
        }
        const o = (y * w + x) * 4;
        out.data[o] = r / sum; out.data[o + 1] = gr / sum; out.data[o + 2] = b / sum; out.data[o + 3] = 255;
      }
    }
    g.putImageData(out, 0, 0);
    return shot.toDataURL('image/png');
  }, [DESIGN.w, DESIGN.h, png]);
  fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
}
// The store's copy of the save: its time and text, or null.
async function storedSave() {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/data.plist');
      get.onsuccess = () => {
        const e = get.result;
        db.close();
        resolve(e ? { time: e.timestamp.getTime(), text: new TextDecoder().decode(e.contents) } : null);
      };
      get.onerror = () => { db.close(); resolve(null); };
    };
  }));
}
async function setHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

try {
  // A first start, recorded.
  await page.goto(`${base}?record&seed=1`);
  const first = await firstFrame();
  check(first < 3000, `first frame ${Math.round(first)} ms after opening the page (at most 3000)`);
  await waitFor(hasType('Opening'), 'the opening', 30);
  // Page by page until the opening's scenario plays.
  for (let i = 0; i < 3 * OPENING_PAGES && !hasType('Claim')(await tree()); ++i) {
    await tap(OPENING_TAP);
    await sleep(1000);
  }
  await waitFor(hasType('Claim'), "the opening's scenario");
  // The skip button answers once the scenario's first balloon is up.
  for (let i = 0; i < 8 && !hasText(/经营资金/)(await tree()); ++i) {
    await sleep(1500);
    await tap(SKIP_SCENARIO);
  }
  await waitFor(hasText(/经营资金/), 'the gift of the starting money');
  await sleep(1000);
  await tap(CLOSE_GIFT);
  await waitFor(hasPicture('tutorial/tutorial_w_00.png'), "the tutorial's first window");
  check(true, "taps lead through splash, loading and opening to the tutorial's first window");
  await sleep(3000);

  // The same state from the headless runner: its shot against the browser's.
  const browserShot = path.join(out, 'browser-tutorial.png');
  const headlessShot = path.join(out, 'headless-tutorial.png');
  await designShot(browserShot);
  await page.screenshot({ path: path.join(out, 'browser-page.png') });
  const script = ['wait 7'];
  for (let i = 0; i < OPENING_PAGES; ++i) script.push(`tap ${OPENING_TAP.join(' ')}`, 'wait 1');
  script.push('wait 3', `tap ${SKIP_SCENARIO.join(' ')}`, 'wait 3', `tap ${CLOSE_GIFT.join(' ')}`, 'wait 3', `shot ${headlessShot}`, 'quit');
  const runner = spawnSync(beefbowl, ['--headless', '--script', '-'], { input: script.join('\n') + '\n', encoding: 'utf8', env: { ...process.env, TZ: 'Asia/Tokyo' } });
  check(runner.status === 0, `the headless runner draws the same state (status ${runner.status}) ${runner.stderr || ''}`);
  // The browser build's own drawing of the state at the design size, as the shot tests take it.
  const webShot = path.join(out, 'web-tutorial.png');
  const shotBytes = await page.evaluate(() => {
    const file = '/tmp/beefbowl-shot.png';
    return Module.ccall('beefbowl_shot', 'number', ['number', 'string'], [Module.beefbowlHost, file]) ? Array.from(FS.readFile(file)) : null;
  });
  check(shotBytes !== null, 'the browser build draws the state at the design size');
  if (shotBytes) fs.writeFileSync(webShot, Buffer.from(shotBytes));
  const compared = spawnSync('python3', [compareShots, headlessShot, webShot], { encoding: 'utf8' });
  check(compared.status === 0, `the browser build's picture matches the headless shot: ${compared.stdout.trim()}`);
  // What the page shows: the canvas brought back to the design size, within the same tolerance.
  const onCanvas = spawnSync('python3', [compareShots, headlessShot, browserShot], { encoding: 'utf8' });
  check(onCanvas.status === 0, `the page's canvas matches the headless shot: ${onCanvas.stdout.trim()}`);

  // The recording of this run replays headless on the desktop build, every digest matching.
  const recording = path.join(out, 'browser-run.rec');
  const bytes = await page.evaluate(() => {
    Module.ccall('beefbowl_finish_recording', null, ['number'], [Module.beefbowlHost]);
    return Array.from(FS.readFile('/tmp/beefbowl-run.rec'));
  });
  fs.writeFileSync(recording, Buffer.from(bytes));
  const replay = spawnSync(beefbowl, ['--headless', '--replay', recording], { encoding: 'utf8', env: { ...process.env, TZ: 'Asia/Tokyo' } });
  check(replay.status === 0, `the browser's recording replays headless with every digest (status ${replay.status}) ${(replay.stdout + replay.stderr).trim()}`);

  // A save brought in through the page: the page loads again and plays from it.
  const imported = path.join(out, 'import.plist');
  fs.writeFileSync(imported, SAVE);
  const reloaded = page.waitForEvent('load', { timeout: 30000 });
  await page.setInputFiles('#import-file', imported);
  await reloaded;
  await firstFrame();
  const onShopFloor = (root) => hasType('UI')(root) && moneyText(root) !== '';
  let shop = await waitFor(onShopFloor, 'the shop floor after the import', 40);
  check(!hasType('Opening')(shop), 'the imported save starts on the shop floor');
  check(moneyText(shop) === '1,234,567日元', `the imported money is shown (${moneyText(shop)})`);

  // A hidden page writes the save into the store.
  const before = await storedSave();
  check(before && /<integer>48<\/integer>/.test(before.text), 'the store holds the imported save');
  await sleep(1100);
  await setHidden(true);
  let after = null;
  for (let i = 0; i < 50 && !(after && before && after.time > before.time); ++i) {
    await sleep(100);
    after = await storedSave();
  }
  check(after && before && after.time > before.time, 'a hidden page writes the save into IndexedDB');
  await setHidden(false);
  await sleep(500);
  const money = moneyText(await tree());

  // A reload keeps it.
  await page.reload();
  await firstFrame();
  shop = await waitFor(onShopFloor, 'the shop floor after the reload', 40);
  check(!hasType('Opening')(shop) && moneyText(shop) === money, `a reload keeps the progress (${moneyText(shop)}, was ${money})`);

  // Turned to landscape and back: the canvas follows with the device's pixels.
  const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  await page.setViewportSize({ width: VIEWPORT.height, height: VIEWPORT.width });
  await sleep(500);
  const turned = await canvasSize();
  await page.setViewportSize(VIEWPORT);
  await sleep(500);
  const back = await canvasSize();
  check(turned[0] === 3 * VIEWPORT.height && turned[1] === 3 * VIEWPORT.width && back[0] === 3 * VIEWPORT.width,
    `the canvas follows a turn of the phone (${turned.join(' x ')}, then ${back.join(' x ')})`);

  // The page's export: a download of the save as the game would load it.
  await page.click('#menu-button');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  const exported = fs.readFileSync(await download.path(), 'utf8');
  check(download.suggestedFilename() === 'data.plist' && /<string>1234567<\/string>/.test(exported),
    `the page exports the save (${download.suggestedFilename()}, ${exported.length} bytes)`);

  // A store that refuses the save (its quota full): the save notice, and play goes on.
  await page.evaluate(() => {
    window.beefbowlPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('the quota is full', 'QuotaExceededError');
        if (request.onerror) request.onerror.call(request, { preventDefault() {} });
      });
      return request;
    };
  });
  await setHidden(true);
  await setHidden(false);
  await waitFor(hasType('SaveNotice'), 'the save notice', 10);
  check(true, 'a store that refuses the save shows the save notice');
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.beefbowlPut; });

  // The back key on the shop floor: the quit dialog; pressed again (the browser's Back
  // button), the game ends.
  await sleep(1000);
  await page.keyboard.press('Escape');
  await waitFor(hasType('AndroidEnd'), 'the quit dialog', 10);
  check(true, 'Escape on the shop floor opens the quit dialog');
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => document.getElementById('message').style.display === 'block', null, { timeout: 10000 });
  check(true, "the browser's Back button on the quit dialog ends the game");
} catch (e) {
  check(false, String(e && e.stack || e));
  await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
}

// An English browser gets the game in English.
try {
  const english = await (await browser.newContext({ ...phone, locale: 'en-US' })).newPage();
  english.on('pageerror', (e) => pageErrors.push(String(e)));
  await english.goto(base);
  await english.waitForFunction(() => window.Module && Module.beefbowlHost, null, { timeout: 30000 });
  const language = await english.evaluate(() => Module.ccall('beefbowl_language', 'string', [], []));
  check(language === 'en', `an English browser plays in English (${language})`);
  await english.context().close();
} catch (e) {
  check(false, String(e && e.stack || e));
}

const aborted = log.filter((l) => /Aborted|RuntimeError|exception thrown/i.test(l));
check(pageErrors.length === 0 && aborted.length === 0, `no page error${pageErrors.concat(aborted).map((e) => '\n  ' + e).join('')}`);
fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
await browser.close();
server.close();
console.log(failures ? `browser test: ${failures} failed (see ${out})` : 'browser test: all passed');
process.exit(failures ? 1 : 0);
