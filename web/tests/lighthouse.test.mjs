// The page as Lighthouse judges it on a phone, its mobile profile, in Debian's chromium: one load, every category.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import { pageFunctions } from "lighthouse/core/lib/page-functions.js";
import puppeteer from "puppeteer-core";
import { chromiumPath, serve, site } from "./browser.mjs";

// The lowest score each category may have.
const wanted = { performance: 0.95, accessibility: 1, "best-practices": 1, seo: 1 };
// The audits that the design's fixed sizes fail, by category: the only ones that may fail, and
// each must, or it is no longer an exception (docs/page.md says why each is one).
const exceptions = {
  // The design's captions are 9 points, 12 CSS pixels at the window's own size; a phone
  // narrower than the window's 452 pixels, 412 in Lighthouse's profile, draws them smaller.
  "best-practices": ["font-size"],
};

// Lighthouse slows its measure of the page's work 4 times by default, which takes a fast desktop
// (its benchmark 1500 to 2000) to a middling phone; a slower or busier machine is slowed by as
// much less as its own benchmark says, as Lighthouse's guide to its throttling has it, so that
// the phone the page is judged on stays the same phone. The benchmark, in the same chromium:
const benchmark = async (port) => {
  const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}` });
  const page = await browser.newPage();
  const index = await page.evaluate(pageFunctions.computeBenchmarkIndex);
  await page.close();
  await browser.disconnect();
  return index;
};

test("Lighthouse on a phone: accessibility, best practices and search at their best but for the design's fixed sizes, and fast", async () => {
  const server = await serve();
  const flags = ["--headless=new", "--disable-gpu", "--lang=ja"];
  // Chromium will not start as root with its sandbox; the players are not root.
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  const chromium = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags: flags });
  const kept = mkdtempSync(path.join(tmpdir(), "zelqorin-lighthouse-"));
  try {
    // One load of the page, kept; Lighthouse slows the work it saw only when it judges it, so
    // the slowdown is set then, from the slowest of the benchmarks taken before, during (its
    // own) and after the load: a busy machine's share of the CPU changes from second to second.
    const before = await benchmark(chromium.port);
    await lighthouse(server.url, { port: chromium.port, logLevel: "error", disableFullPageScreenshot: true, gatherMode: kept });
    const after = await benchmark(chromium.port);
    const artifacts = JSON.parse(readFileSync(path.join(kept, "artifacts.json"), "utf8"));
    const benchmarks = [before, artifacts.BenchmarkIndex, after];
    const multiplier = Math.max(1, (4 * Math.min(...benchmarks)) / 1750);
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
        assert.ok(category.score >= lowest, `${id}: ${category.score}, failing ${failing}, the CPU slowed ${multiplier.toFixed(2)} times for benchmarks of ${benchmarks}`);
      }
    }
  } finally {
    rmSync(kept, { recursive: true, force: true });
    chromium.kill();
    await server.stop();
  }
});
