// The browser build played in Debian's Chromium, headless, on a phone-sized screen with touch:
//   1. a first launch with real touches: consent, finger choice, the guided run held by a finger
//      (a second finger comes and goes meanwhile), the game over and the way back; each touch goes
//      where the game drew its target in the frame before, so a slow machine only plays slower;
//   2. a reload of the page, after which the stored progress is checked by a script in the page;
//      and a reload in the very call that reports a save durable, which loses nothing, also with a
//      slow database that refuses a sync once; and a save waiting for a slow sync as the page is
//      hidden, still stored and reported while no frame runs;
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
  const { height, ratio } = await browser.evaluate(
    '({height: canvas.height, ratio: canvas.width / canvas.clientWidth})');
  return { x: point[0] / ratio, y: (height - point[1]) / ratio };
}
const centre = (rect) => [(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2];
const pause = (seconds) => new Promise((r) => setTimeout(r, seconds * 1000));

// The game as it is at the end of its next frame (what a script's dump line writes); a hidden or
// stopped page has no next frame, so the wait gives up after a second and asks anyway.
const nextFrame = (browser) => browser.evaluate(
  'Promise.race([holdfast.afterFrame(), new Promise((r) => setTimeout(r, 1000))]).then(() => holdfast.snapshot())');

// Waits frame by frame until the game's state passes the check; that state.
async function untilGame(browser, what, check, seconds = 120) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const state = await nextFrame(browser);
    if (state && check(state)) return state;
    if (Date.now() > deadline) {
      const screens = state ? Object.keys(state.ui).filter((n) => n.endsWith('UI') && shown(state, n)) : [];
      throw new Error(`timed out after ${seconds} s waiting for ${what} (shown: ${screens.join(', ') || 'nothing'})`);
    }
  }
}
const shown = (state, name) => Boolean(state.ui[name]?.active);

// A finger down on the named button where the game draws it, once it is on screen and at rest
// (panels wait, then slide in), and up again frames later.
async function tap(browser, state, name) {
  const onScreen = (s) => {
    const rect = s.screen.rects[name];
    if (!rect) return null;
    const [x, y] = centre(rect);
    return x >= 0 && y >= 0 && x <= s.screen.size[0] && y <= s.screen.size[1] ? rect : null;
  };
  let rect = onScreen(state);
  for (let frames = 0; ; frames++) {
    const now = onScreen(await nextFrame(browser));
    if (rect && now && now.every((v, i) => v === rect[i])) break;
    if (frames > 600) throw new Error(`${name} is not at rest on screen`);
    rect = now;
  }
  await browser.touch('touchStart', [{ id: 1, ...(await toPage(browser, centre(rect))) }]);
  for (let i = 0; i < 2; i++) await nextFrame(browser);
  await browser.touch('touchEnd', []);
  for (let i = 0; i < 2; i++) await nextFrame(browser);
}

// The guided run played with one finger on the block: before each frame the finger goes where the
// game drew the block in the last one, and each frame is a sixtieth of a second of game time. A
// second finger lands and lifts elsewhere meanwhile, and the first one still holds the block. Ends
// once the guided run is over, with the finger still down.
async function holdTheGuidedRun(browser, state) {
  await browser.evaluate('holdfast.stepFrames(true)');
  try {
    await followTheBlock(browser, state);
  } finally {
    await browser.evaluate('holdfast.stepFrames(false)');
  }
}

async function followTheBlock(browser, state) {
  const begun = state.time;
  await browser.touch('touchStart', [{ id: 1, ...(await toPage(browser, state.screen.points['start-block'])) }]);
  const other = { id: 2, x: phone.width * 0.2, y: phone.height * 0.15 };
  let secondFingerDown = false;
  for (;;) {
    state = await nextFrame(browser);
    const held = state.time - begun;
    if (state.run?.stopped) throw new Error(`the run ended ${held.toFixed(1)} s into the guided run (the block was lost)`);
    if (state.menu.tutostate === 2 && state.profile.first === false) return;
    if (held > 20) throw new Error(`the guided run is still at step ${state.menu.tutostate} after 20 s`);
    const point = state.screen.points.block;
    if (!point) continue;
    const finger = { id: 1, ...(await toPage(browser, point)) };
    if (held > 1 && held < 1.6) {
      await browser.touch(secondFingerDown ? 'touchMove' : 'touchStart', [finger, other]);
      secondFingerDown = true;
    } else {
      await browser.touch('touchMove', [finger]);
    }
  }
}

