// The browser build played in Debian's Chromium, headless, on a phone-sized screen with touch:
//   1. a first launch with real touches: consent, finger choice, the guided run held by a finger
//      (a second finger comes and goes meanwhile), the game over and the way back;
//   2. a reload of the page, after which the stored progress is checked by a script in the page;
//   3. the automation scripts of tests/e2e played in the page, each with a fresh profile.
// Usage: node tests/web/browser_test.mjs PAGE_DIR [--screenshot FILE] [--figures FILE] [--only NAME...]
// Exits 0 when everything held; prints one line per step and per script.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from './Browser.mjs';
import { servePages } from './PageServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const pageFolder = resolve(args[0] || 'build-web/page');
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : null; };
const only = args.includes('--only') ? args.slice(args.indexOf('--only') + 1) : null;
const phone = { width: 412, height: 915, ratio: 2.6 };
const e2eFolder = join(here, '..', 'e2e');

const server = await servePages({ '/': pageFolder, '/scripts/': e2eFolder, '/web-scripts/': here });
const origin = `http://127.0.0.1:${server.address().port}/`;
let failures = 0;
const figures = {};
const say = (line) => console.log(line);

function scriptQuery(path, text, keep) {
  const query = new URLSearchParams({ script: path, offline: '0' });
  const first = text.split('\n')[0];
  if (first.startsWith('#! ')) query.append('arg', first.slice(3).trim());
  if (keep) query.set('keep', '1');
  return `${origin}?${query}`;
}

// Plays one script in the page and waits for the game to exit; the page's report.
async function playScript(browser, path, text, { keep = false, seconds = 900 } = {}) {
  await browser.navigate(scriptQuery(path, text, keep));
  await browser.until('window.holdfast && window.holdfast.exited', seconds, `${path} to finish`);
  return browser.evaluate('({code: holdfast.code, errors: holdfast.errors, output: holdfast.output, dumps: holdfast.dumps})');
}

// A screen point of the game (drawable pixels from the bottom left) in CSS pixels from the top left.
async function toPage(browser, point) {
  const { width, height, ratio } = await browser.evaluate(
    '({width: canvas.width, height: canvas.height, ratio: canvas.width / canvas.clientWidth})');
  return { x: point[0] / ratio, y: (height - point[1]) / ratio, width, height };
}
const centre = (rect) => [(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2];
const pause = (seconds) => new Promise((r) => setTimeout(r, seconds * 1000));

async function tap(browser, point) {
  const at = await toPage(browser, point);
  await browser.touch('touchStart', [{ id: 1, ...at }]);
  await pause(0.15);
  await browser.touch('touchEnd', []);
  await pause(0.4);
}

async function firstLaunchWithTouches(browser) {
  // Where everything is, from the same steps played by a script on this screen.
  const probeText = readFileSync(join(here, 'first_launch_probe.hf'), 'utf8');
  const probe = await playScript(browser, 'web-scripts/first_launch_probe.hf', probeText);
  if (probe.code !== 0) throw new Error(`the probe script failed: ${probe.errors.join(' | ')}`);
  const screen = (name) => JSON.parse(probe.dumps[name]).screen;

  // A fresh origin: nothing stored yet.
  await browser.send('Storage.clearDataForOrigin', { origin: origin.slice(0, -1), storageTypes: 'all' });
  const loadStart = Date.now();
  await browser.navigate(`${origin}?offline=0&arg=${encodeURIComponent(probeText.split('\n')[0].slice(3))}`);
  await browser.until('holdfast.firstFrameMs !== null && holdfast.frames > 30', 120, 'the first frames');
  figures.firstFrameMs = await browser.evaluate('Math.round(holdfast.firstFrameMs)');
  figures.loadToFirstFrameWallMs = Date.now() - loadStart;

  await tap(browser, centre(screen('consent.json').rects.Decline));
  await tap(browser, centre(screen('finger.json').rects.BtnFinger2));
  await pause(0.8);
  // The guided run: one finger on the start block, following the block as the probe saw it.
  const start = await toPage(browser, screen('start.json').points['start-block']);
  await browser.touch('touchStart', [{ id: 1, ...start }]);
  const framesBefore = await browser.evaluate('holdfast.frames');
  const timeBefore = Date.now();
  const other = { id: 2, x: phone.width * 0.2, y: phone.height * 0.15 };
  let finger = { id: 1, ...start };
  let secondFingerDown = false;
  // The finger follows the block where the probe saw it at the same time into the run; a second
  // finger lands and lifts elsewhere meanwhile, and the first one still holds the block.
  for (;;) {
    const elapsed = (Date.now() - timeBefore) / 1000;
    const index = Math.round(elapsed / 0.2);
    if (index > 30) break;
    const name = `hold${String(Math.max(index, 1)).padStart(2, '0')}.json`;
    const point = screen(name).points.block;
    if (point) finger = { id: 1, ...(await toPage(browser, point)) };
    if (elapsed > 1 && elapsed < 1.6) {
      await browser.touch(secondFingerDown ? 'touchMove' : 'touchStart', [finger, other]);
      secondFingerDown = true;
    } else {
      await browser.touch('touchMove', [finger]);
    }
    await pause(0.05);
  }
  const frames = (await browser.evaluate('holdfast.frames')) - framesBefore;
  figures.frameMs = Math.round(((Date.now() - timeBefore) / frames) * 10) / 10;
  await browser.touch('touchEnd', []);
  // The clock runs out with no block held: the game over.
  await pause(16);
  if (args.includes('--screenshot')) writeFileSync(option('--screenshot'), await browser.screenshot());
  await tap(browser, centre(screen('over.json').rects.GameOverReturn));
  await pause(2);
  await browser.until('holdfast.syncs > 0 && !holdfast.syncing', 30, 'the profile to be stored');
  say(`ok   first launch with touches (first frame ${figures.firstFrameMs} ms after the page began; ${figures.frameMs} ms a frame)`);

  // A reload, then the stored progress as the game reads it.
  const checkText = readFileSync(join(here, 'progress_kept.hf'), 'utf8');
  const check = await playScript(browser, 'web-scripts/progress_kept.hf', checkText, { keep: true });
  if (check.code !== 0) throw new Error(`after the reload: ${check.errors.join(' | ')}`);
  say('ok   progress kept over a reload');
}

const browser = await Browser.launch();
try {
  await browser.emulatePhone(phone.width, phone.height, phone.ratio);
  if (!only || only.includes('touch')) {
    try {
      await firstLaunchWithTouches(browser);
    } catch (error) {
      failures++;
      say(`FAIL first launch with touches: ${error.message}`);
    }
  }
  for (const name of readdirSync(e2eFolder).filter((f) => f.endsWith('.hf')).sort()) {
    if (only && !only.includes(name.replace(/\.hf$/, ''))) continue;
    const text = readFileSync(join(e2eFolder, name), 'utf8');
    const started = Date.now();
    try {
      const result = await playScript(browser, `scripts/${name}`, text);
      const seconds = ((Date.now() - started) / 1000).toFixed(1);
      if (result.code === 0) say(`ok   ${name} (${seconds} s)`);
      else { failures++; say(`FAIL ${name}: exit ${result.code}: ${result.errors.slice(-3).join(' | ')}`); }
    } catch (error) {
      failures++;
      say(`FAIL ${name}: ${error.message}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
if (option('--figures')) writeFileSync(option('--figures'), JSON.stringify(figures, null, 2) + '\n');
say(failures ? `${failures} failed` : 'all held');
process.exit(failures ? 1 : 0);
