// Plays the browser build in headless Chromium over the DevTools protocol and checks it:
//   node scripts/web/drive.js BUILD_DIR
// Serves BUILD_DIR on 127.0.0.1, opens twinfall.html at 540 x 960 with --probe (the game
// prints its state and a visible pair of twins), and then:
//   1. level 1 (?level=1) comes up with the tutorial hand: screenshot;
//   2. a tap on each twin of a pair (mouse) removes both; the rest of level 1 is played
//      (touch) until the stored level moves on and the page has copied its data;
//   3. a reload without ?level finds that progress: the next level is the stored one;
//   4. a few matches there: screenshot; once the pile rests, the field is still drawn under
//      the ticking clock (screenshot, its brightness read); the browser's back button opens
//      the pause popup (screenshot) and Escape closes it;
//   5. figures: time to the first frame of level 1, the game's pictures per second on
//      level 2 and level 10 (one object held, so every frame draws), the download's sizes;
//   6. http-check.html (when built): the fetch HTTP client against the server's /check/ answers.
// Screenshots go to BUILD_DIR/shots/. Exits non-zero on the first failed check.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const WebSocket = require('/usr/share/nodejs/ws');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const shotsDir = path.join(buildDir, 'shots');
const WIDTH = 540, HEIGHT = 960;
// Bounds that only keep a broken build from hanging the run; nothing here is timed against them.
const LONG_WAIT_MS = 120000, WAIT_MS = 60000;

const children = [];
let profileDir = null;
function cleanUp() {
  for (const c of children) { try { c.kill('SIGKILL'); } catch (e) { /* gone */ } }
  // The browser may still be writing its profile as it dies.
  if (profileDir) {
    try { fs.rmSync(profileDir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch (e) { /* left in tmp */ }
  }
}
function fail(message) {
  console.error('drive: FAILED: ' + message);
  cleanUp();
  process.exit(1);
}
function ok(message) { console.log('drive: ok: ' + message); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A child process and the first line of its output that matches `pattern`.
function start(command, args, pattern, stream) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(child);
    let buffer = '';
    const timer = setTimeout(() => reject(new Error(command + ' did not start')), WAIT_MS);
    child[stream].on('data', (data) => {
      buffer += data.toString();
      const m = pattern.exec(buffer);
      if (m) { clearTimeout(timer); resolve({ child, match: m }); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(command + ' exited with ' + code)); });
  });
}

function getJson(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => { try { resolve(JSON.parse(body)); } catch (e) { reject(e); } });
    }).on('error', reject);
  });
}

