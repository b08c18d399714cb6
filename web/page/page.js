// Starts the game in the page and connects it to what a browser asks of a game: storage that
// outlives the page, sound that starts on the first touch, a canvas that fills the screen, and
// the files kept for playing offline.
//
// The address may carry, for automation: script=URL (an automation script, fetched and played with
// a fresh profile in memory unless keep=1), arg=OPTION (repeatable; passed to the game as it is).
// window.holdfast reports to a test: exit code, output lines, first-frame time, storage syncs.
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const profileFolder = '/profile';
  const runFolder = '/run';
  const status = document.getElementById('status');
  const report = {
    exited: false, code: null, output: [], errors: [], started: performance.now(),
    firstFrameMs: null, frames: 0, syncs: 0, syncFailures: 0, events: null, dumps: null,
  };
  window.holdfast = report;

  // Browsers keep sound muted until the page is touched: every audio context the game opens is
  // remembered here and resumed on each touch, press or key while it is suspended.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Remembered = function (...options) {
      const context = new NativeAudioContext(...options);
      audioContexts.push(context);
      return context;
    };
    Remembered.prototype = NativeAudioContext.prototype;
    window.AudioContext = Remembered;
    window.webkitAudioContext = Remembered;
  }
  function resumeSound() {
    if (document.hidden) return;
    for (const context of audioContexts) if (context.state === 'suspended') context.resume();
  }
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown']) {
    document.addEventListener(type, resumeSound, { capture: true, passive: true });
  }

  // The profile folder lives in the browser's IndexedDB: what is written into it is kept in memory
  // until the folder is synced into the database. Each change gets a number (a rename into the
  // folder, which ends every save of a file, or the game asking after a save); a sync covers every
  // change made before it began, and only one runs at a time: the changes made meanwhile go with
  // the next, which follows once the frame that made them is over. The game asks through
  // Module.profileStorage and counts a save durable only once a sync covering it has ended well; a
  // sync that failed is tried again with the next change, or when the page is hidden or left.
  // report.durableSaves counts the saves the game reports durable, and report.onDurableSave, when a
  // driver sets it, hears of each.
  report.durableSaves = 0;
  report.onDurableSave = null;
  report.syncing = false;
  let profileMounted = false;
  const folder = { changes: 0, stored: 0, failed: 0, running: false, queued: false, waiters: [] };
  // A test may stand between the folder and the database: window.holdfastStorageHook, set before
  // this script runs, is handed each sync as (sync, done) and calls sync(done) when it likes, or
  // done(error) to have the sync fail.
  const storageHook = window.holdfastStorageHook;
  function syncFolder(done) {
    const sync = (finished) => window.Module.FS.syncfs(false, finished);
    if (storageHook) storageHook(sync, done);
    else sync(done);
  }
  function startSync() {
    folder.queued = false;
    if (folder.running || !profileMounted || folder.stored >= folder.changes) return;
    const upTo = folder.changes;
    folder.running = report.syncing = true;
    syncFolder((error) => {
      folder.running = report.syncing = false;
      if (error) {
        folder.failed = upTo;
        report.syncFailures++;
        console.error('holdfast: the profile could not be stored', error);
      } else {
        folder.stored = upTo;
        report.syncs++;
      }
      for (const wake of folder.waiters.splice(0)) wake();
      // No frame runs in a hidden page: the game hears of the sync now.
      const settle = window.Module._holdfast_settle_saves;
      if (document.hidden && settle && !report.exited) settle();
      if (folder.changes > upTo) queueSync();
    });
  }
  function queueSync() {
    if (folder.queued) return;
    folder.queued = true;
    setTimeout(startSync, 0);
  }
  function folderChanged() {
    folder.changes++;
    queueSync();
    return folder.changes;
  }
  const syncOutcome = (change) => (folder.stored >= change ? 1 : folder.failed >= change ? 2 : 0);
  const profileStorage = {
    request: folderChanged,
    // 0 while the change is on its way, 1 once it is stored, 2 if the sync that took it failed.
    outcome: syncOutcome,
    settled: (change) => new Promise((resume) => {
      const check = () => (syncOutcome(change) ? resume() : folder.waiters.push(check));
      check();
    }),
  };

  // A hidden page is in the background: the game stands still (no animation frames reach it),
  // its preferences are written while it is being hidden, and here sound stops and storage syncs.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      for (const context of audioContexts) if (context.state === 'running') context.suspend();
      queueSync();
    } else {
      resumeSound();
    }
  });
  // A page being left gets no later task: its sync starts at once.
  window.addEventListener('pagehide', startSync);

  function fetchText(url) {
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      return response.text();
    });
  }

  const script = query.get('script');
  const keep = query.get('keep') === '1';
  const gameArguments = [];

  function prepareFiles(module) {
    const FS = module.FS;
    for (const option of query.getAll('arg')) gameArguments.push(...option.split(' ').filter(Boolean));
    FS.mkdir(runFolder);
    if (script && !keep) {
      FS.mkdir(runFolder + '/data');
      gameArguments.push('--data-dir', runFolder + '/data');
    } else {
      FS.mkdir(profileFolder);
      FS.mount(FS.filesystems.IDBFS, {}, profileFolder);
      profileMounted = true;
      module.profileStorage = profileStorage;
      gameArguments.push('--data-dir', profileFolder);
      module.addRunDependency('profile');
      FS.syncfs(true, (error) => {
        if (error) console.error('holdfast: the stored profile could not be read', error);
        module.removeRunDependency('profile');
      });
      const rename = FS.rename;
      FS.rename = function (from, to) {
        const result = rename.apply(this, arguments);
        if (String(to).startsWith(profileFolder + '/')) folderChanged();
        return result;
      };
    }
    if (script) {
      module.addRunDependency('script');
      fetchText(script).then((text) => {
        FS.writeFile(runFolder + '/script.hf', text);
        gameArguments.push('--script', runFolder + '/script.hf', '--events', runFolder + '/events.jsonl');
        module.removeRunDependency('script');
      }).catch((error) => {
        report.errors.push(String(error));
        report.exited = true;
        report.code = 'no-script';
      });
    }
  }

  // A driver that plays frame by frame may have the game's clock step: then each animation frame
  // is one sixtieth of a second of game time, as in a script, however long the machine takes to
  // draw it, so that a finger aimed where the last frame drew a block still finds it there.
  const nativeNow = performance.now.bind(performance);
  const stepSeconds = 1 / 60;
  let clockOffset = 0;
  let steppedClock = null;
  performance.now = () => (steppedClock !== null ? steppedClock : nativeNow() + clockOffset);
  report.stepFrames = (on) => {
    if (on && steppedClock === null) steppedClock = nativeNow() + clockOffset;
    if (!on && steppedClock !== null) {
      clockOffset = steppedClock - nativeNow();
      steppedClock = null;
    }
  };

  // The first frame is the first animation frame after the game has started drawing.
  const frameWaiters = [];
  const nativeRequestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => nativeRequestFrame((time) => {
    if (steppedClock !== null) steppedClock += stepSeconds * 1000;
    callback(time);
    if (!report.gameStarted) return;
    report.frames++;
    if (report.firstFrameMs === null) report.firstFrameMs = nativeNow();
    // The game's frame runs once the callback's promise has settled: a task later it is drawn.
    if (frameWaiters.length) setTimeout(() => { for (const resume of frameWaiters.splice(0)) resume(); }, 0);
  });
  // For a driver that plays with real touches: the game as a script's dump line sees it now
  // (null before the game has started), and a promise of the end of the next frame.
  report.snapshot = () => {
    const ask = window.Module && window.Module._holdfast_snapshot;
    return ask ? JSON.parse(window.Module.UTF8ToString(ask())) : null;
  };
  report.afterFrame = () => new Promise((resume) => frameWaiters.push(resume));

  // What an automation run left: its event log and the snapshots its dump lines wrote in /run.
  function readEvents(module) {
    const FS = module.FS;
    try { report.events = FS.readFile(runFolder + '/events.jsonl', { encoding: 'utf8' }); } catch (e) {}
    report.dumps = {};
    for (const name of FS.readdir(runFolder)) {
      if (name.endsWith('.json')) report.dumps[name] = FS.readFile(runFolder + '/' + name, { encoding: 'utf8' });
    }
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: gameArguments,
    preRun: [function () { prepareFiles(window.Module); }],
    onSaveDurable: () => {
      report.durableSaves++;
      // A driver's fault must not reach the game, which is in the middle of its frame.
      try { if (report.onDurableSave) report.onDurableSave(); } catch (error) { console.error(error); }
    },
    onRuntimeInitialized: function () {
      report.gameStarted = true;
      status.remove();
    },
    print: (line) => { report.output.push(line); console.log(line); },
    printErr: (line) => { report.errors.push(line); console.warn(line); },
    onExit: (code) => { readEvents(window.Module); report.code = code; report.exited = true; },
    onAbort: (what) => { report.errors.push('abort: ' + what); report.code = 'abort'; report.exited = true; },
    setStatus: (text) => { if (text && status.isConnected) status.textContent = text; },
  };

  if ('serviceWorker' in navigator && query.get('offline') !== '0') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch((error) => {
        console.warn('holdfast: no offline copy', error);
      });
    });
  }
})();
