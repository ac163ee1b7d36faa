// The page from the keyboard alone: the tab order, Space on buttons and options, a whole round, and the about box.
import assert from "node:assert/strict";
import { test } from "node:test";
import { servedInBrowser, design, focused, open, text, waitForText } from "./browser.mjs";

const session = servedInBrowser();

// A key, or "Shift+Key", pressed as many times as asked.
const press = async (page, keys, times = 1) => {
  const [key, shift] = keys.startsWith("Shift+") ? [keys.slice(6), true] : [keys, false];
  for (let i = 0; i < times; i++) {
    if (shift) await page.keyboard.down("Shift");
    await page.keyboard.press(key);
    if (shift) await page.keyboard.up("Shift");
  }
};

test("Tab visits START, the open answer box, the check button and the options, in the design's order", async () => {
  const page = await open(session.browser, session.server.url);
  assert.equal(await focused(page), "Command1", "START has the focus when the page opens");
  // The answer box is closed at start, so Tab passes it by; the ten options are one group, one
  // stop, entered at the marked one.
  // After the options the browser's own controls take the focus (none, to the page), then the
  // page's first stop, the menu bar.
  const order = [];
  while (order.at(-1) !== "Command1") {
    await press(page, "Tab");
    const id = await focused(page);
    if (id) order.push(id);
    assert.ok(order.length <= 5, `Tab went on to ${order}`);
  }
  assert.deepEqual(order, ["Command2", "Option2(1)", "SOFT(0)", "Command1"]);
  await press(page, "Tab", 2);
  assert.equal(await focused(page), "Option2(1)");
  // The arrow keys move through the options in the design's order and choose as they go.
  await press(page, "ArrowLeft");
  assert.equal(await focused(page), "Option2(0)");
  await press(page, "ArrowLeft");
  assert.equal(await focused(page), "Option1(6)");
  assert.equal(await text(page, "Label3"), "3.00", "each option passed is chosen, as a click: 3 digits, easy");

  await page.$eval("#Text1", (box) => (box.disabled = false));
  await page.focus("#Command1");
  await press(page, "Tab");
  assert.equal(await focused(page), "Text1");
  await press(page, "Tab");
  assert.equal(await focused(page), "Command2");
  await page.close();
});

test("a whole round from the keyboard: options by arrows, START by Space, the answer typed and checked", async () => {
  const page = await open(session.browser, session.server.url);
  await press(page, "Tab", 2); // past the check button to the options, at 普通
  assert.equal(await focused(page), "Option2(1)");
  await press(page, "ArrowRight"); // 難しい
  assert.equal(await focused(page), "Option2(2)");
  await press(page, "ArrowRight", 7); // round to "21" and on through the counts, each at 難しい
  assert.equal(await focused(page), "Option1(6)");
  assert.equal(await text(page, "Label3"), "1.00");
  await page.focus("#Command1");
  await press(page, " ");
  const digits = await text(page, "Label1");
  assert.match(digits, /^[0-8]{3}$/);
  await waitForText(page, "Label3", "0.00");
  assert.equal(await focused(page), "Command1");
  await press(page, "Tab");
  assert.equal(await focused(page), "Text1");
  await page.keyboard.type(digits);
  await press(page, "Enter");
  assert.equal(await text(page, "Label2"), "下の枠に数字を入れたら「答え合わせ」", "Enter in the box judges nothing");
  await press(page, "Tab");
  await press(page, " ");
  assert.equal(await text(page, "Label2"), "正解！！");
  await page.close();
});

test("the about box from the keyboard: opened from the menu bar, OK focused, closed by Escape and by Return", async () => {
  const page = await open(session.browser, session.server.url);
  await press(page, "Shift+Tab");
  assert.equal(await focused(page), "SOFT(0)");
  const about = () => page.evaluate(() => {
    const box = document.getElementById("AboutBox");
    return { open: box.open, modal: box.matches(":modal"), focus: document.activeElement.textContent,
      lines: box.querySelector("p").innerText.split("\n"), caption: document.getElementById("AboutBoxCaption").textContent,
      buttons: [...box.querySelectorAll("button")].map((b) => b.textContent) };
  });
  for (const closeKey of ["Escape", "Enter"]) {
    await press(page, "Enter");
    assert.deepEqual(await about(page), {
      open: true, modal: true, focus: "OK",
      lines: design.about.lines, caption: design.about.caption, buttons: ["OK"] });
    await press(page, closeKey);
    assert.equal((await about(page)).open, false, `${closeKey} closes it`);
    assert.equal(await focused(page), "SOFT(0)", "the focus goes back where it was");
  }
  // The menu bar's arrow keys reach おしまい, which ends the game at once.
  await press(page, "ArrowRight");
  assert.equal(await focused(page), "ENDD");
  await press(page, " ");
  assert.deepEqual(await page.evaluate(() => [document.getElementById("Form1").hidden, document.getElementById("ended").hidden]),
    [true, false]);
  await page.close();
});