class DevTools {
  constructor(url) {
    this.socket = new WebSocket(url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
    this.nextId = 1;
    this.pending = new Map();
    this.probes = [];
    this.waiters = [];
    this.errors = [];
    this.socket.on('message', (data) => this.onMessage(JSON.parse(data.toString())));
  }
  open() { return new Promise((resolve, reject) => { this.socket.once('open', resolve); this.socket.once('error', reject); }); }
  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }
  onMessage(m) {
    if (m.id && this.pending.has(m.id)) {
      const p = this.pending.get(m.id);
      this.pending.delete(m.id);
      if (m.error) p.reject(new Error(p.method + ': ' + m.error.message));
      else p.resolve(m.result);
      return;
    }
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      if (text.startsWith('twinfall-probe ')) {
        const probe = JSON.parse(text.slice('twinfall-probe '.length));
        probe.at = m.params.timestamp;
        this.probes.push(probe);
        this.waiters = this.waiters.filter((w) => !w(probe));
      } else if (process.env.TWINFALL_WEB_VERBOSE) {
        console.log('page: ' + text);
      }
    } else if (m.method === 'Runtime.exceptionThrown') {
      const d = m.params.exceptionDetails;
      this.errors.push((d.exception && d.exception.description) || d.text);
    }
  }
  // The first probe line (from now on, or the latest one) for which `test` holds; after
  // `ms` the run fails, or with `orNull` the wait ends with null.
  waitProbe(what, test, ms = WAIT_MS, fromLatest = true, orNull = false) {
    const latest = this.probes[this.probes.length - 1];
    if (fromLatest && latest && test(latest)) return Promise.resolve(latest);
    return new Promise((resolve) => {
      const timer = setTimeout(async () => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        if (orNull) return resolve(null);
        try { await this.screenshot('failure.png'); } catch (e) { /* the page is gone */ }
        fail('timed out waiting for ' + what + '; last state: ' + JSON.stringify(this.probes[this.probes.length - 1]) +
             (this.errors.length ? '; page errors: ' + this.errors.join(' | ') : ''));
      }, ms);
      const waiter = (probe) => { if (!test(probe)) return false; clearTimeout(timer); resolve(probe); return true; };
      this.waiters.push(waiter);
    });
  }
  async evaluate(expression, awaitPromise = false) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise, returnByValue: true });
    if (r.exceptionDetails) throw new Error('evaluate: ' + r.exceptionDetails.text);
    return r.result.value;
  }
  async screenshot(name) {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    const file = path.join(shotsDir, name);
    const png = Buffer.from(r.data, 'base64');
    fs.writeFileSync(file, png);
    ok('screenshot ' + path.relative(process.cwd(), file));
    return png;
  }
  async navigate(url) {
    this.probes = [];
    const loaded = new Promise((resolve) => { this.onLoad = resolve; });
    await this.send('Page.navigate', { url });
    return loaded;
  }
}

// Window points of a probe's pair ("u", "v" are fractions of the canvas from its top-left).
async function canvasPoint(tools, p) {
  const r = await tools.evaluate('(() => { const b = document.getElementById("canvas").getBoundingClientRect();' +
                                 ' return [b.left, b.top, b.width, b.height]; })()');
  return { x: r[0] + p.u * r[2], y: r[1] + p.v * r[3] };
}

// A tap lasts at least two of the game's frames, however slowly they come.
function frames(tools, n) {
  return tools.evaluate(`new Promise((resolve) => { let left = ${n};
    const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next)); requestAnimationFrame(next); })`, true);
}

async function tapMouse(tools, point) {
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await tools.send('Input.dispatchMouseEvent', { type, x: point.x, y: point.y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    if (type === 'mousePressed') await frames(tools, 2);
  }
}

async function tapTouch(tools, point) {
  await tools.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: point.x, y: point.y, id: 1 }] });
  await frames(tools, 2);
  await tools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The pixels of a screenshot: 8-bit RGB or RGBA, not interlaced (what Chromium writes).
function decodePng(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (row[x] + predictor) & 0xff;
    }
  }
  return { width, height, channels, data: out };
}

// Mean brightness (0..255) of the part of a screenshot between u0..u1 and v0..v1.
function brightness(png, u0, v0, u1, v1) {
  const img = decodePng(png);
  let sum = 0, n = 0;
  for (let y = Math.floor(v0 * img.height); y < v1 * img.height; y++)
    for (let x = Math.floor(u0 * img.width); x < u1 * img.width; x++) {
      const i = (y * img.width + x) * img.channels;
      sum += (img.data[i] + img.data[i + 1] + img.data[i + 2]) / 3;
      n++;
    }
  return sum / n;
}

// Taps the probe's current pair and waits until both objects have left the field. A twin
// can move between the probe's line and the tap (the pile still shifts after a match) and
// the tap then lands on another piece: as a player would, it taps the pair again where it
// now lies, three times at most.
async function matchPair(tools, tap) {
  const before = await tools.waitProbe('a visible pair', (p) => !p.spawning && p.pair && p.popup === '');
  const gone = (p) => p.pairsGone > before.pairsGone;
  let pair = before;
  let after = null;
  for (let attempt = 1; attempt <= 3 && !after; attempt++) {
    for (const point of pair.pair) {
      await tap(tools, await canvasPoint(tools, point));
      await frames(tools, 3);
    }
    after = await tools.waitProbe('the tapped pair to leave the field', gone, attempt < 3 ? 5000 : WAIT_MS, true, attempt < 3);
    if (!after) {
      console.log('drive: the pair was not taken at attempt ' + attempt + '; tapping it where it lies now');
      pair = await tools.waitProbe('the pair in view again', (p) => gone(p) || (p.pair && p.popup === ''));
      if (gone(pair)) after = pair;
    }
  }
  await tools.waitProbe('two objects fewer', (p) => p.objects <= before.objects - 2 || p.level !== before.level);
  return { before, after };
}

