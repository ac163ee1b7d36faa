// WebKitGTK for the page's tests: its MiniBrowser driven by WebKitWebDriver over W3C WebDriver classic, offered as the part of puppeteer's Browser and Page that the tests use.
//
// MiniBrowser has no headless mode: it needs an X display, and a window manager to minimize a
// window (the one way WebDriver has of taking a page out of view). script/session --wm openbox
// gives both, and a sound server. Each page is a window of its own; the page brought to the front
// is the one window not minimized, as a browser shows one tab of a window at a time.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";

// Debian ships MiniBrowser with the library, in the library's folder of the machine's architecture.
export function miniBrowserPath() {
  const found = readdirSync("/usr/lib").map((folder) => path.join("/usr/lib", folder, "webkit2gtk-4.1", "MiniBrowser")).find(existsSync);
  if (!found) throw new Error("no MiniBrowser: script/bootstrap browser installs webkit2gtk-driver, and the library that has it");
  return found;
}
const driverPath = "/usr/bin/WebKitWebDriver";

// MiniBrowser's toolbar is wider than a phone: a style of the profile's own draws it as small as
// it goes, so that its window comes down to a phone's width.
const toolbarStyle = `* { font-size: 4px; -gtk-icon-transform: scale(0.25); }
button, entry, toolbar { min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; }
`;

// The key names puppeteer takes, as WebDriver's code points; any other key is its own character.
const keys = {
  Tab: "\uE004", Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003", Delete: "\uE017", Shift: "\uE008",
  Control: "\uE009", Alt: "\uE00A", Meta: "\uE03D", Space: "\uE00D", Home: "\uE011", End: "\uE010",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015",
};
const keyValue = (key) => keys[key] ?? key;

const freePort = () => new Promise((resolve, reject) => {
  const probe = createServer();
  probe.on("error", reject);
  probe.listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

class WebDriverError extends Error {}

// One WebDriver session: its commands one at a time, each in the window it names, as WebDriver
// has one current window per session.
class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
    this.current = null;
    this.queue = Promise.resolve();
  }

  static async request(base, method, route, body) {
    const response = await fetch(base + route, {
      method,
      headers: body === undefined ? {} : { "content-type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value && typeof value === "object" && value.error) {
      throw new WebDriverError(`${method} ${route}: ${value.error}: ${value.message}`);
    }
    return value;
  }

  // Commands that work takes (given a function that sends one), after the ones asked for before
  // them, in the window given (if any).
  batch(window, work) {
    const done = this.queue.then(async () => {
      if (window && window !== this.current) {
        await Session.request(this.base, "POST", `/session/${this.id}/window`, { handle: window });
        this.current = window;
      }
      return work((method, route, body) => Session.request(this.base, method, `/session/${this.id}${route}`, body));
    });
    this.queue = done.catch(() => {});
    return done;
  }

  run(window, method, route, body) {
    return this.batch(window, (send) => send(method, route, body));
  }
}

// A process's state from /proc: its parent, and whether it still runs (a zombie runs no more).
const processStat = (pid) => {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /s, "").split(" ");
    return { state: fields[0], parent: Number(fields[1]) };
  } catch {
    return null;
  }
};
const running = (pid) => {
  const stat = processStat(pid);
  return stat !== null && stat.state !== "Z" && stat.state !== "X";
};
const descendants = (root) => {
  const parents = new Map(readdirSync("/proc").filter((name) => /^\d+$/.test(name))
    .map((pid) => [Number(pid), processStat(pid)?.parent]));
  const found = [];
  const visit = (pid) => {
    for (const [child, parent] of parents) {
      if (parent === pid) {
        found.push(child);
        visit(child);
      }
    }
  };
  visit(root);
  return found;
};

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

class Keyboard {
  constructor(page) {
    this.page = page;
  }

  // The keyboard is one input source for the whole session, so that a key held down (Shift)
  // stays down over the keys pressed after it.
  send(actions) {
    return this.page.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }

  down(key) {
    return this.send([{ type: "keyDown", value: keyValue(key) }]);
  }

  up(key) {
    return this.send([{ type: "keyUp", value: keyValue(key) }]);
  }

  press(key) {
    return this.send([{ type: "keyDown", value: keyValue(key) }, { type: "keyUp", value: keyValue(key) }]);
  }

  type(text) {
    return this.send([...text].flatMap((c) => [{ type: "keyDown", value: c }, { type: "keyUp", value: c }]));
  }
}

