// What the page costs a player, beside a floor page that only counts down: its transfer and first draw in chromium, and the CPU and frames of a 4 s countdown in chromium, firefox-esr and WebKitGTK.
//
//   node web/tests/bench.mjs [ROUNDS]
import { existsSync, readFileSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { gameReady, launch, sampleTime, serve, site, sleep } from "./browser.mjs";

const rounds = Number(process.argv[2] || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The ratio of two medians, with the middle 95 % of the ratios that resampling the figures gives:
// one countdown's CPU swings by a tenth and more from the next on a shared machine.
function ratio(page, floor) {
  let seed = 1;
  const random = () => ((seed = (seed * 48271) % 2147483647) / 2147483647);
  const resample = (values) => values.map(() => values[Math.floor(random() * values.length)]);
  const ratios = Array.from({ length: 1000 }, () => median(resample(page)) / median(resample(floor))).sort((a, b) => a - b);
  return `${(median(page) / median(floor)).toFixed(2)} [${ratios[25].toFixed(2)}, ${ratios[974].toFixed(2)}]`;
}
const cell = (values, digits = 1) =>
  `${median(values).toFixed(digits)} [${Math.min(...values).toFixed(digits)}, ${Math.max(...values).toFixed(digits)}]`;

// The browser's process and every process it started.
function processes(browser) {
  const pids = [browser.process().pid];
  // Each thread has children of its own: Firefox starts its content processes from a thread
  // other than the main one.
  for (let i = 0; i < pids.length; i++) {
    try {
      for (const thread of readdirSync(`/proc/${pids[i]}/task`)) {
        const children = readFileSync(`/proc/${pids[i]}/task/${thread}/children`, "utf8").trim();
        if (children) pids.push(...children.split(" ").map(Number));
      }
    } catch {}
  }
  return pids;
}

// The CPU time of each thread of the browser's processes, in milliseconds, from the kernel's
// count in nanoseconds: a process's own figure is in hundredths of a second, a good part of
// what a countdown's threads spend.
function cpuTimes(browser) {
  const times = new Map();
  for (const pid of processes(browser)) {
    try {
      for (const thread of readdirSync(`/proc/${pid}/task`)) {
        times.set(`${pid}/${thread}`, Number(readFileSync(`/proc/${pid}/task/${thread}/schedstat`, "utf8").split(" ")[0]) / 1e6);
      }
    } catch {}
  }
  return times;
}

// What the browser's threads have spent since the times before were taken: one that has ended
// since (a closed tab's) is left out, rather than its whole life taken off, and one begun since
// counts whole.
function cpuSince(browser, before) {
  let spent = 0;
  for (const [thread, time] of cpuTimes(browser)) spent += time - (before.get(thread) ?? 0);
  return spent;
}

// Waits, for up to 5 s, until only the processes given are left: a closed tab's
// renderer winds down on its own time, which is counted to nobody.
async function settled(browser, pids) {
  for (let waited = 0; waited < 5000; waited += 50) {
    if (processes(browser).every((pid) => pids.includes(pid))) return;
    await sleep(50);
  }
}

// The floor: a page that changes one label's text on every frame and does nothing else, the
// label in the face, box and place of the game's time as the engine has just drawn it. Where
// the time's box lies matters to the engine: across the edge of two of its raster tiles, as
// the design's place puts it in an 800-pixel window, every frame rasters two tiles, not one.
const floorPage = (time) => `<!doctype html><meta charset="utf-8"><style>
@font-face { font-family: "Zelqorin Gothic"; src: url("/fonts/zelqorin-gothic.woff2") format("woff2"); }
body { margin: 0; background: #000; color: #fff }
#Label3 { position: absolute; left: ${time.left}px; top: ${time.top}px; width: ${time.width}px; height: ${time.height}px;
  box-sizing: border-box; padding-left: ${time.paddingLeft}; border: ${time.border} solid #fff;
  font: ${time.font}; line-height: calc(${time.height}px - 2 * ${time.border}); white-space: nowrap; overflow: hidden }
</style><div id="Label3">TIME</div><script>
const label = document.getElementById("Label3");
window.count = (seconds) => new Promise((done) => {
  const end = performance.now() + seconds * 1000;
  const frame = (now) => {
    const left = Math.max(0, end - now);
    label.textContent = (Math.trunc(left / 10) / 100).toString();
    if (left > 0) requestAnimationFrame(frame); else done();
  };
  requestAnimationFrame(frame);
});
</script>`;

// The time the page's main thread has been busy, in milliseconds: a figure of chromium's
// DevTools protocol, which the other engines do not give.
const sessions = new WeakMap();
async function mainThread(page) {
  if (!sessions.has(page)) {
    const session = await page.createCDPSession();
    await session.send("Performance.enable");
    sessions.set(page, session);
  }
  const { metrics } = await sessions.get(page).send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value * 1000;
}

const server = await serve();

// A first visit, on a fresh profile of chromium's: the files fetched, as they are and as the
// server sent them in the coding the browser asked for, the service worker's own fetches
// included; the first draw; then, on a fresh profile again, the time to the game wired.
async function firstVisit(browser, figures) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  server.served.bytes = 0;
  server.served.files.clear();
  await page.goto(server.url, { waitUntil: "load" });
  await gameReady(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(200);
  figures.files.push(server.served.files.size);
  figures.size.push([...server.served.files].reduce((sum, file) => sum + statSync(file).size, 0) / 1024);
  figures.sent.push(server.served.bytes / 1024);
  figures.firstDraw.push(await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN));
  await page.close();
  await context.close();

  const second = await browser.createBrowserContext();
  const game = await second.newPage();
  await game.evaluateOnNewDocument(() => {
    const check = () => (window.Module && Module.calledRun ? (window.readyAt = performance.now()) : requestAnimationFrame(check));
    requestAnimationFrame(check);
  });
  await game.goto(server.url, { waitUntil: "load" });
  await game.waitForFunction(() => window.readyAt !== undefined);
  figures.ready.push(await game.evaluate(() => window.readyAt));
  await game.close();
  await second.close();
}

// The countdowns, the page's and the floor's, each in a tab of the browser's own profile, up
// since the start (a profile just made still reads its databases for seconds), each alone on
// the screen and waited out from within the page, so that the driver adds nothing to either.
// 4 s countdowns (6 digits, normal) are started from the keyboard, so that no pointer rests on
// the page, as none rests on the floor: wherever one rests, the browser hit-tests it again
// after every frame's layout and sends the window its cursor, for the floor's one label as for
// the game's forty elements. A tab's first countdown pays once for what later ones find ready
// (the audio the first START readies, the code each path first runs); the second is what every
// round after costs, and the figure the bench sets against the floor. A tab before it plays the
// same two countdowns without Web Audio, for what the page's drawing costs alone. Then the game
// and the floor again with the pointer resting where it pressed START and on the floor's label;
// then one more countdown, its frames noted. The service worker keeps its copy of every file
// once the page is up: that is done, and the page settled, before anything is counted.
async function countdowns(browser, figures, { busy }) {
  // Resolves when the time, having counted, shows 0.00; fails if it never starts.
  const timeUp = () => new Promise((done, fail) => {
    const label = document.getElementById("Label3");
    const since = performance.now();
    let started = false;
    const check = () => {
      started ||= label.textContent !== "0.00";
      if (started && label.textContent === "0.00") done();
      else if (!started && performance.now() - since > 5000) fail(new Error("the countdown did not start"));
      else setTimeout(check, 100);
    };
    check();
  });
  // The CPU of a countdown, and the main thread's busy time where the engine tells it.
  const counted = async (page, count, cpu, main) => {
    const [before, busyBefore] = [cpuTimes(browser), busy && (await mainThread(page))];
    await count();
    cpu.push(cpuSince(browser, before));
    if (busy && main) main.push((await mainThread(page)) - busyBefore);
    await sleep(500);
  };
  // A tab of the game, settled, its round chosen and START focused; without audio, a page whose
  // browser has no Web Audio.
  const gameTab = async ({ audio }) => {
    const tab = await browser.newPage();
    if (!audio) await tab.evaluateOnNewDocument(() => { delete window.AudioContext; delete window.webkitAudioContext; });
    await tab.setViewport({ width: 800, height: 600 });
    await tab.goto(server.url, { waitUntil: "load" });
    await gameReady(tab);
    await tab.evaluate(() => navigator.serviceWorker.ready);
    await sleep(1000);
    await tab.focus("[id='Option1(5)']");
    await tab.keyboard.press(" ");
    await tab.focus("#Command1");
    return tab;
  };
  const fromTheKeyboard = (tab) => async () => {
    await tab.keyboard.press(" ");
    await tab.evaluate(timeUp);
  };
  const running = processes(browser);
  // What the page's drawing costs alone, its beeps unheard.
  const silent = await gameTab({ audio: false });
  await counted(silent, fromTheKeyboard(silent), []);
  await counted(silent, fromTheKeyboard(silent), figures.silentCpu);
  await silent.close();
  await settled(browser, running);

  const countdown = await gameTab({ audio: true });
  await counted(countdown, fromTheKeyboard(countdown), figures.gameFirstCpu);
  await counted(countdown, fromTheKeyboard(countdown), figures.gameCpu, figures.gameMain);
  await counted(countdown, async () => {
    await countdown.click("#Command1");
    await countdown.evaluate(timeUp);
  }, figures.gamePointerCpu);
  await sampleTime(countdown);
  await countdown.click("#Command1");
  await countdown.evaluate(timeUp);
  const samples = await countdown.evaluate(() => window.samples.map((s) => s.shown));
  const counting = samples.filter((s) => s !== "4.00" && s !== "0.00");
  figures.drawn.push((100 * new Set(counting).size) / 400);
  figures.fps.push(counting.length / 4);
  const time = await countdown.$eval("#Label3", (label) => {
    const box = label.getBoundingClientRect();
    const style = getComputedStyle(label);
    return { left: box.left, top: box.top, width: box.width, height: box.height, paddingLeft: style.paddingLeft,
      border: style.borderTopWidth, font: `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}` };
  });
  await countdown.close();
  await settled(browser, running);

  // On the page's origin, for its face.
  const floor = await browser.newPage();
  await floor.setViewport({ width: 800, height: 600 });
  await floor.goto(server.url + "fonts/LICENSE.txt");
  await floor.setContent(floorPage(time));
  await floor.evaluate((font) => document.fonts.load(font), time.font);
  await sleep(1000);
  const count = () => floor.evaluate(() => window.count(4));
  await counted(floor, count, figures.floorFirstCpu);
  await counted(floor, count, figures.floorCpu, figures.floorMain);
  const box = await floor.$eval("#Label3", (label) => label.getBoundingClientRect().toJSON());
  await floor.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await counted(floor, count, figures.floorPointerCpu);
  await floor.close();
}

const newFigures = () => ({ size: [], sent: [], files: [], firstDraw: [], ready: [], gameFirstCpu: [], floorFirstCpu: [],
  gameCpu: [], floorCpu: [], silentCpu: [], gameMain: [], floorMain: [], gamePointerCpu: [], floorPointerCpu: [], drawn: [], fps: [] });
// Each engine, by the name launch() takes and the one the tables give it. Only chromium's
// DevTools protocol gives a fresh profile's first visit and the main thread's busy time.
const engines = [["chromium", "chromium"], ["firefox", "firefox-esr"], ["webkit", "WebKitGTK's MiniBrowser"]]
  .map(([engine, title]) => ({ engine, title, devTools: engine === "chromium", figures: newFigures() }));
for (const { engine, devTools, figures } of engines) {
  const browser = await launch({ engine });
  for (let round = 0; round < rounds; round++) {
    if (devTools) await firstVisit(browser, figures);
    await countdowns(browser, figures, { busy: devTools });
    console.error(`bench: the page in ${engine}, round ${round + 1} of ${rounds} done`);
  }
  await browser.close();
}
await server.stop();

// The page's files, not the coded copies the build keeps beside them.
const files = readdirSync(site, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .filter((entry) => !/\.(br|gz)$/.test(entry.name) || !existsSync(path.join(entry.parentPath ?? entry.path, entry.name.slice(0, -3))))
  .length;
const print = (title, rows) => {
  console.log(`${title.padEnd(56)} ${"page: median [min, max]".padStart(26)} ${"floor: median [min, max]".padStart(26)}`);
  for (const [row, page, floor] of rows) console.log(`${row.padEnd(56)} ${page.padStart(26)} ${floor.padStart(26)}`);
};
// An engine's countdown rows, and its ratios.
const countdownRows = ({ figures, devTools }) => [
  ["CPU of the browser, a tab's first 4 s countdown (ms)", cell(figures.gameFirstCpu, 0), cell(figures.floorFirstCpu, 0)],
  ["CPU of the browser, the next 4 s countdown (ms)", cell(figures.gameCpu, 0), cell(figures.floorCpu, 0)],
  ["the same, the page without Web Audio (ms)", cell(figures.silentCpu, 0), ""],
  ...(devTools ? [["main thread busy, same (ms)", cell(figures.gameMain, 0), cell(figures.floorMain, 0)]] : []),
  ["CPU of the browser, the pointer on the page (ms)", cell(figures.gamePointerCpu, 0), cell(figures.floorPointerCpu, 0)],
  ["hundredths drawn (%)", cell(figures.drawn), ""],
  ["frames a second", cell(figures.fps), ""],
];
const ratios = ({ figures, devTools }) => `CPU ${ratio(figures.gameCpu, figures.floorCpu)}, without Web Audio ${ratio(figures.silentCpu, figures.floorCpu)}`
  + (devTools ? `, main thread ${ratio(figures.gameMain, figures.floorMain)}` : "")
  + `, the first countdown ${ratio(figures.gameFirstCpu, figures.floorFirstCpu)}`
  + `, with the pointer ${ratio(figures.gamePointerCpu, figures.floorPointerCpu)}`;
for (const engine of engines) {
  const { title, devTools, figures } = engine;
  print(`the page in ${title}`, [
    ...(devTools ? [
      [`files of a first visit, as they are (kB; ${median(figures.files)} of ${files})`, cell(figures.size), ""],
      ["the same as sent, compressed (kB)", cell(figures.sent), ""],
      ["first draw, from navigation (ms)", cell(figures.firstDraw), ""],
      ["the game wired, from navigation (ms)", cell(figures.ready), ""],
    ] : []),
    ...countdownRows(engine),
  ]);
}
for (const engine of engines) console.log(`page ÷ floor in ${engine.title}: ${ratios(engine)}`);
console.log("  (ratio of the medians [the middle 95 % of 1000 resamplings of the figures])");