// The game's own pace between two probe lines `seconds` apart: frames stepped and pictures
// drawn per second. One object is held first, so that the scene moves (it turns) and every
// frame draws a picture: a still scene is drawn only when it changes, at a low pace. The
// object is one of the probe's pair, or, on a deep pile where no pair shows, whatever lies
// in the middle of the field. A booster tutorial covers the field until its button is
// tapped: it is tapped first, as a player would.
async function gameRate(tools, seconds) {
  const playable = await tools.waitProbe('the level to be playable', (p) => !p.spawning && p.popup === '');
  if (playable.booster) {
    await tapMouse(tools, await canvasPoint(tools, playable.booster));
    await tools.waitProbe('the booster tutorial to end', (p) => !p.booster);
    await sleep(500);
  }
  const withPair = await tools.waitProbe('a visible pair', (p) => p.pair !== null && p.popup === '', 3000, true, true);
  await tapMouse(tools, await canvasPoint(tools, withPair ? withPair.pair[0] : { u: 0.5, v: 0.55 }));
  const held = await tools.waitProbe('an object to be held', (p) => p.selected, 3000, true, true);
  await sleep(500);
  const a = tools.probes[tools.probes.length - 1];
  await sleep(seconds * 1000);
  const b = await tools.waitProbe('a probe line ' + seconds + ' s later', (p) => p.at >= a.at + seconds * 1000);
  const dt = (b.at - a.at) / 1000;
  return { steps: (b.frame - a.frame) / dt, drawn: (b.drawn - a.drawn) / dt, objects: b.objects, level: b.level,
           held: Boolean(held && b.selected) };
}
const rateText = (r) => `${r.drawn.toFixed(1)} pictures/s (${r.steps.toFixed(1)} frames/s)` +
                        (r.held ? '' : ', no object held');

function downloadSizes() {
  const out = {};
  let totalGz = 0;
  for (const ext of ['wasm', 'js', 'worker.js', 'data', 'html']) {
    const file = path.join(buildDir, 'twinfall.' + ext);
    if (!fs.existsSync(file)) continue;
    const bytes = fs.readFileSync(file);
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    out[ext] = { bytes: bytes.length, gzip: gz };
    totalGz += gz;
  }
  out.totalGzip = totalGz;
  return out;
}

