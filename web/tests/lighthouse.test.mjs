// The page as Lighthouse judges it on a phone, its mobile profile, in Debian's chromium: one load, every category.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import { pageFunctions } from "lighthouse/core/lib/page-functions.js";
import { MainThreadTasks } from "lighthouse/core/lib/tracehouse/main-thread-tasks.js";
import { TraceProcessor } from "lighthouse/core/lib/tracehouse/trace-processor.js";
import puppeteer from "puppeteer-core";
import { chromiumArgs, chromiumPath, serve, site } from "./browser.mjs";

// The lowest score each category may have.
const wanted = { performance: 0.95, accessibility: 1, "best-practices": 1, seo: 1 };
// The audits that the design's fixed sizes fail, by category: the only ones that may fail, and
// each must, or it is no longer an exception (docs/page.md says why each is one).
const exceptions = {
  // The design's captions are 9 points, 12 CSS pixels at the window's own size; a phone
  // narrower than the window's 452 pixels, 412 in Lighthouse's profile, draws them smaller.
  "best-practices": ["font-size"],
};

// Lighthouse judges the page's speed by slowing the main thread's tasks, as long as the trace
// says each took, 4 times, which takes a fast desktop (its benchmark 1500 to 2000) to a middling
// phone. A trace's durations are wall time, and on a busy machine a task waits for the CPU as
// long as the others keep it, though the page does no more work; so before Lighthouse judges the
// load, each task of the page's main threads is counted in the CPU time its thread used, which
// the trace records beside the wall time (`tdur`, and `tts` for where each event began on the
// thread's own clock): a task keeps its start, lasts its thread time, and what ran inside it is
// laid out on that thread time from the task's start, each within its parent and after the
// sibling before it, as Lighthouse's own reading of the tasks, below, insists.
const onTheCpu = (trace) => {
  const { mainThreadEvents } = TraceProcessor.processTrace(trace);
  const threads = new Map();
  for (const e of mainThreadEvents) {
    const thread = `${e.pid}:${e.tid}`;
    if (!threads.has(thread)) threads.set(thread, []);
    threads.get(thread).push(e);
  }
  for (const events of threads.values()) {
    // The complete events that the current one lies within, the task first, each with where the
    // last of its children laid out so far now ends.
    const open = [];
    for (const event of events) {
      if (event.ph === "M") continue;
      while (open.length && event.ts >= open.at(-1).wallEnd) open.pop();
      const task = open[0];
      const parent = open.at(-1);
      const wallEnd = event.ts + (event.dur ?? 0);
      if (!task) {
        if (event.ph === "X" && event.tdur !== undefined && event.tts !== undefined) event.dur = Math.min(event.dur, event.tdur);
      } else if (task.tts !== undefined) {
        // Each event starts no earlier than where the sibling before it now ends, and one that the
        // trace gives no thread time (a mark, a flow's step, a collector's wait) starts right there.
        // Such an event keeps its wall time, which a busy machine lengthens: placed any earlier, it
        // could begin inside the sibling before and outlast it.
        const end = parent.event.ts + parent.event.dur;
        const ts = event.tts === undefined ? parent.after : task.event.ts + (event.tts - task.tts);
        event.ts = Math.min(Math.max(ts, parent.after), end);
        if (event.ph === "X") event.dur = Math.min(event.tdur ?? event.dur, end - event.ts);
        parent.after = event.ts + (event.ph === "X" ? event.dur : 0);
      }
      if (event.ph === "X" && event.dur !== undefined) open.push({ event, wallEnd, tts: event.tts, after: event.ts });
    }
  }
  // Lighthouse's own reading of the tasks refuses a child that ends after its parent.
  const processed = TraceProcessor.processTrace(trace);
  MainThreadTasks.getMainThreadTasks(processed.mainThreadEvents, [], TraceProcessor.processNavigation(processed).timestamps.traceEnd);
};

// A slower machine does the same work in more CPU time, and a busy one too, a little: its cores
// run slower, sharing their caches and their power. So the slowdown is Lighthouse's 4 for a
// benchmark of 1750, as its guide to throttling sets it for a machine's own benchmark, at least 1,
// from the benchmark counted in CPU time as the tasks are: its runs per second of the main
// thread's time, not of the wall's. It is taken in the same chromium just before and just after
// the load, and the slowdown is set from their mean.
const benchmark = async (port) => {
  const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}` });
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const clocks = async () => {
    const { metrics } = await session.send("Performance.getMetrics");
    const of = (name) => metrics.find((m) => m.name === name).value;
    return { wall: of("Timestamp"), thread: of("ThreadTime") };
  };
  const start = await clocks();
  const index = await page.evaluate(pageFunctions.computeBenchmarkIndex);
  const end = await clocks();
  await page.close();
  await browser.disconnect();
  return Math.round((index * (end.wall - start.wall)) / (end.thread - start.thread));
};

test("Lighthouse on a phone: accessibility, best practices and search at their best but for the design's fixed sizes, and fast", async () => {
  const server = await serve();
  const chromium = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags: chromiumArgs() });
  const kept = mkdtempSync(path.join(tmpdir(), "zelqorin-lighthouse-"));
  try {
    // One load of the page, kept, then judged.
    const before = await benchmark(chromium.port);
    await lighthouse(server.url, { port: chromium.port, logLevel: "error", disableFullPageScreenshot: true, gatherMode: kept });
    const after = await benchmark(chromium.port);
    const tracePath = path.join(kept, "defaultPass.trace.json");
    const trace = JSON.parse(readFileSync(tracePath, "utf8"));
    onTheCpu(trace);
    writeFileSync(tracePath, JSON.stringify(trace));
    const benchmarks = [before, after];
    const multiplier = Math.max(1, (4 * (before + after)) / 2 / 1750);
    const artifacts = JSON.parse(readFileSync(path.join(kept, "artifacts.json"), "utf8"));
    artifacts.settings.throttling.cpuSlowdownMultiplier = multiplier;
    writeFileSync(path.join(kept, "artifacts.json"), JSON.stringify(artifacts));
    const { lhr } = await lighthouse(server.url, { logLevel: "error", disableFullPageScreenshot: true, auditMode: kept,
      throttling: { cpuSlowdownMultiplier: multiplier } });
    const out = process.env.ZELQORIN_TEST_OUTPUT || path.join(site, "..", "web-tests");
    mkdirSync(out, { recursive: true });
    writeFileSync(path.join(out, "lighthouse.json"), JSON.stringify(lhr, null, 1));
    assert.deepEqual(lhr.runtimeError, undefined);
    assert.equal(lhr.configSettings.formFactor, "mobile");
    for (const [id, lowest] of Object.entries(wanted)) {
      const category = lhr.categories[id];
      const failing = category.auditRefs.filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
        .map((ref) => ref.id);
      const allowed = exceptions[id] ?? [];
      if (id !== "performance") assert.deepEqual(failing, allowed, `${id}: the audits failed`);
      if (!allowed.length) {
        assert.ok(category.score >= lowest, `${id}: ${category.score}, failing ${failing} (blocking ${lhr.audits["total-blocking-time"].numericValue} ms), the CPU slowed ${multiplier.toFixed(2)} times for benchmarks of ${benchmarks}`);
      }
    }
  } finally {
    rmSync(kept, { recursive: true, force: true });
    chromium.kill();
    await server.stop();
  }
});
