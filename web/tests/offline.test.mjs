// The page installed and offline: the browser's reading of its manifest, and a round played after the network has gone.
import assert from "node:assert/strict";
import { test } from "node:test";
import { servedInBrowser, chromiumOnly, click, gameReady, roundToAnswer, text } from "./browser.mjs";

const session = servedInBrowser();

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