async function firstLaunchWithTouches(browser) {
  // A fresh origin: nothing stored yet.
  await browser.send('Storage.clearDataForOrigin', { origin: origin.slice(0, -1), storageTypes: 'all' });
  const loadStart = Date.now();
  await browser.navigate(`${origin}?offline=0&arg=${encodeURIComponent('--seed 5 --now 2030-03-01T09:00:00 --ads ready')}`);
  await browser.until('holdfast.firstFrameMs !== null && holdfast.frames > 30', 120, 'the first frames');
  figures.firstFrameMs = await browser.evaluate('Math.round(holdfast.firstFrameMs)');
  figures.loadToFirstFrameWallMs = Date.now() - loadStart;

  let state = await untilGame(browser, 'the consent', (s) => shown(s, 'privacyPolicy') && s.screen.rects.Decline);
  await tap(browser, state, 'Decline');
  state = await untilGame(browser, 'the finger choice', (s) => shown(s, 'FingerColorChoice') && s.screen.rects.BtnFinger2);
  await tap(browser, state, 'BtnFinger2');
  // The world shown at start loads first; then the start block begins the guided run.
  const chosen = (await untilGame(browser, 'the chosen finger', (s) => s.profile.Finger === 2)).time;
  state = await untilGame(browser, 'the start block',
    (s) => s.time > chosen + 0.5 && s.screen.points['start-block']);
  await holdTheGuidedRun(browser, state);

  // The finger lifts and the clock, running now, ends the run: meanwhile the frames are counted
  // with nothing asked of the page.
  await browser.touch('touchEnd', []);
  const framesBefore = await browser.evaluate('holdfast.frames');
  const timeBefore = Date.now();
  await pause(4);
  const frames = (await browser.evaluate('holdfast.frames')) - framesBefore;
  figures.frameMs = Math.round(((Date.now() - timeBefore) / frames) * 10) / 10;
  state = await untilGame(browser, 'the game over', (s) => shown(s, 'GameOverUI') && s.screen.rects.GameOverReturn, 180);
  if (args.includes('--screenshot')) writeFileSync(option('--screenshot'), await browser.screenshot());
  const savesBefore = await browser.evaluate('holdfast.durableSaves');
  await tap(browser, state, 'GameOverReturn');
  await untilGame(browser, 'the main screen', (s) => shown(s, 'NotGameUI') && s.profile.NumberOfGames[0] === 1);
  await browser.until(`holdfast.durableSaves > ${savesBefore}`, 30, 'the run to be saved');
  await browser.until('holdfast.syncs > 0 && !holdfast.syncing', 30, 'the profile to be stored');
  say(`ok   first launch with touches (first frame ${figures.firstFrameMs} ms after the page began; ${figures.frameMs} ms a frame)`);

  // A reload, then the stored progress as the game reads it.
  const checkText = readFileSync(join(here, 'progress_kept.hf'), 'utf8');
  const check = await playScript(browser, 'web-scripts/progress_kept.hf', checkText, { keep: true });
  if (check.code !== 0) throw new Error(`after the reload: ${check.errors.join(' | ')}`);
  say('ok   progress kept over a reload');
}

// A save reported durable is in the browser's storage at once: the page is left for another, which
// reads the profile, in the same call that tells of the save. The save awaited is the one after the
// guided run's game over: a profile stored while the guided run is unfinished keeps no finger, and
// the next launch asks for the consent and the finger again.
async function reloadRightAfterADurableSave(browser) {
  await browser.send('Storage.clearDataForOrigin', { origin: origin.slice(0, -1), storageTypes: 'all' });
  const first = readFileSync(join(here, 'durable_save.hf'), 'utf8');
  const check = readFileSync(join(here, 'durable_save_kept.hf'), 'utf8');
  const next = scriptQuery('web-scripts/durable_save_kept.hf', check, true);
  await browser.navigate(scriptQuery('web-scripts/durable_save.hf', first, true));
  await browser.evaluate(`holdfast.onDurableSave = () => {
    const state = holdfast.snapshot();
    if (state?.profile?.Finger === 2 && state.profile.first === false) location.replace(${JSON.stringify(next)});
  }; true`);
  const kept = await browser.until(
    `location.search.includes('durable_save_kept') && window.holdfast && holdfast.exited && holdfast`, 300,
    'the page loaded after the save');
  if (kept.code !== 0) {
    // A scripted game writes its log into the event log: why it started afresh, if it says.
    const log = String(kept.events || '').split('\n').filter((line) => line.includes('"type":"log"'));
    throw new Error(`after the reload: ${[...kept.errors, ...log].join(' | ')}`);
  }
  say('ok   a save reported durable is kept over an immediate reload');
}