// One pointer's actions at a point of the page: moved there, and pressed and let go if asked.
const pointerAt = (page, id, pointerType, x, y, { press }) => page.command("POST", "/actions", { actions: [{
  type: "pointer", id, parameters: { pointerType },
  actions: [
    { type: "pointerMove", x: Math.round(x), y: Math.round(y) },
    ...(press ? [{ type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }] : []),
  ],
}] });

// The mouse, as puppeteer's: moved to rest on a point of the page, or clicked there.
class Mouse {
  constructor(page) {
    this.page = page;
  }

  move(x, y) {
    return pointerAt(this.page, "mouse", "mouse", x, y, { press: false });
  }

  click(x, y) {
    return pointerAt(this.page, "mouse", "mouse", x, y, { press: true });
  }
}

class Touchscreen {
  constructor(page) {
    this.page = page;
  }

  tap(x, y) {
    return pointerAt(this.page, "finger", "touch", x, y, { press: true });
  }
}

// A script run in the page: a function's source, called with the arguments given, or an expression.
const callSource = (fn) => (typeof fn === "function" ? `return (${fn}).apply(null, arguments);` : `return (0, eval)(${JSON.stringify(fn)});`);

class Page {
  constructor(browser, window) {
    this.browser = browser;
    this.window = window;
    this.viewport = { width: 800, height: 600 };
    this.minimized = false;
    this.newDocumentScripts = [];
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.touchscreen = new Touchscreen(this);
  }

  command(method, route, body) {
    return this.browser.session.run(this.window, method, route, body);
  }

  evaluate(fn, ...args) {
    // Execute Script waits for a promise the script returns.
    return this.command("POST", "/execute/sync", { script: callSource(fn), args });
  }

  $eval(selector, fn, ...args) {
    return this.command("POST", "/execute/sync", {
      script: `const element = document.querySelector(arguments[0]);
        if (!element) throw new Error("no element matches " + arguments[0]);
        return (${fn}).apply(null, [element, ...Array.prototype.slice.call(arguments, 1)]);`,
      args: [selector, ...args],
    });
  }

  $$eval(selector, fn, ...args) {
    return this.command("POST", "/execute/sync", {
      script: `return (${fn}).apply(null, [Array.from(document.querySelectorAll(arguments[0])), ...Array.prototype.slice.call(arguments, 1)]);`,
      args: [selector, ...args],
    });
  }

  // Checks the function at once and then on every frame the page draws (or every `polling`
  // milliseconds), in the page, so that the answer comes the frame it turns true.
  async waitForFunction(fn, { timeout = 30000, polling = "raf" } = {}, ...args) {
    const outcome = await this.command("POST", "/execute/sync", {
      script: `const [timeout, polling, ...args] = arguments;
        const test = ${typeof fn === "function" ? fn : `() => (0, eval)(${JSON.stringify(fn)})`};
        return new Promise((resolve, reject) => {
          const timer = setTimeout(() => resolve("timeout"), timeout);
          const check = () => {
            let value;
            try {
              value = test.apply(null, args);
            } catch (error) {
              clearTimeout(timer);
              reject(error);
              return;
            }
            if (value) {
              clearTimeout(timer);
              resolve("true");
            } else if (polling === "raf") {
              requestAnimationFrame(check);
            } else {
              setTimeout(check, polling);
            }
          };
          check();
        });`,
      args: [timeout, polling, ...args],
    });
    if (outcome === "timeout") throw new Error(`waitForFunction timed out after ${timeout} ms: ${fn}`);
  }

  // WebDriver has no script that runs before a document's own: these run once it has loaded.
  async evaluateOnNewDocument(fn, ...args) {
    this.newDocumentScripts.push([fn, args]);
  }

  async loaded() {
    for (const [fn, args] of this.newDocumentScripts) await this.evaluate(fn, ...args);
  }

  async goto(url) {
    await this.command("POST", "/url", { url });
    await this.loaded();
  }

  async reload() {
    await this.command("POST", "/refresh", {});
    await this.loaded();
  }

  // A new document loaded in the page: the old one is marked now, before the action that
  // navigates is sent, and the page asked until a document without the mark has loaded.
  async waitForNavigation({ timeout = 30000 } = {}) {
    const mark = `${Date.now()}-${Math.random()}`;
    await this.evaluate((mark) => (window.zelqorinOldDocument = mark), mark);
    const deadline = Date.now() + timeout;
    for (;;) {
      const state = await this.evaluate((mark) => (window.zelqorinOldDocument === mark ? "old" : document.readyState), mark)
        .catch(() => "navigating");
      if (state === "complete") break;
      if (Date.now() > deadline) throw new Error(`no navigation within ${timeout} ms`);
      await sleep(20);
    }
    await this.loaded();
  }

