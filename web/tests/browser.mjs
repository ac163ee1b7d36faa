// What every page test needs: the built page served on loopback, and a browser engine from Debian driven as ZELQORIN_BROWSER picks.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import puppeteer from "puppeteer-core";
import { serveFolder } from "../serve.mjs";

export const site = process.env.ZELQORIN_SITE_DIR || path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../build/web");

// The window's design as the build read it from window/Form1.ui: its controls by the names the
// page gives them, its menu and its about box (window/read-design describes the file).
export const design = JSON.parse(readFileSync(process.env.ZELQORIN_DESIGN
  || path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../build/wasm/design.json"), "utf8"));
export const control = (name) => {
  const found = design.controls.find((c) => c.name === name);
  if (!found) throw new Error(`the design has no control ${name}`);
  return found;
};
export const caption = (name) => control(name).caption;

// The page's folder on a free port of loopback.
export const serve = () => serveFolder(site, 0);

// The engine the tests drive: Debian's chromium (the default) or firefox-esr through puppeteer-core,
// or WebKitGTK through its WebDriver (./webdriver.mjs).
export const engine = process.env.ZELQORIN_BROWSER || "chromium";
if (!["chromium", "firefox", "webkit"].includes(engine)) throw new Error(`ZELQORIN_BROWSER=${engine}: chromium, firefox or webkit`);

// A browser's executable, wherever PATH or the variable named has it; nothing is downloaded.
function executable(command, variable) {
  if (process.env[variable]) return process.env[variable];
  const found = spawnSync("sh", ["-c", `command -v ${command}`], { encoding: "utf8" }).stdout.trim();
  if (!found) throw new Error(`no ${command} on PATH: script/bootstrap installs Debian's`);
  return found;
}
export const chromiumPath = () => executable("chromium", "ZELQORIN_CHROMIUM");

// Debian's chromium as the tests run it, headless, with nothing of its own fetched or synced,
// reading Japanese; Lighthouse's launcher starts it the same way.
export function chromiumArgs() {
  const args = [
    "--headless=new",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-dev-shm-usage",
    "--lang=ja",
    // A Japanese player's browser reads Japanese: with English as its page language it offers
    // to translate the page, and then composites two more render passes on every frame the page
    // draws.
    "--accept-lang=ja",
  ];
  // Chromium will not start as root with its sandbox; the players are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return args;
}

async function launchChromium(profile) {
  const args = chromiumArgs();
  return puppeteer.launch({
    executablePath: chromiumPath(),
    userDataDir: profile,
    args,
    ignoreDefaultArgs: ["--enable-automation"],
    protocolTimeout: 60000,
  });
}

// Firefox over WebDriver BiDi, with the profile puppeteer writes for automation (no updates, no
// first-run pages, nothing fetched from the network), headless: its synthetic keys press buttons
// as real ones do. Its audio needs a sound server (script/session --sound gives one): without one
// an AudioContext stays suspended. BiDi emulates a phone's viewport, pixel ratio and user agent
// per page, but not its pointer: as on a phone, a finger is made the only pointer, for the whole
// browser, by the prefs Firefox reads its pointer's kind from.
function launchFirefox(profile, { phone }) {
  const touch = phone ? {
    "ui.primaryPointerCapabilities": 1, // coarse, no hover
    "ui.allPointerCapabilities": 1,
    "dom.maxtouchpoints.testing.value": 5, // navigator.maxTouchPoints, as on a phone
  } : {};
  return puppeteer.launch({
    browser: "firefox",
    executablePath: executable("firefox-esr", "ZELQORIN_FIREFOX"),
    userDataDir: profile,
    headless: true,
    extraPrefsFirefox: { "intl.accept_languages": "ja", ...touch },
    protocolTimeout: 60000,
  });
}

// The engine launched (the tests' own unless another is named), for the page on a desktop or,
// with phone, on a phone (where an engine emulates a phone per page, as Chromium does, phone
// changes nothing here).
export async function launch({ phone = false, engine: name = engine } = {}) {
  if (name === "webkit") return (await import("./webdriver.mjs")).launchWebKit({ phone });
  const profile = mkdtempSync(path.join(tmpdir(), `zelqorin-${name}-`));
  const browser = await (name === "firefox" ? launchFirefox : launchChromium)(profile, { phone });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// For a test of what only Chromium's DevTools protocol can drive: node:test's skip, with the
// reason, in the other engines.
export const chromiumOnly = (reason) => (engine === "chromium" ? {} : { skip: `${engine}: ${reason}` });

// Records every tone the page starts, with the time shown when it started: what the player
// hears, without a sound device.
export function recordTones() {
  window.tones = [];
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    const tone = create.call(this);
    const start = tone.start;
    tone.start = (...when) => {
      window.tones.push({ shown: document.getElementById("Label3").textContent, state: this.state, at: performance.now() });
      return start.apply(tone, when);
    };
    return tone;
  };
}

// Waits until the browser has let the audio that the player's first click readied run: at once
// in Chromium, after a frame or so in Firefox beside a sound server. A beep asked for before then
// is not heard. Between tones the audio rests, suspended.
export const audioReady = (page) =>
  page.waitForFunction(() => window.Module?.audioAllowed === true, { timeout: 10000 });
// Waits until the audio rests, no tone sounding or asked for: every beep asked for before has
// been heard, or dropped.
export const audioResting = (page) =>
  page.waitForFunction(() => Module.tonesSounding === 0 && Module.audio.state === "suspended", { timeout: 10000 });

// Waits until the game has wired the page and its faces are in.
export const gameReady = (page, timeout = 30000) =>
  page.waitForFunction(() => window.Module && Module.calledRun && document.fonts.status === "loaded", { timeout });

// Opens the page, at a viewport or as a device that puppeteer emulates, and waits for the game.
export async function open(browser, url, { viewport = { width: 800, height: 600 }, device } = {}) {
  const page = await browser.newPage();
  await (device ? page.emulate(device) : page.setViewport(viewport));
  await page.evaluateOnNewDocument(recordTones);
  await page.goto(url, { waitUntil: "load" });
  await gameReady(page);
  return page;
}

// The ids of the elements that the engine's own accessibility tree gives a role and a name: in
// Chromium through its DevTools protocol, in Firefox through WebDriver BiDi's accessibility
// locator, both as puppeteer's aria selector; a module driving another engine gives its page
// elementsWithRole (WebDriver's computed role and label) instead.
export async function elementsWithRole(page, role, name) {
  if (page.elementsWithRole) return page.elementsWithRole(role, name);
  const found = await page.$$(`::-p-aria([name=${JSON.stringify(name)}][role=${JSON.stringify(role)}])`);
  return Promise.all(found.map((element) => element.evaluate((e) => e.id)));
}

// What a control shows: an answer box's value, any other control's text.
export const text = (page, id) => page.$eval(`[id="${id}"]`, (element) => (element.tagName === "INPUT" ? element.value : element.textContent));
export const click = (page, id) => page.click(`[id="${id}"]`);

// Waits, frame by frame, until a control shows the text wanted.
export const waitForText = (page, id, wanted, timeout = 20000) =>
  page.waitForFunction(
    (id, wanted) => {
      const element = document.getElementById(id);
      return (element.tagName === "INPUT" ? element.value : element.textContent) === wanted;
    },
    { timeout, polling: "raf" },
    id,
    wanted);

// Notes, on every frame the browser draws, what Label3 shows, in which colour, and the audio's
// state.
export const sampleTime = (page) =>
  page.evaluate(() => {
    window.samples = [];
    const label = document.getElementById("Label3");
    const sample = () => {
      window.samples.push({ shown: label.textContent, color: getComputedStyle(label).color, audio: window.Module?.audio?.state, at: performance.now() });
      requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
  });

export const focused = (page) => page.evaluate(() => document.activeElement?.id ?? "");
export const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The page served and a browser launched (as launch() takes its options) before a file's tests,
// both gone after them.
export function servedInBrowser(options) {
  const session = {};
  before(async () => {
    session.server = await serve();
    session.browser = await launch(options);
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.stop();
  });
  return session;
}

// A one-second round (3 digits, hard) started and waited out: the digits it showed, and the
// answer box open.
export async function roundToAnswer(page) {
  await click(page, "Option2(2)");
  await click(page, "Option1(6)");
  await click(page, "Command1");
  const digits = await text(page, "Label1");
  await waitForText(page, "Label3", "0.00");
  return digits;
}