// The browser's database made slow: a hook the page hands each sync of the profile folder to. Each
// sync starts late, and while the test holds them (holdfastStorageTest.holding) not before it lets
// them go; with refuseFinger the first one asked for once the finger is chosen fails. The hook
// counts the syncs stored, for the page to check as it tells of each durable save.
const slowStorage = ({ delayMs, refuseFinger }) => `(() => {
  const test = window.holdfastStorageTest = {
    stored: 0, storedWithFinger: 0, refused: 0, reports: [], fault: null, holding: false, held: [],
    release() { this.holding = false; for (const run of this.held.splice(0)) run(); },
  };
  const fingerChosen = () => window.holdfast?.snapshot?.()?.profile?.Finger === 2;
  window.holdfastStorageHook = (sync, done) => {
    const refuse = ${Boolean(refuseFinger)} && fingerChosen() && test.refused === 0;
    if (refuse) test.refused++;
    const run = () => setTimeout(() => {
      if (refuse) return done(new Error('refused by the test'));
      const withFinger = fingerChosen();
      sync((error) => {
        if (!error) { test.stored++; if (withFinger) test.storedWithFinger++; }
        done(error);
      });
    }, ${delayMs});
    if (test.holding) test.held.push(run);
    else run();
  };
})();`;

// With a slow database that refuses once, every save reported durable is in it by then: each report
// follows a sync of its own that ended well, the refused one is reported as a failed save, and a
// reload in the call that tells of the finished guided run's save keeps the finger and the run.
async function durableOnlyOnceStored(browser) {
  await browser.send('Storage.clearDataForOrigin', { origin: origin.slice(0, -1), storageTypes: 'all' });
  const hook = await browser.addStartScript(slowStorage({ delayMs: 1000, refuseFinger: true }));
  try {
    const first = readFileSync(join(here, 'durable_save.hf'), 'utf8');
    const check = readFileSync(join(here, 'durable_save_kept.hf'), 'utf8');
    const next = scriptQuery('web-scripts/durable_save_kept.hf', check, true);
    await browser.navigate(scriptQuery('web-scripts/durable_save.hf', first, true));
    await browser.evaluate(`holdfast.onDurableSave = () => {
      const test = holdfastStorageTest;
      const state = holdfast.snapshot();
      const finger = state?.profile?.Finger === 2;
      test.reports.push({ stored: test.stored, finger });
      // Each durable save needs a sync of its own, asked for once it was written.
      if (test.stored < holdfast.durableSaves)
        test.fault = holdfast.durableSaves + ' saves reported durable after ' + test.stored + ' stored syncs';
      else if (finger && test.storedWithFinger === 0)
        test.fault = 'the chosen finger was reported saved before a sync that took it ended well';
      if (test.fault || !finger || state.profile.first !== false) return;
      const log = Module.FS.readFile('/run/events.jsonl', { encoding: 'utf8' });
      if (!log.includes('profile save not kept')) test.fault = 'the refused sync was not reported as a failed save';
      else location.replace(${JSON.stringify(next)});
    }; true`);
    const ended = await browser.until(`(window.holdfastStorageTest?.fault && { fault: holdfastStorageTest.fault }) ||
      (location.search.includes('durable_save_kept') && window.holdfast && holdfast.exited && holdfast)`, 300,
      'the page loaded after the save');
    if (ended.fault) throw new Error(ended.fault);
    if (ended.code !== 0) throw new Error(`after the reload: ${ended.errors.join(' | ')}`);
  } finally {
    await browser.removeStartScript(hook);
  }
  say('ok   with a slow, once refusing database a save is reported durable only once stored');
}

