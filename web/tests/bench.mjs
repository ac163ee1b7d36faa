// What the page costs a player, beside the browser's own floor: its transfer, its first draw, and the CPU and frames of a 4 s countdown.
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

// The CPU time of the browser and every process it started, in milliseconds, by process.
function cpuTimes(browser) {
  const clockTicks = 100;
  const pids = [browser.process().pid];
  for (let i = 0; i < pids.length; i++) {
    try {
      const children = readFileSync(`/proc/${pids[i]}/task/${pids[i]}/children`, "utf8").trim();
      if (children) pids.push(...children.split(" ").map(Number));
    } catch {}
  }
  const times = new Map();
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      times.set(pid, ((Number(fields[11]) + Number(fields[12])) * 1000) / clockTicks);
    } catch {}
  }
  return times;
}

// What the browser's processes have spent since the times before were taken: a process that
// has ended since (a closed tab's) is left out, rather than its whole life taken off.
function cpuSince(browser, before) {
  let spent = 0;
  for (const [pid, time] of cpuTimes(browser)) spent += time - (before.get(pid) ?? 0);
  return spent;
}

// Waits, for up to 5 s, until only the processes of the times given are left: a closed tab's
// renderer winds down on its own time, which is counted to nobody.
async function settled(browser, times) {
  for (let waited = 0; waited < 5000; waited += 50) {
    if ([...cpuTimes(browser).keys()].every((pid) => times.has(pid))) return;
    await sleep(50);
  }
}

