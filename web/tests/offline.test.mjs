// The page installed and offline: its manifest and icon, and a round played after the network has gone.
import assert from "node:assert/strict";
import { test } from "node:test";
import { servedInBrowser, chromiumOnly, click, gameReady, roundToAnswer, site, text } from "./browser.mjs";
import { readFileSync } from "node:fs";
import path from "node:path";

const session = servedInBrowser();

test("the manifest names the game, with an icon a browser installs it by", async () => {
  const manifest = JSON.parse(readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "記憶ゲーム");
  assert.equal(manifest.display, "standalone");
  const icon = manifest.icons.find((i) => i.type === "image/png");
  assert.ok(Number(icon.sizes.split("x")[0]) >= 144, "Chromium installs from an icon of 144 pixels or more");
});

test("the browser reads the manifest and would install the page", chromiumOnly("a manifest's errors and installability are read through Chromium's DevTools protocol; Firefox installs no web app on the desktop"), async () => {
  const page = await session.browser.newPage();
  await page.goto(session.server.url, { waitUntil: "load" });
  const cdp = await page.createCDPSession();
  const { errors } = await cdp.send("Page.getAppManifest");
  assert.deepEqual(errors, [], "the browser reads the manifest without complaint");
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, [], "the browser would install it");
  await page.close();
});

test("after one visit, a round plays with the server gone", async () => {
  const page = await session.browser.newPage();
  await page.goto(session.server.url, { waitUntil: "load" });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await session.server.stop();
  session.server = null;
  await page.reload({ waitUntil: "load" });
  await gameReady(page, 10000);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the kept copy answered");
  assert.ok(await page.evaluate(() => document.fonts.check("bold italic 32px 'Zelqorin Gothic'", "0")), "with its faces");
  const digits = await roundToAnswer(page);
  await click(page, "Text1");
  await page.keyboard.type(digits);
  await click(page, "Command2");
  assert.equal(await text(page, "Label2"), "正解！！");
  await page.close();
});

test("script/serve's server refuses a malformed or escaping path, and serves on", async () => {
  const { serveFolder } = await import("../serve.mjs");
  const server = await serveFolder(site, 0);
  const status = async (raw) => (await fetch(server.url + raw, { signal: AbortSignal.timeout(5000) })).status;
  assert.equal(await status("%E0%A4%A"), 400);
  assert.equal(await status("..%2f..%2fREADME.md"), 403);
  assert.equal(await status("fonts"), 404, "a folder is no file");
  assert.equal(await status(""), 200);
  await server.stop();
});
