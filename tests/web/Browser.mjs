// Debian's Chromium, headless, driven through the DevTools protocol on a pipe (no port, no package):
// a phone-sized page with touch, software WebGL, and the calls the browser test makes.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function findChromium() {
  if (process.env.HOLDFAST_CHROMIUM) return process.env.HOLDFAST_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(folder, name);
      try { accessSync(candidate, constants.X_OK); return candidate; } catch {}
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set HOLDFAST_CHROMIUM)');
}

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'holdfast-chromium-'));
    const flags = [
      '--headless=new', '--remote-debugging-pipe', '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
      '--disable-features=Translate,MediaRouter', '--autoplay-policy=user-gesture-required',
      // WebGL 2 through the software rasteriser: the same pictures on any machine.
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      `--user-data-dir=${profile}`, 'about:blank',
    ];
    // Chromium will not start as root with its sandbox; the game's players are never root.
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    const child = spawn(findChromium(), flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    child.stderr.on('data', () => {});
    const browser = new Browser(child, profile);
    await browser.attach();
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = '';
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  receive(chunk) {
    this.buffer += chunk.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  async attach() {
    const { targetInfos } = await this.send('Target.getTargets', {}, null);
    const page = targetInfos.find((target) => target.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, null);
    this.session = sessionId;
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    this.listeners.push((message) => {
      if (message.method === 'Runtime.consoleAPICalled')
        this.log(`page ${message.params.type}: ${message.params.args.map((a) => a.value ?? a.description).join(' ')}`);
      if (message.method === 'Runtime.exceptionThrown')
        this.log(`page exception: ${message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text}`);
    });
  }

  log(line) { if (process.env.HOLDFAST_WEB_VERBOSE) console.log(line); }

  // A phone in portrait: CSS pixels, the device's pixel ratio, and touch as its only pointer.
  async emulatePhone(width, height, ratio) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: true });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  async navigate(url) {
    const loaded = this.waitFor('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  // Source run in every page loaded from now on, before the page's own scripts; its number.
  async addStartScript(source) {
    const { identifier } = await this.send('Page.addScriptToEvaluateOnNewDocument', { source });
    return identifier;
  }

  removeStartScript(identifier) {
    return this.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  }

  waitFor(method) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method !== method) return;
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        resolve(message.params);
      };
      this.listeners.push(listener);
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the expression is truthy in the page; its value. While the page is being replaced
  // there is nothing to ask, and it is asked again.
  async until(expression, seconds, what = expression) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      let value = null;
      let problem = null;
      try { value = await this.evaluate(expression); } catch (error) { problem = error; }
      if (value) return value;
      if (Date.now() > deadline) throw problem || new Error(`timed out after ${seconds} s waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  // Fingers on the screen, in CSS pixels from the top left: [{id, x, y}, ...].
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    try { await Promise.race([this.send('Browser.close', {}, null), new Promise((r) => setTimeout(r, 3000))]); } catch {}
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    await this.exited;
    // The browser's helpers may still be writing into its profile for a moment after it exits.
    try { rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch {}
  }
}
