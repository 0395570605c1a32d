// The web version in headless Chromium on a phone's screen (390 x 844, touch, pixel ratio 3,
// a notch and a home bar): a first start through the splash, loading and opening to the
// tutorial's first window by taps on a canvas clear of the notch, that screen held against the
// headless runner's shot of the same state, the run's recording replayed headless with every
// digest, the app's manifest and icons, a save imported and exported through the page, the
// screen kept on while the shop floor plays and let go in the background, a hidden page
// writing the save into IndexedDB, a reload keeping it, a page that neither scrolls nor
// zooms, every file kept by the service worker and a start with the network cut, a new
// version of the package taken up at the next start and not before, the canvas following a
// turn of the phone, a full store showing the save notice, the back key (Escape, the
// browser's Back button) on the shop floor, an English browser offered the app in English and
// able to install it, and no page error on the way.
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
const sourceDir = process.env.BEEFBOWL_SOURCE_DIR || process.cwd();
const compareShots = path.join(sourceDir, 'scripts', 'compare-shots');
const stampWorker = path.join(sourceDir, 'web', 'stamp-worker.py');
const site = path.resolve(siteArg);
fs.mkdirSync(out, { recursive: true });

const DESIGN = { w: 640, h: 1136 };
const VIEWPORT = { width: 390, height: 844 };
// A phone with a notch above and a home bar below (CSS pixels).
const SAFE_AREA = { top: 47, bottom: 34, left: 0, right: 0 };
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

// The site on 127.0.0.1, as any static server would serve it. `network.root` is the package
// served (a new version replaces it); with `network.down` every request fails as with no
// network, and `network.asked` lists what was asked for.
const network = { root: site, down: false, asked: [] };
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  network.asked.push(name);
  if (network.down) {
    req.socket.destroy();
    return;
  }
  const root = network.root;
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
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
// The screen's wake lock, watched: how many the page holds now and has asked for.
await context.addInitScript(() => {
  window.beefbowlWake = { held: 0, asked: 0 };
  if (!navigator.wakeLock) return;
  const request = navigator.wakeLock.request.bind(navigator.wakeLock);
  navigator.wakeLock.request = async (type) => {
    const lock = await request(type);
    window.beefbowlWake.asked++;
    window.beefbowlWake.held++;
    lock.addEventListener('release', () => { window.beefbowlWake.held--; });
    return lock;
  };
});
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: SAFE_AREA });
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
async function canvasBox() {
  return page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}