// --fps QUERY: only the frame rate of the page opened with QUERY (e.g. "level=10&msaa=0").
async function measureOnly(tools, base, query) {
  await tools.navigate(base + '?probe=1&' + query);
  await tools.waitProbe('the level to finish spawning', (p) => !p.spawning && p.objects > 0, LONG_WAIT_MS);
  await sleep(2000);
  const rate = await gameRate(tools, 5);
  console.log(`drive: ${query}: level ${rate.level}, ${rate.objects} objects: ${rateText(rate)} at ${WIDTH}x${HEIGHT}`);
  cleanUp();
  process.exit(0);
}

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const server = await start('node', [path.join(__dirname, 'serve.js'), buildDir, '0', '--checks'], /serving (http:\/\/127\.0\.0\.1:\d+\/)/, 'stdout');
  const base = server.match[1] + 'twinfall.html';
  profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'twinfall-chromium-'));
  const chromium = await start('chromium', [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', '--user-data-dir=' + profileDir,
    '--window-size=' + WIDTH + ',' + HEIGHT, '--no-first-run', '--no-default-browser-check',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', 'about:blank',
  ], /DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//, 'stderr');
  const targets = await getJson('http://127.0.0.1:' + chromium.match[1] + '/json/list');
  const page = targets.find((t) => t.type === 'page');
  if (!page) fail('no page in the browser');
  const tools = new DevTools(page.webSocketDebuggerUrl);
  await tools.open();
  tools.socket.on('message', (data) => {
    const m = JSON.parse(data.toString());
    if (m.method === 'Page.loadEventFired' && tools.onLoad) tools.onLoad();
  });
  await tools.send('Page.enable');
  await tools.send('Runtime.enable');
  await tools.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });
  await tools.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const fpsQuery = process.argv.indexOf('--fps');
  if (fpsQuery > 0) await measureOnly(tools, base, process.argv[fpsQuery + 1]);
  const figures = { size: downloadSizes() };

  // 1. Level 1 with the tutorial hand.
  await tools.navigate(base + '?level=1&probe=1');
  const timeOrigin = await tools.evaluate('performance.timeOrigin');
  const first = await tools.waitProbe('level 1', (p) => p.level === 1 && p.objects > 0, LONG_WAIT_MS);
  figures.firstFrameOfLevel1Ms = Math.round(first.at - timeOrigin);
  await tools.waitProbe('level 1 to finish spawning', (p) => p.level === 1 && !p.spawning && p.pair);
  await sleep(1500);  // the pile settles and the hand moves in
  const tutorial = await tools.waitProbe('the tutorial hand', (p) => p.hand);
  ok('level 1 is up with ' + tutorial.objects + ' objects and the tutorial hand');
  await tools.screenshot('level1-tutorial.png');

  // 2. One pair by mouse, then the rest of the level by touch.
  const firstMatch = await matchPair(tools, tapMouse);
  ok('a mouse tap on each twin removed the pair (' + firstMatch.before.objects + ' -> ' + firstMatch.after.objects + ' objects)');
  const storedBefore = (await tools.evaluate('Module.twinfallDataStored || 0'));
  for (let i = 0; i < 40; i++) {
    const now = tools.probes[tools.probes.length - 1];
    if (now.stored > 1) break;
    if (now.objects === 0) { await tools.waitProbe('the clear to be stored', (p) => p.stored > 1); break; }
    await matchPair(tools, tapTouch);
  }
  await tools.waitProbe('level 2 to be stored', (p) => p.stored === 2);
  ok('level 1 cleared by touch taps; level 2 is stored');
  for (let i = 0; i < 100 && (await tools.evaluate('Module.twinfallDataStored || 0')) <= storedBefore; i++) await sleep(100);
  if ((await tools.evaluate('Module.twinfallDataStored || 0')) <= storedBefore) fail('the page never copied its data to IndexedDB');

  // 3. The progress survives a reload (which opens the game on its home screen).
  await tools.navigate(base + '?probe=1');
  const reloaded = await tools.waitProbe('the game after the reload', (p) => true, LONG_WAIT_MS);
  if (reloaded.stored !== 2) fail('after the reload the stored level is ' + reloaded.stored + '; expected 2');
  ok('after a reload the stored progress is there: level 2 is the player\'s level');
  await tools.navigate(base + '?level=2&probe=1');
  await tools.waitProbe('level 2', (p) => p.level === 2 && p.objects > 0, LONG_WAIT_MS);

  // 4. Some matches on level 2, then the pause popup through the back button.
  await tools.waitProbe('level 2 to finish spawning', (p) => !p.spawning && p.pair);
  await sleep(1000);
  for (let i = 0; i < 3; i++) await matchPair(tools, i % 2 ? tapTouch : tapMouse);
  ok('three matches on level 2');
  await sleep(800);
  await tools.screenshot('level2-after-matches.png');
  // Once the pile rests, a picture is drawn only when the 2D layer changes (the clock's
  // tick): the field must still be there under it.
  // (At rest the probe repeats its line every 60 frames, stepped 12 times a second.)
  let rest = null, last = tools.probes[tools.probes.length - 1];
  for (const until = Date.now() + 30000; !rest && Date.now() < until;) {
    await sleep(250);
    const line = tools.probes[tools.probes.length - 1];
    if (line === last) continue;
    if ((line.drawn - last.drawn) * 1000 / (line.at - last.at) < 3) rest = line;
    last = line;
  }
  if (!rest) fail('the pile on level 2 never came to rest');
  await sleep(1500);
  const field = brightness(await tools.screenshot('level2-at-rest.png'), 0.1, 0.25, 0.9, 0.7);
  if (field < 60) fail('the field is dark under a resting pile (mean brightness ' + field.toFixed(0) + ')');
  ok('the resting pile is drawn under the ticking clock (mean brightness ' + field.toFixed(0) + ')');
  figures.rateLevel2 = await gameRate(tools, 5);
  await tools.evaluate('history.back()');
  await tools.waitProbe('the pause popup after the back button', (p) => p.popup === 'Pause');
  await sleep(800);  // the popup slides in
  ok('the back button opened the pause popup');
  await tools.screenshot('pause.png');
  for (const type of ['rawKeyDown', 'keyUp']) {
    await tools.send('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27, nativeVirtualKeyCode: 27 });
  }
  await tools.waitProbe('Escape to close the pause popup', (p) => p.popup !== 'Pause');
  ok('Escape closed the pause popup');

  // 5. Level 10's frame rate.
  await tools.navigate(base + '?level=10&probe=1');
  await tools.waitProbe('level 10 to finish spawning', (p) => p.level === 10 && !p.spawning && p.objects > 0, LONG_WAIT_MS);
  await sleep(2000);
  figures.rateLevel10 = await gameRate(tools, 5);
  await tools.screenshot('level10.png');
  if (tools.errors.length) fail('the page threw: ' + tools.errors.join(' | '));

  // 6. The fetch HTTP client in a page of its own.
  if (fs.existsSync(path.join(buildDir, 'http-check.html'))) {
    const lines = [];
    const closing = new Promise((resolve) => {
      tools.socket.on('message', (data) => {
        const m = JSON.parse(data.toString());
        if (m.method !== 'Runtime.consoleAPICalled') return;
        const text = m.params.args.map((a) => String(a.value)).join(' ');
        if (!text.startsWith('http-check: ')) return;
        lines.push(text);
        if (/^http-check: \d+ passed, \d+ failed$/.test(text)) resolve(text);
      });
    });
    await tools.navigate(server.match[1] + 'http-check.html');
    const timer = setTimeout(() => fail('http-check never finished: ' + lines.join(' | ') +
                                        (tools.errors.length ? '; page errors: ' + tools.errors.join(' | ') : '')), WAIT_MS);
    const summary = await closing;
    clearTimeout(timer);
    for (const l of lines) console.log('drive: ' + l);
    if (!/ 0 failed$/.test(summary)) fail('the fetch HTTP client failed its checks');
    ok('the fetch HTTP client passed its checks');
  }

  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  console.log('drive: figures:');
  for (const ext of Object.keys(figures.size).filter((k) => k !== 'totalGzip'))
    console.log(`  ${ext.padEnd(9)} ${mb(figures.size[ext].bytes).padStart(9)}  gzip ${mb(figures.size[ext].gzip)}`);
  console.log(`  download, gzip: ${mb(figures.size.totalGzip)}`);
  console.log(`  first frame of level 1: ${figures.firstFrameOfLevel1Ms} ms after navigation`);
  console.log(`  level 2 (${figures.rateLevel2.objects} objects): ${rateText(figures.rateLevel2)} at ${WIDTH}x${HEIGHT}`);
  console.log(`  level 10 (${figures.rateLevel10.objects} objects): ${rateText(figures.rateLevel10)} at ${WIDTH}x${HEIGHT}`);
  fs.writeFileSync(path.join(shotsDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  cleanUp();
  console.log('drive: 1 passed, 0 failed');
}

main().catch((e) => fail(e.stack || String(e)));
