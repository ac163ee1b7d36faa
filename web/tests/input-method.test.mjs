// Digits typed through a Japanese input method in its kana mode, as the DevTools protocol composes them: half-width in the box, and judged right.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { servedInBrowser, chromiumOnly, click, open, roundToAnswer, text } from "./browser.mjs";

// Elsewhere a composition comes only from a real input method on a desktop (as the window's
// tests have it, under IBus and fcitx5); WebDriver has none. Skipped, no browser is launched.
const composing = chromiumOnly("an input method's composition is driven through Chromium's DevTools protocol (Input.imeSetComposition)");

const fullWidth = (digits) => [...digits].map((d) => String.fromCharCode(d.charCodeAt(0) + 0xfee0)).join("");

// As Mozc or Anthy in hiragana mode: each key grows the preedit, Enter commits it.
async function compose(cdp, typed) {
  for (let i = 1; i <= typed.length; i++) {
    await cdp.send("Input.imeSetComposition", { text: typed.slice(0, i), selectionStart: i, selectionEnd: i });
  }
  await cdp.send("Input.insertText", { text: typed });
}

describe("an input method in kana mode", composing, () => {
  const session = servedInBrowser();

  test("digits composed in kana mode reach the box half-width, in one go or two, and are judged right", async () => {
    for (const split of [0, 1]) {
      const page = await open(session.browser, session.server.url);
      const cdp = await page.createCDPSession();
      const digits = await roundToAnswer(page);
      await click(page, "Text1");
      // In two compositions, the second after a typed digit, or in one.
      if (split) {
        await compose(cdp, fullWidth(digits.slice(0, 1)));
        await page.keyboard.type(digits.slice(1, 2));
        await compose(cdp, fullWidth(digits.slice(2)));
      } else {
        await compose(cdp, fullWidth(digits));
      }
      assert.equal(await text(page, "Text1"), digits);
      await click(page, "Command2");
      assert.equal(await text(page, "Label2"), "正解！！");
      await page.close();
    }
  });

  test("full-width digits that arrive otherwise, as a paste does, stay full-width and are wrong", async () => {
    const page = await open(session.browser, session.server.url);
    const cdp = await page.createCDPSession();
    const digits = await roundToAnswer(page);
    await click(page, "Text1");
    await cdp.send("Input.insertText", { text: fullWidth(digits) });
    assert.equal(await text(page, "Text1"), fullWidth(digits));
    await click(page, "Command2");
    assert.equal(await text(page, "Label2"), "間違え");
    await page.close();
  });

  test("kana composed beside a digit stay kana: only the digits turn half-width", async () => {
    const page = await open(session.browser, session.server.url);
    const cdp = await page.createCDPSession();
    await roundToAnswer(page);
    await click(page, "Text1");
    await compose(cdp, "いち２");
    assert.equal(await text(page, "Text1"), "いち2");
    await page.close();
  });
});