// A design point (y up) on the page, through the letterbox inside the canvas.
function onPage([x, y], box) {
  const scale = Math.min(box.width / DESIGN.w, box.height / DESIGN.h);
  return [box.left + (box.width - DESIGN.w * scale) / 2 + x * scale, box.top + (box.height - DESIGN.h * scale) / 2 + (DESIGN.h - y) * scale];
}
async function tap(point) {
  const [x, y] = onPage(point, await canvasBox());
  await page.touchscreen.tap(x, y);
}
const wake = () => page.evaluate(() => window.beefbowlWake);
// The caches of the page's origin, each with the files it holds.
async function cachedFiles() {
  return page.evaluate(async () => {
    const kept = {};
    for (const name of await caches.keys())
      kept[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.replace(/^\//, '')).sort();
    return kept;
  });
}
const workerVersion = (dir) => /const VERSION = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, 'beefbowl-worker.js'), 'utf8'))[1];
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
// The manifest the page links and what the browser makes of it; each icon as served, with the
// size its PNG header gives.
async function manifestOf(p, session) {
  const { url, errors, data } = await session.send('Page.getAppManifest', {});
  const manifest = data ? JSON.parse(data) : {};
  const icons = await p.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const bytes = new Uint8Array(await (await fetch(icon.src)).arrayBuffer());
    const word = (i) => ((bytes[i] << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) | bytes[i + 3]) >>> 0;
    const png = bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47;
    if (!png) return { ...icon, actual: 'not a PNG' };
    // A launcher's mask keeps the central circle of 80 %: outside it only the backdrop, the
    // splash's sunburst (cream, and cream under a sixth of orange), may show.
    let outside = 0;
    if (icon.purpose === 'maskable') {
      const image = new Image();
      image.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      await image.decode();
      const n = image.naturalWidth, canvas = document.createElement('canvas');
      canvas.width = canvas.height = n;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const px = g.getImageData(0, 0, n, n).data;
      const cream = [255, 246, 226], ray = [253.1, 228.9, 196.6];
      for (let y = 0; y < n; ++y) {
        for (let x = 0; x < n; ++x) {
          if (Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) <= 0.4 * n) continue;
          const k = (y * n + x) * 4;
          // The distance from the line between the two colours, in channel steps.
          const t = Math.max(0, Math.min(1, (cream[2] - px[k + 2]) / (cream[2] - ray[2])));
          const far = [0, 1, 2].some((c) => Math.abs(px[k + c] - (cream[c] + (ray[c] - cream[c]) * t)) > 8) || px[k + 3] < 255;
          if (far) outside++;
        }
      }
    }
    return { ...icon, actual: `${word(16)}x${word(20)}`, outside };
  })), manifest.icons || []);
  return { url, errors, manifest, icons };
}
// Every field a browser needs to offer installing, each icon the size it says.
function manifestProblems({ errors, manifest, icons }) {
  const problems = errors.map((e) => e.message);
  for (const field of ['name', 'short_name', 'start_url', 'background_color', 'theme_color'])
    if (!manifest[field]) problems.push(`no ${field}`);
  if (!['standalone', 'fullscreen'].includes(manifest.display)) problems.push(`display ${manifest.display}`);
  if (manifest.orientation !== 'portrait') problems.push(`orientation ${manifest.orientation}`);
  for (const icon of icons) {
    if (icon.actual !== icon.sizes) problems.push(`${icon.src} is ${icon.actual}, not ${icon.sizes}`);
    if (icon.outside) problems.push(`${icon.src}: ${icon.outside} pixels of the picture outside the circle every mask keeps`);
  }
  const has = (size, purpose) => icons.some((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes(purpose));
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']])
    if (!has(size, purpose)) problems.push(`no ${purpose} icon of ${size}`);
  return problems;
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
  const box = await canvasBox();
  check(box.top === SAFE_AREA.top && box.height === VIEWPORT.height - SAFE_AREA.top - SAFE_AREA.bottom && box.width === VIEWPORT.width,
    `the canvas keeps clear of the notch and the home bar (${JSON.stringify(box)})`);
  await waitFor(hasType('Opening'), 'the opening', 30);
  check((await wake()).held === 0, 'the screen may turn off during the opening');

  // The manifest: everything a browser needs to offer installing, named in the page's language.
  const zh = await manifestOf(page, cdp);
  const zhProblems = manifestProblems(zh);
  check(zhProblems.length === 0 && zh.url.endsWith('/beefbowl-zh.webmanifest') && zh.manifest.name === '牛肉饭的日子',
    `the page links a valid manifest (${zh.manifest.name}, ${zh.manifest.display}, icons ${zh.icons.map((i) => `${i.actual} ${i.purpose}`).join(', ')})` +
    zhProblems.map((p) => '\n  ' + p).join(''));
  // Page by page until the opening's scenario plays. A phone's browser holds the sound back
  // until the player first touches the page (this one, driven, lets it play: it is held back
  // here by hand); that touch lets it play.
  const soundState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'no sound'));
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, null, { timeout: 10000 });
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  const soundBefore = await soundState();
  for (let i = 0; i < 3 * OPENING_PAGES && !hasType('Claim')(await tree()); ++i) {
    await tap(OPENING_TAP);
    await sleep(1000);
  }
  const soundAfter = await soundState();
  check(soundBefore === 'suspended' && soundAfter === 'running',
    `the sound waits for the first touch and plays from it (${soundBefore}, then ${soundAfter})`);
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
  check((await wake()).held === 1, `the screen stays on while the shop floor plays (${JSON.stringify(await wake())})`);
  await setHidden(true);
  let after = null;
  for (let i = 0; i < 50 && !(after && before && after.time > before.time); ++i) {
    await sleep(100);
    after = await storedSave();
  }
  check(after && before && after.time > before.time, 'a hidden page writes the save into IndexedDB');
  const hiddenWake = await wake();
  await setHidden(false);
  await sleep(500);
  const shownWake = await wake();
  check(hiddenWake.held === 0 && shownWake.held === 1 && shownWake.asked === hiddenWake.asked + 1,
    `the wake lock goes with the page into the background and is asked for again on its return (${JSON.stringify(hiddenWake)}, then ${JSON.stringify(shownWake)})`);
  const money = moneyText(await tree());

  // A reload keeps it.
  await page.reload();
  await firstFrame();
  shop = await waitFor(onShopFloor, 'the shop floor after the reload', 40);
  check(!hasType('Opening')(shop) && moneyText(shop) === money, `a reload keeps the progress (${moneyText(shop)}, was ${money})`);

  // A game, not a document: the page neither scrolls nor zooms, and nothing on it is selected.
  await page.evaluate(() => { window.beefbowlSameGame = true; });
  await cdp.send('Input.synthesizePinchGesture', { x: VIEWPORT.width / 2, y: VIEWPORT.height - 10, scaleFactor: 2.5, gestureSourceType: 'touch' });
  await cdp.send('Input.synthesizeScrollGesture', { x: VIEWPORT.width / 2, y: VIEWPORT.height - 20, yDistance: 400, gestureSourceType: 'touch' });
  const manners = await page.evaluate(() => {
    window.scrollTo(0, 400);
    const style = (e) => getComputedStyle(e);
    const els = [document.documentElement, document.body, Module.canvas];
    return {
      scale: visualViewport.scale, scrolled: document.scrollingElement.scrollTop, reloaded: window.beefbowlSameGame !== true,
      touch: els.map((e) => style(e).touchAction), select: els.map((e) => style(e).userSelect),
      overscroll: [document.documentElement, document.body].map((e) => style(e).overscrollBehaviorY),
    };
  });
  check(manners.scale === 1 && manners.scrolled === 0 && !manners.reloaded && manners.touch.every((t) => t === 'none') &&
    manners.select.every((t) => t === 'none') && manners.overscroll.every((t) => t === 'none'),
    `the page neither zooms, scrolls, pulls to refresh nor selects (${JSON.stringify(manners)})`);

  // The service worker holds every file of the package under the package's version.
  const version = workerVersion(site);
  const packageFiles = fs.readdirSync(site).filter((n) => n !== 'beefbowl-worker.js').sort();
  const controlled = await page.evaluate(async () => (await navigator.serviceWorker.ready).active && !!navigator.serviceWorker.controller);
  let kept = await cachedFiles();
  check(controlled && same(Object.keys(kept), [`beefbowl-${version}`]) && same(kept[`beefbowl-${version}`], packageFiles),
    `the service worker keeps the package's ${packageFiles.length} files as version ${version} (${JSON.stringify(Object.keys(kept))})`);

  // With the network cut, the page starts from the kept files, the save still there.
  network.down = true;
  network.asked = [];
  await context.setOffline(true);
  const offlineAt = Date.now();
  await page.reload();
  await firstFrame();
  const fromCache = Date.now() - offlineAt;
  shop = await waitFor(onShopFloor, 'the shop floor without a network', 40);
  const fetched = network.asked.filter((n) => n !== 'beefbowl-worker.js');
  check(!hasType('Opening')(shop) && moneyText(shop) === money && fetched.length === 0,
    `with the network cut the game starts from the kept files, first frame ${fromCache} ms after the reload, the save kept (${moneyText(shop)}; asked the network for ${JSON.stringify(fetched)})`);
  await context.setOffline(false);
  network.down = false;

  // A new package (one file changed) is a new version: it installs beside the running game and
  // waits; the game plays on with the old files until its next start.
  const v2 = path.join(out, 'site-v2');
  fs.rmSync(v2, { recursive: true, force: true });
  fs.cpSync(site, v2, { recursive: true });
  fs.appendFileSync(path.join(v2, 'beefbowl-page.js'), '\nwindow.beefbowlPageVersion = 2;\n');
  const stamped = spawnSync('python3', [stampWorker, v2], { encoding: 'utf8' });
  const version2 = stamped.stdout.trim();
  check(stamped.status === 0 && version2 === workerVersion(v2) && version2 !== version,
    `a package with a changed file is a new version (${version}, then ${version2}) ${stamped.stderr}`);
  network.root = v2;
  await page.evaluate(() => { window.beefbowlSameGame = true; });
  // What the browser does at every start and once a day: look for a new worker.
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  let waiting = false;
  for (let i = 0; i < 150 && !waiting; ++i) {
    await sleep(200);
    waiting = await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting);
  }
  await sleep(2000);
  const playing = await page.evaluate(async () => ({
    sameGame: window.beefbowlSameGame === true, newPage: window.beefbowlPageVersion === 2,
    served: /beefbowlPageVersion/.test(await (await fetch('beefbowl-page.js')).text()),
  }));
  kept = await cachedFiles();
  shop = await tree();
  check(waiting && playing.sameGame && !playing.newPage && !playing.served && onShopFloor(shop) &&
    same(Object.keys(kept).sort(), [`beefbowl-${version}`, `beefbowl-${version2}`].sort()),
    `the new version installs and waits while the game plays on with the old files (${JSON.stringify(playing)}, ${JSON.stringify(Object.keys(kept))})`);

  // The next start: the new version takes over before the game starts, and the old files go.
  const updateAt = Date.now();
  await page.reload();
  let newPage = false;
  // A busy machine has been seen to take its time to start the waiting worker.
  for (let i = 0; i < 1200 && !newPage; ++i) {
    await sleep(50);
    newPage = await page.evaluate(() => window.beefbowlPageVersion === 2).catch(() => false);
  }
  await firstFrame();
  const updatedStart = Date.now() - updateAt;
  shop = await waitFor(onShopFloor, 'the shop floor of the new version', 40);
  kept = await cachedFiles();
  check(newPage && same(Object.keys(kept), [`beefbowl-${version2}`]) && moneyText(shop) === money,
    `at the next start the new version plays (first frame ${updatedStart} ms after the reload, its own reload included), the old cache is gone, the save kept (${moneyText(shop)}, ${JSON.stringify(Object.keys(kept))})`);

  // The turn below is of a phone without a notch.
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });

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

  // A second tab on the same store waits, saying so, while the first holds the game (ended,
  // but open), and starts once the first is closed.
  const second = await context.newPage();
  second.on('pageerror', (e) => pageErrors.push(String(e)));
  await second.goto(base);
  await second.waitForFunction(() => document.getElementById('message').style.display === 'block', null, { timeout: 10000 });
  await sleep(1000);
  const waited = await second.evaluate(() => ({
    text: document.getElementById('message').textContent, started: window.Module.beefbowlFirstFrameMs !== undefined }));
  await page.close();
  await second.waitForFunction(() => window.Module.beefbowlFirstFrameMs !== undefined, null, { timeout: 30000 });
  check(!waited.started && /另一个标签页/.test(waited.text),
    `a second tab waits while the first holds the game ("${waited.text}"), and starts once that is closed`);
  await second.close();
} catch (e) {
  check(false, String(e && e.stack || e));
  await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
}

