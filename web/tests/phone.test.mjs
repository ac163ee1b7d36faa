// The page on a phone: the window scaled whole to the screen, and a round played by taps alone.
import assert from "node:assert/strict";
import { test } from "node:test";
import { servedInBrowser, audioReady, audioResting, chromiumOnly, control, design, engine, open, text, waitForText } from "./browser.mjs";

const session = servedInBrowser({ phone: true });
const area = design.form.clientArea;
// The page's menu bar stands above the client area, in design pixels.
const menuBar = 18;

const phones = [
  { name: "upright", width: 390, height: 844 },
  { name: "on its side", width: 844, height: 390 },
];

const openOnPhone = ({ width, height }) =>
  open(session.browser, session.server.url, {
    device: {
      userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
      viewport: { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    },
  });

// Taps the middle of a control, an option by its caption.
async function tap(page, id) {
  const box = await page.evaluate((id) => {
    let element = document.getElementById(id);
    if (element.type === "radio") element = element.labels[0];
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, id);
  await page.touchscreen.tap(box.x, box.y);
}

// WebKitGTK takes the pointer's kind from the display's devices, and has no way to make one up
// for a page: under Xvfb, which has no touchscreen, its pointer stays fine, and the page draws
// the window for a fine pointer, never larger than designed.
const scaledUp = (phone) => Math.min(phone.width / area.width, phone.height / (area.height + menuBar)) > 1;
const fingered = (phone) => (engine === "webkit" && scaledUp(phone)
  ? { skip: "webkit: no touchscreen under Xvfb, so no coarse pointer, and the window is not scaled up" } : {});

for (const phone of phones) {
  test(`the window fits a phone held ${phone.name}, every control in proportion`, fingered(phone), async () => {
    const page = await openOnPhone(phone);
    const fit = await page.evaluate(() => {
      const form = document.getElementById("Form1").getBoundingClientRect();
      const client = document.getElementById("client").getBoundingClientRect();
      const command1 = document.getElementById("Command1").getBoundingClientRect();
      const box = getComputedStyle(document.getElementById("Text1"));
      return { coarse: matchMedia("(pointer: coarse)").matches, form: [form.left, form.top, form.right, form.bottom],
        client: [client.width, client.height], command1: [command1.left - client.left, command1.top - client.top, command1.width],
        boxFont: parseFloat(box.fontSize), inputMode: document.getElementById("Text1").inputMode,
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight] };
    });
    if (engine !== "webkit") assert.ok(fit.coarse, "a finger is the pointer");
    const scale = Math.min(phone.width / area.width, phone.height / (area.height + menuBar));
    assert.ok(fit.form[0] >= 0 && fit.form[1] >= 0 && fit.form[2] <= phone.width + 0.5 && fit.form[3] <= phone.height + 0.5,
      `the window ${fit.form} lies within the ${phone.width} × ${phone.height} screen`);
    assert.ok(Math.abs(fit.client[0] - area.width * scale) < 1 && Math.abs(fit.client[1] - area.height * scale) < 1,
      `client ${fit.client}`);
    const start = control("Command1");
    [start.left, start.top, start.width].forEach((designed, i) =>
      assert.ok(Math.abs(fit.command1[i] - designed * scale) < 1, `START at ${fit.command1}`));
    assert.deepEqual(fit.scroll, [phone.width, phone.height], "nothing to scroll");
    assert.ok(fit.boxFont >= 16, "the answer box's text is large enough that focusing it does not zoom");
    assert.equal(fit.inputMode, "numeric", "the answer box asks for a digit keyboard");
    await page.close();
  });
}

// Each control's hit area as the browser hit-tests it: the pixels of its box that are its own,
// which should be all of them, and where the box is under 24 pixels either way, the other
// controls that its 24-pixel circle reaches, by their pixels or their own circles, which should
// be none (WCAG 2.2's minimum target size, and its spacing rule for a smaller one).
const hitAreas = (page, selector) =>
  page.evaluate((selector) => {
    const controls = [...document.querySelectorAll(selector)];
    const owner = (x, y) => {
      const element = document.elementFromPoint(x, y);
      return element?.closest("label")?.control ?? element?.closest("button, input") ?? null;
    };
    const areas = controls.map((control) => {
      const box = control.getBoundingClientRect();
      let taken = 0;
      // Whole CSS pixels, a pixel in from the edges: a browser hit-tests a point rounded to a
      // pixel, against edges snapped to pixels, so that two controls side by side may share one.
      for (let y = Math.ceil(box.top) + 1; y < box.bottom - 1; y++) {
        for (let x = Math.ceil(box.left) + 1; x < box.right - 1; x++) taken += owner(x, y) !== control;
      }
      return { control, id: control.id || control.textContent, size: [box.width, box.height], taken,
        small: Math.min(box.width, box.height) < 24 - 0.05, middle: [box.left + box.width / 2, box.top + box.height / 2] };
    });
    return areas.map(({ control, id, size, taken, small, middle: [cx, cy] }) => {
      const reaches = new Set();
      if (small) {
        for (let y = Math.ceil(cy - 12); y < cy + 12; y++) {
          for (let x = Math.ceil(cx - 12); x < cx + 12; x++) {
            const other = Math.hypot(x - cx, y - cy) < 12 && x >= 0 && y >= 0 ? owner(x, y) : null;
            if (other && other !== control) reaches.add(other.id || other.textContent);
          }
        }
        areas.filter((other) => other.small && other.control !== control && Math.hypot(other.middle[0] - cx, other.middle[1] - cy) < 24)
          .forEach((other) => reaches.add(other.id));
      }
      return { id, size: size.map((v) => Math.round(v * 10) / 10), taken, small, reaches: [...reaches] };
    });
  }, selector);

// A finger's targets grow where the pointer is coarse, which only WebKitGTK cannot be made to have.
const coarse = engine === "webkit" ? { skip: "webkit: no touchscreen under Xvfb, so no coarse pointer to grow the targets for" } : {};
const fingerSized = (area) => area.taken === 0 && (!area.small || area.reaches.length === 0);

for (const phone of [...phones, { name: "upright, 360 pixels wide", width: 360, height: 740 }]) {
  test(`on a phone held ${phone.name}, every control is a finger's target, and the options are 24 pixels square`, coarse, async () => {
    const page = await openOnPhone(phone);
    const areas = await hitAreas(page, "#Form1 button, #Form1 input");
    assert.equal(areas.length, 15);
    for (const area of areas) {
      assert.ok(fingerSized(area), `${area.id}: ${area.size}, ${area.taken} of its pixels another's, reaching ${area.reaches}`);
      if (area.id.startsWith("Option")) assert.ok(!area.small, `${area.id}: ${area.size}`);
    }
    await tap(page, "SOFT(0)");
    const [ok] = await hitAreas(page, "#AboutBox button");
    assert.ok(fingerSized(ok), `the about box's OK: ${ok.size}, ${ok.taken} of its pixels another's, reaching ${ok.reaches}`);
    await page.close();
  });
}

// A finger's larger targets draw nothing: the window under a finger is the window under a mouse,
// pixel for pixel, an option chosen and another focused from the keyboard.
test("a touch screen draws the window as a mouse's screen does",
  chromiumOnly("a pointer coarse in one page and fine in the next is the DevTools protocol's device emulation"), async () => {
  const shots = [];
  for (const touch of [false, true]) {
    const page = await open(session.browser, session.server.url, {
      device: { userAgent: "", viewport: { width: area.width, height: area.height + menuBar, deviceScaleFactor: 2, isMobile: touch, hasTouch: touch } },
    });
    assert.equal(await page.evaluate(() => matchMedia("(pointer: coarse)").matches), touch);
    await page.click('[id="Option1(0)"]');
    await page.keyboard.press("ArrowRight");
    shots.push(await page.screenshot({ type: "png" }));
    await page.close();
  }
  assert.ok(shots[0].equals(shots[1]), "the same pixels");
});

test("a round played by taps on a phone", async () => {
  const page = await openOnPhone(phones[0]);
  await tap(page, "Option2(2)");
  await tap(page, "Option1(6)");
  assert.equal(await text(page, "Label3"), "1.00");
  await tap(page, "Command1");
  const digits = await text(page, "Label1");
  assert.match(digits, /^[0-8]{3}$/);
  await audioReady(page); // readied by the first tap, as by a click
  await waitForText(page, "Label3", "0.00");
  await tap(page, "Text1");
  assert.equal(await page.evaluate(() => document.activeElement.id), "Text1");
  await page.keyboard.type(digits);
  await tap(page, "Command2");
  assert.equal(await text(page, "Label2"), "正解！！");
  await audioResting(page);
  const tones = await page.evaluate(() => window.tones);
  assert.ok(tones.length >= 1 && tones.every((t) => t.state === "running"), "taps ready the audio as clicks do");
  // The menu too: the about box opens and its OK closes it.
  await tap(page, "SOFT(0)");
  assert.ok(await page.evaluate(() => document.getElementById("AboutBox").open));
  const ok = await page.evaluate(() => {
    const r = document.querySelector("#AboutBox button").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.tap(ok.x, ok.y);
  assert.ok(await page.evaluate(() => !document.getElementById("AboutBox").open));
  await tap(page, "ENDD");
  assert.ok(await page.evaluate(() => !document.getElementById("ended").hidden));
  await page.close();
});