// The floor: a page that changes one label's text on every frame, in the same face and box as
// the game's time, and does nothing else.
const floorPage = `<!doctype html><meta charset="utf-8"><style>
@font-face { font-family: "Zelqorin Gothic"; src: url("/fonts/zelqorin-gothic.woff2") format("woff2"); }
body { margin: 0; background: #000; color: #fff }
#Label3 { position: absolute; left: 32px; top: 154px; width: 89px; height: 33px; box-sizing: border-box;
  padding-left: 3px; border: 1px solid #fff; font: italic bold 32px "Zelqorin Gothic"; white-space: nowrap; overflow: hidden }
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

const server = await serve();
const browser = await launch();
const figures = { size: [], sent: [], files: [], firstDraw: [], ready: [], gameCpu: [], floorCpu: [], gameMain: [], floorMain: [],
  gamePointerCpu: [], floorPointerCpu: [], drawn: [], fps: [] };

// The time the page's main thread has been busy, in milliseconds.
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

for (let round = 0; round < rounds; round++) {
  // A first visit: no cache, no service worker; then the service worker's own fetches.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  server.served.bytes = 0;
  server.served.files.clear();
  await page.goto(server.url, { waitUntil: "load" });
  await gameReady(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(200);
  // The files fetched, as they are, and the bytes the server sent for them in the coding the
  // browser asked for.
  figures.files.push(server.served.files.size);
  figures.size.push([...server.served.files].reduce((sum, file) => sum + statSync(file).size, 0) / 1024);
  figures.sent.push(server.served.bytes / 1024);
  figures.firstDraw.push(await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN));
  await page.close();
  await context.close();

  // The window's time to the game wired, on a fresh context again.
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

  // The countdowns, the page's and the floor's, each in a tab of the browser's own profile, up
  // since the start (a profile just made still reads its databases for seconds), each alone on
  // the screen and waited out from within the page, so that the driver adds nothing to either.
  // A 4 s countdown (6 digits, normal) is started from the keyboard, so that no pointer rests on
  // the page, as none rests on the floor: wherever one rests, the browser hit-tests it again
  // after every frame's layout and sends the window its cursor, for the floor's one label as for
  // the game's forty elements. Then both again with the pointer resting where it pressed START
  // and on the floor's label; then one more countdown, its frames noted. The service worker
  // keeps its copy of every file once the page is up: that is done, and the page settled,
  // before anything is counted.
  const timeUp = () => new Promise((done) => {
    const label = document.getElementById("Label3");
    let started = false;
    const check = () => {
      started ||= label.textContent !== "0.00";
      if (started && label.textContent === "0.00") done();
      else setTimeout(check, 100);
    };
    check();
  });
  const running = cpuTimes(browser);
  const countdown = await browser.newPage();
  await countdown.goto(server.url, { waitUntil: "load" });
  await gameReady(countdown);
  await countdown.evaluate(() => navigator.serviceWorker.ready);
  await sleep(1000);
  await countdown.focus("[id='Option1(5)']");
  await countdown.keyboard.press("Space");
  await countdown.focus("#Command1");
  let [before, main] = [cpuTimes(browser), await mainThread(countdown)];
  await countdown.keyboard.press("Space");
  await countdown.evaluate(timeUp);
  figures.gameCpu.push(cpuSince(browser, before));
  figures.gameMain.push((await mainThread(countdown)) - main);
  await sleep(500);
  before = cpuTimes(browser);
  await countdown.click("#Command1");
  await countdown.evaluate(timeUp);
  figures.gamePointerCpu.push(cpuSince(browser, before));
  await sampleTime(countdown);
  await countdown.click("#Command1");
  await countdown.evaluate(timeUp);
  const samples = await countdown.evaluate(() => window.samples.map((s) => s.shown));
  const counting = samples.filter((s) => s !== "4.00" && s !== "0.00");
  figures.drawn.push((100 * new Set(counting).size) / 400);
  figures.fps.push(counting.length / 4);
  await countdown.close();
  await settled(browser, running);

  // On the page's origin, for its face.
  const floor = await browser.newPage();
  await floor.goto(server.url + "fonts/LICENSE.txt");
  await floor.setContent(floorPage);
  await floor.evaluate(() => document.fonts.load("italic bold 32px 'Zelqorin Gothic'"));
  await sleep(1000);
  [before, main] = [cpuTimes(browser), await mainThread(floor)];
  await floor.evaluate(() => window.count(4));
  figures.floorCpu.push(cpuSince(browser, before));
  figures.floorMain.push((await mainThread(floor)) - main);
  await sleep(500);
  const box = await floor.$eval("#Label3", (label) => label.getBoundingClientRect().toJSON());
  await floor.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  before = cpuTimes(browser);
  await floor.evaluate(() => window.count(4));
  figures.floorPointerCpu.push(cpuSince(browser, before));
  await floor.close();
  console.error(`bench: page round ${round + 1} of ${rounds} done`);
}
await browser.close();
await server.stop();

// The page's files, not the coded copies the build keeps beside them.
const files = readdirSync(site, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .filter((entry) => !/\.(br|gz)$/.test(entry.name) || !existsSync(path.join(entry.parentPath ?? entry.path, entry.name.slice(0, -3))))
  .length;
const rows = [
  [`files of a first visit, as they are (kB; ${median(figures.files)} of ${files})`, cell(figures.size), ""],
  ["the same as sent, compressed (kB)", cell(figures.sent), ""],
  ["first draw, from navigation (ms)", cell(figures.firstDraw), ""],
  ["the game wired, from navigation (ms)", cell(figures.ready), ""],
  ["CPU of the browser, 4 s countdown (ms)", cell(figures.gameCpu, 0), cell(figures.floorCpu, 0)],
  ["main thread busy, same (ms)", cell(figures.gameMain, 0), cell(figures.floorMain, 0)],
  ["CPU of the browser, the pointer on the page (ms)", cell(figures.gamePointerCpu, 0), cell(figures.floorPointerCpu, 0)],
  ["hundredths drawn (%)", cell(figures.drawn), ""],
  ["frames a second", cell(figures.fps), ""],
];
console.log(`${"the page in chromium".padEnd(56)} ${"page: median [min, max]".padStart(26)} ${"floor: median [min, max]".padStart(26)}`);
for (const [title, page, floor] of rows) console.log(`${title.padEnd(56)} ${page.padStart(26)} ${floor.padStart(26)}`);
console.log(`page ÷ floor: CPU ${ratio(figures.gameCpu, figures.floorCpu)}, main thread ${ratio(figures.gameMain, figures.floorMain)}, CPU with the pointer ${ratio(figures.gamePointerCpu, figures.floorPointerCpu)}`);
console.log("  (ratio of the medians [the middle 95 % of 1000 resamplings of the figures])");