  // As puppeteer clicks: the element scrolled into view, and the mouse pressed at its middle.
  async click(selector) {
    const { x, y } = await this.$eval(selector, (element) => {
      element.scrollIntoView({ block: "nearest", inline: "nearest" });
      const box = element.getClientRects()[0] ?? element.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    await this.mouse.click(x, y);
  }

  focus(selector) {
    return this.$eval(selector, (element) => element.focus());
  }

  // The window sized so that the page, not the window, gets the size asked: what MiniBrowser's
  // toolbar adds to the page's size is measured once, on the first page, and added.
  async setViewport({ width, height }) {
    this.viewport = { width, height };
    for (let attempt = 0; attempt < 3; attempt++) {
      const [addWidth, addHeight] = this.browser.chrome ?? [0, 0];
      const window = await this.command("POST", "/window/rect", { width: width + addWidth, height: height + addHeight });
      this.minimized = false;
      const inner = await this.settledSize(this.browser.chrome && [window.width - addWidth, window.height - addHeight]);
      this.browser.chrome = [window.width - inner[0], window.height - inner[1]];
      if (inner[0] === width && inner[1] === height) return;
    }
    throw new Error(`MiniBrowser's page stays ${await this.innerSize()}, not ${width} × ${height}`);
  }

  innerSize() {
    return this.evaluate(() => [innerWidth, innerHeight]);
  }

  // The page's size once it has taken its window's, which it learns a moment after the window
  // has it: the size expected, or, where none is known yet or the toolbar's has changed, the
  // size that stays the same for a while.
  async settledSize(expected) {
    const steady = expected ? 40 : 8;
    let last = [];
    for (let same = 0, waited = 0; waited < 5000; waited += 25) {
      const size = await this.innerSize();
      if (expected && size[0] === expected[0] && size[1] === expected[1]) return size;
      same = size[0] === last[0] && size[1] === last[1] ? same + 1 : 0;
      if (same >= steady) return size;
      last = size;
      await sleep(25);
    }
    return last;
  }

  // A device as far as WebKitGTK can be one: its viewport. Its pixel ratio, touch and pointer
  // come from the display's own devices (Xvfb has a mouse, no touchscreen), and WebKitGTK has
  // no way to make them up for a page.
  emulate({ viewport }) {
    return this.setViewport(viewport);
  }

  // The other pages minimized, and this one shown: each waited for until the page itself says so.
  async bringToFront() {
    for (const other of this.browser.pages) {
      if (other === this || other.minimized) continue;
      await other.command("POST", "/window/minimize", {});
      other.minimized = true;
      await other.waitForVisibility("hidden");
    }
    if (this.minimized) {
      await this.setViewport(this.viewport);
      await this.waitForVisibility("visible");
    }
  }

  async waitForVisibility(state) {
    const deadline = Date.now() + 10000;
    while ((await this.evaluate(() => document.visibilityState)) !== state) {
      if (Date.now() > deadline) throw new Error(`the page did not turn ${state}`);
      await sleep(10);
    }
  }

  async screenshot({ type = "png" } = {}) {
    if (type !== "png") throw new Error("WebDriver takes screenshots in PNG only");
    // WebKit's screenshot is of the frame last drawn: what changed since is drawn first.
    await this.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  title() {
    return this.command("GET", "/title");
  }

  async setContent(html) {
    await this.evaluate((html) => {
      document.open();
      document.write(html);
      document.close();
    }, html);
    await this.waitForFunction(() => document.readyState === "complete", { polling: 10 });
  }

  // The ids of the elements to which the engine gives the role and accessible name asked for:
  // what WebDriver has of the accessibility tree is each element's computed role and label.
  elementsWithRole(role, name) {
    return this.browser.session.batch(this.window, async (send) => {
      const elements = (await send("POST", "/elements", { using: "css selector", value: "body *" })).map((e) => Object.values(e)[0]);
      // An element the engine leaves out of its tree has no role for WebDriver to give.
      const roles = await Promise.all(elements.map((element) => send("GET", `/element/${element}/computedrole`).catch(() => "")));
      const withRole = elements.filter((element, i) => roles[i] === role);
      const names = await Promise.all(withRole.map((element) => send("GET", `/element/${element}/computedlabel`)));
      const named = withRole.filter((element, i) => names[i] === name);
      return Promise.all(named.map((element) => send("GET", `/element/${element}/property/id`)));
    });
  }

  async close() {
    await this.browser.closePage(this);
  }
}

class Browser {
  constructor(driver, session, initialWindow, profile) {
    this.driver = driver;
    this.session = session;
    this.profile = profile;
    this.pages = [];
    // The session's first window stays, minimized and blank, for the session's life: closing a
    // session's last window would end it, and a new window is opened from an open one. It is no
    // page either: MiniBrowser gives it the focus in its address bar, and a document loaded there
    // takes no autofocus.
    this.home = initialWindow;
    this.homeMinimized = false;
    // The window the next page gets.
    this.spare = null;
    // What MiniBrowser's window adds to the page's size, width and height, once measured.
    this.chrome = null;
  }

  // The process the browser's own processes descend from, as puppeteer's browser gives it.
  process() {
    return this.driver;
  }

  // A page comes in front of the others at once, as a new tab does: its window was made ready
  // beforehand, and the next one is made once it is in front. A new window takes MiniBrowser a
  // while (a second on two busy processors), in which a round of the page behind it runs on.
  async newPage() {
    if (!this.homeMinimized) {
      await this.session.run(this.home, "POST", "/window/minimize", {});
      this.homeMinimized = true;
    }
    const page = this.spare ?? await this.readyWindow();
    this.spare = null;
    this.pages.push(page);
    await page.bringToFront();
    this.spare = await this.readyWindow();
    return page;
  }

  // A window with a blank page, at the viewport a page opens with, and with the keyboard focus
  // in its view: MiniBrowser gives a new window's focus to its address bar, and a document in a
  // view without it takes no autofocus. A click in the blank page gives the view the focus, as a
  // player's click would.
  async readyWindow() {
    const { handle } = await this.session.run(this.home, "POST", "/window/new", { type: "window" });
    const page = new Page(this, handle);
    await page.setViewport(page.viewport);
    await page.mouse.click(0, 0);
    return page;
  }

  async closePage(page) {
    this.pages = this.pages.filter((p) => p !== page);
    await page.command("DELETE", "/window");
    this.session.current = null;
  }

  // The session ended, which ends MiniBrowser; its web and network processes end after it, and
  // are waited for, that none still writes to the profile as it goes.
  async close() {
    const browserProcesses = descendants(this.driver.pid);
    try {
      await this.session.run(null, "DELETE", "");
    } finally {
      for (let waited = 0; browserProcesses.some(running) && waited < 10000; waited += 50) await sleep(50);
      const ended = new Promise((resolve) => (this.driver.exitCode === null ? this.driver.once("exit", resolve) : resolve()));
      this.driver.kill();
      await ended;
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  }
}

// WebKitWebDriver on a free port of loopback, and a session of MiniBrowser with a profile of its
// own (its data and caches: the service worker's copy of the page among them).
export async function launchWebKit({ binary = process.env.ZELQORIN_MINIBROWSER || miniBrowserPath(), args = [] } = {}) {
  if (!process.env.DISPLAY) throw new Error("MiniBrowser needs an X display: run the test under script/session --wm openbox --sound");
  const profile = mkdtempSync(path.join(tmpdir(), "zelqorin-webkit-"));
  mkdirSync(path.join(profile, "config", "gtk-3.0"), { recursive: true });
  writeFileSync(path.join(profile, "config", "gtk-3.0", "gtk.css"), toolbarStyle);
  const port = await freePort();
  const log = [];
  const driver = spawn(driverPath, [`--port=${port}`, "--host=127.0.0.1"], {
    stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, XDG_DATA_HOME: path.join(profile, "data"), XDG_CACHE_HOME: path.join(profile, "cache"),
      XDG_CONFIG_HOME: path.join(profile, "config"), HOME: profile, MESA_SHADER_CACHE_DISABLE: "true" },
  });
  driver.stdout.on("data", (chunk) => log.push(chunk));
  driver.stderr.on("data", (chunk) => log.push(chunk));
  const base = `http://127.0.0.1:${port}`;
  const failed = (why) => {
    driver.kill();
    rmSync(profile, { recursive: true, force: true });
    return new Error(`${why}\n${Buffer.concat(log).toString()}`);
  };
  for (let waited = 0; ; waited += 50) {
    if (driver.exitCode !== null) throw failed("WebKitWebDriver ended at its start");
    try {
      await Session.request(base, "GET", "/status");
      break;
    } catch (error) {
      if (waited > 10000) throw failed(`WebKitWebDriver did not answer on port ${port}: ${error.message}`);
      await sleep(50);
    }
  }
  let created;
  try {
    created = await Session.request(base, "POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] },
      // A round's waits are the page's own, and end by themselves: no script is cut short.
      timeouts: { script: null, pageLoad: 60000, implicit: 0 },
    } } });
  } catch (error) {
    throw failed(error.message);
  }
  const session = new Session(base, created.sessionId);
  const window = await session.run(null, "GET", "/window");
  return new Browser(driver, session, window, profile);
}