// The profile file as the page's folder holds it, and as the browser's database does (hex digits).
const profileBytes = `(() => {
  const hex = (bytes) => (bytes ? Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('') : null);
  const asBytes = (contents) => (contents ? new Uint8Array(contents.buffer || contents, contents.byteOffset || 0, contents.byteLength) : null);
  const file = '/profile/gamesave.save';
  let memory = null;
  try { memory = hex(Module.FS.readFile(file)); } catch {}
  return new Promise((resolve) => {
    const open = indexedDB.open('/profile');
    open.onerror = () => resolve({ memory, stored: null });
    open.onsuccess = () => {
      const read = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      read.onerror = () => resolve({ memory, stored: null });
      read.onsuccess = () => resolve({ memory, stored: hex(asBytes(read.result?.contents)) });
    };
  });
})()`;

// A hidden page runs no frames. The finger is chosen while the sync after the consent given is held,
// so its save waits; the page is hidden (another tab comes to the front) and the sync let go, and
// the save is still written, stored and reported durable while no frame runs: a tab closed then
// keeps it.
async function savedWhileHidden(browser) {
  await browser.send('Storage.clearDataForOrigin', { origin: origin.slice(0, -1), storageTypes: 'all' });
  const hook = await browser.addStartScript(slowStorage({ delayMs: 500 }));
  let front = null;
  try {
    await browser.navigate(`${origin}?offline=0&arg=${encodeURIComponent('--seed 5 --now 2030-03-01T09:00:00 --ads ready')}`);
    let state = await untilGame(browser, 'the consent', (s) => shown(s, 'privacyPolicy') && s.screen.rects.Agree);
    await browser.evaluate('holdfastStorageTest.holding = true');
    await tap(browser, state, 'Agree');
    state = await untilGame(browser, 'the finger choice', (s) => shown(s, 'FingerColorChoice') && s.screen.rects.BtnFinger2);
    await tap(browser, state, 'BtnFinger2');
    ({ targetId: front } = await browser.send('Target.createTarget', { url: 'about:blank' }, null));
    await browser.until('document.hidden', 10, 'the page to be hidden');
    const hidden = await browser.evaluate(`(${profileBytes}).then((bytes) => ({ bytes, frames: holdfast.frames, durable: holdfast.durableSaves }))`);
    await browser.evaluate('holdfastStorageTest.release()');
    const stored = `(${profileBytes}).then((bytes) => ({ changed: bytes.memory !== ${JSON.stringify(hidden.bytes.memory)},
      kept: bytes.stored === bytes.memory, syncing: holdfast.syncing, durable: holdfast.durableSaves, frames: holdfast.frames }))`;
    let after = null;
    for (const deadline = Date.now() + 60000; Date.now() < deadline; await pause(0.2)) {
      after = await browser.evaluate(stored);
      if (after.changed && after.kept && !after.syncing && after.durable > hidden.durable) break;
    }
    if (!(after.changed && after.kept && after.durable > hidden.durable))
      throw new Error(`the save waiting at the hide is not stored and reported a minute later: ${JSON.stringify({ hidden: { durable: hidden.durable, frames: hidden.frames }, after })}`);
    if (after.frames !== hidden.frames) throw new Error(`${after.frames - hidden.frames} frames ran in the hidden page`);
  } finally {
    if (front) await browser.send('Target.closeTarget', { targetId: front }, null);
    await browser.removeStartScript(hook);
  }
  say('ok   a save waiting for a slow sync is stored and reported while the page is hidden');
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
  if (!only || only.includes('durable')) {
    try {
      await reloadRightAfterADurableSave(browser);
    } catch (error) {
      failures++;
      say(`FAIL a save reported durable is kept over an immediate reload: ${error.message}`);
    }
  }
  if (!only || only.includes('storage')) {
    try {
      await durableOnlyOnceStored(browser);
    } catch (error) {
      failures++;
      say(`FAIL with a slow, once refusing database a save is reported durable only once stored: ${error.message}`);
    }
  }
  if (!only || only.includes('hidden')) {
    try {
      await savedWhileHidden(browser);
    } catch (error) {
      failures++;
      say(`FAIL a save waiting for a slow sync is stored and reported while the page is hidden: ${error.message}`);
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