// An English browser gets the game in English, and the app to install named in English. A
// browser profile of its own (not the private one of a new context, where Chromium offers no
// installing) tells whether the browser would offer it.
const profile = fs.mkdtempSync(path.join(out, 'profile-'));
try {
  const englishContext = await chromium.launchPersistentContext(profile, { executablePath, headless: true, args, ...phone, locale: 'en-US' });
  const english = englishContext.pages()[0] || await englishContext.newPage();
  english.on('pageerror', (e) => pageErrors.push(String(e)));
  await english.goto(base);
  await english.waitForFunction(() => window.Module && Module.beefbowlHost, null, { timeout: 30000 });
  const language = await english.evaluate(() => Module.ccall('beefbowl_language', 'string', [], []));
  check(language === 'en', `an English browser plays in English (${language})`);
  const session = await englishContext.newCDPSession(english);
  const en = await manifestOf(english, session);
  const enProblems = manifestProblems(en);
  const title = await english.title();
  check(enProblems.length === 0 && en.url.endsWith('/beefbowl-en.webmanifest') && en.manifest.name === 'Beef Bowl Days' && title === 'Beef Bowl Days',
    `an English browser is offered "${en.manifest.name}" ("${en.manifest.short_name}"), the page titled "${title}"` + enProblems.map((p) => '\n  ' + p).join(''));
  await english.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors', {});
  check(installabilityErrors.length === 0, `the browser would offer installing the app (${JSON.stringify(installabilityErrors)})`);
  await englishContext.close();
} catch (e) {
  check(false, String(e && e.stack || e));
}
fs.rmSync(profile, { recursive: true, force: true });

const aborted = log.filter((l) => /Aborted|RuntimeError|exception thrown/i.test(l));
check(pageErrors.length === 0 && aborted.length === 0, `no page error${pageErrors.concat(aborted).map((e) => '\n  ' + e).join('')}`);
fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
await browser.close();
server.close();
console.log(failures ? `browser test: ${failures} failed (see ${out})` : 'browser test: all passed');
process.exit(failures ? 1 : 0);
