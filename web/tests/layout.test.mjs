// The page against the design as it is given, in literal values: every control's box, caption, face, size and colours, the about box's texts, and a look beside the desktop's window.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { servedInBrowser, click, engine, open, site } from "./browser.mjs";

const session = servedInBrowser();

// left, top, width, height in the client area, as the design places them.
const design = {
  Label2: [112, 40, 217, 17],
  Label1: [32, 80, 385, 33],
  "Option1(0)": [32, 120, 41, 12],
  "Option1(1)": [96, 120, 41, 12],
  "Option1(2)": [160, 120, 41, 12],
  "Option1(3)": [224, 120, 33, 12],
  "Option1(4)": [280, 120, 33, 12],
  "Option1(5)": [328, 120, 33, 12],
  "Option1(6)": [376, 120, 33, 12],
  Label3: [32, 136, 89, 33],
  Command1: [128, 136, 177, 33],
  Command2: [312, 136, 105, 33],
  "Option2(2)": [64, 176, 89, 17],
  "Option2(1)": [200, 176, 89, 17],
  "Option2(0)": [320, 176, 89, 17],
  Text1: [32, 200, 385, 42],
};

// An option's box is its whole row cell: the circle and the caption beside it.
const boxes = (page) =>
  page.evaluate((ids) => {
    const client = document.getElementById("client").getBoundingClientRect();
    return Object.fromEntries(ids.map((id) => {
      let element = document.getElementById(id);
      if (element.type === "radio") element = element.parentElement;
      const box = element.getBoundingClientRect();
      return [id, [box.left - client.left, box.top - client.top, box.width, box.height]];
    }));
  }, Object.keys(design));

test("every control stands at the design's pixel place, within a pixel", async () => {
  const page = await open(session.browser, session.server.url);
  const client = await page.$eval("#client", (c) => [c.getBoundingClientRect().width, c.getBoundingClientRect().height]);
  assert.deepEqual(client, [452, 274]);
  const found = await boxes(page);
  for (const [id, wanted] of Object.entries(design)) {
    found[id].forEach((value, i) => assert.ok(Math.abs(value - wanted[i]) <= 1, `${id}: ${found[id]} against ${wanted}`));
  }
  // Resizing moves nothing.
  await page.setViewport({ width: 1200, height: 900 });
  assert.deepEqual(await boxes(page), found);
  await page.close();
});

test("captions, faces, sizes, weights and colours as designed", async () => {
  const page = await open(session.browser, session.server.url);
  const looks = await page.evaluate(() => {
    // The answer box as it looks when open: disabled, its text is grey, as on the desktop.
    document.getElementById("Text1").disabled = false;
    const look = (id) => {
      const element = document.getElementById(id);
      const style = getComputedStyle(element.type === "radio" ? element.labels[0] : element);
      return {
        text: element.tagName === "INPUT" && element.type === "text" ? element.value
          : element.type === "radio" ? element.labels[0].textContent : element.textContent,
        face: style.fontFamily.split(",")[0].replaceAll('"', ""),
        size: style.fontSize,
        weight: style.fontWeight,
        italic: style.fontStyle,
        align: style.textAlign === "start" ? style.justifyContent : style.textAlign,
        color: style.color,
        background: getComputedStyle(element.type === "radio" ? document.getElementById("client") : element).backgroundColor,
        loaded: document.fonts.check(`${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`,
          element.textContent || "0"),
      };
    };
    const looks = Object.fromEntries(["Label1", "Label2", "Label3", "Command1", "Command2", "Text1", "Option1(0)", "Option2(1)"]
      .map((id) => [id, look(id)]));
    document.getElementById("Text1").disabled = true;
    looks.disabled = getComputedStyle(document.getElementById("Text1")).color;
    return looks;
  });
  assert.equal(looks.disabled, "rgb(160, 160, 160)");
  const large = { face: "Zelqorin Gothic", size: "32px", weight: "700", italic: "italic" };
  const small = { face: "Zelqorin Gothic", size: "12px", weight: "400", italic: "normal" };
  const mincho = { face: "Zelqorin Mincho", size: "16px", weight: "700", italic: "italic" };
  const black = "rgb(0, 0, 0)";
  const white = "rgb(255, 255, 255)";
  const wanted = {
    Label1: { text: "", ...large, align: "center", color: white, background: "rgba(0, 0, 0, 0)" },
    Label2: { text: "スタートを押せば始まるよ～", ...small, align: "center", color: white },
    Label3: { text: "TIME", ...large, align: "normal", color: white },
    Command1: { text: "START/RESTART　", ...mincho },
    Command2: { text: "答え合わせ", ...mincho },
    Text1: { text: "", ...large, align: "center", color: white, background: black },
    "Option1(0)": { text: "21", ...small, background: black },
    "Option2(1)": { text: "普通", ...small, background: black },
  };
  for (const [id, look] of Object.entries(wanted)) {
    for (const [property, value] of Object.entries(look)) {
      assert.equal(looks[id][property], value, `${id}'s ${property}`);
    }
    assert.ok(looks[id].loaded, `${id}'s face is the page's own, loaded`);
  }
  assert.equal(await page.$eval("#client", (c) => getComputedStyle(c).backgroundColor), black);
  assert.equal(await page.title(), "Form1");
  assert.deepEqual(await page.$$eval("#menubar [role=menuitem]", (items) => items.map((i) => i.textContent)),
    ["このソフトは", "おしまい"]);
  // The widest number shows whole in the number display and the answer box, and in the display
  // clear of the border by more than the italic leans past the last digit's advance.
  const cut = await page.evaluate(() => ["Label1", "Text1"].map((id) => {
    const element = document.getElementById(id);
    const saved = element.tagName === "INPUT" ? element.value : element.textContent;
    if (element.tagName === "INPUT") element.value = "888888888888888888888";
    else element.textContent = "888888888888888888888";
    const overflow = element.scrollWidth - element.clientWidth;
    let clear = null;
    if (element.tagName !== "INPUT") {
      const range = document.createRange();
      range.selectNodeContents(element);
      const [text, box] = [range.getBoundingClientRect(), element.getBoundingClientRect()];
      clear = Math.min(text.left - box.left, box.right - text.right) / parseFloat(getComputedStyle(element).fontSize);
    }
    if (element.tagName === "INPUT") element.value = saved;
    else element.textContent = saved;
    return { overflow, clear };
  }));
  assert.deepEqual(cut.map((c) => c.overflow), [0, 0], "21 digits fit");
  assert.ok(cut[0].clear > 0.2, `21 digits clear of the display's border by ${cut[0].clear.toFixed(2)} em`);
  await page.close();
});

test("every option's caption in its place, and the about box's texts, as designed", async () => {
  const page = await open(session.browser, session.server.url);
  const shown = await page.evaluate(() => ({
    options: [...document.querySelectorAll("#client input[type=radio]")].map((o) => [o.id, o.labels[0].textContent, o.checked]),
    caption: document.getElementById("AboutBoxCaption").textContent,
    // A closed dialog is not laid out: its line break is read off the markup.
    lines: document.getElementById("AboutBoxText").innerHTML.split("<br>"),
  }));
  assert.deepEqual(shown.options, [
    ["Option1(0)", "21", false], ["Option1(1)", "18", false], ["Option1(2)", "15", false], ["Option1(3)", "12", false],
    ["Option1(4)", "9", false], ["Option1(5)", "6", false], ["Option1(6)", "3", false],
    ["Option2(0)", "やさしい", false], ["Option2(1)", "普通", true], ["Option2(2)", "難しい", false]]);
  assert.equal(shown.caption, "WEZOTA COMPUTER CLUB");
  assert.deepEqual(shown.lines, ["記憶ゲーム（ゼルコリン） zelqorin Ver,1.00", "制作：WEZOTA COMPUTER CLUB"]);
  await page.close();
});

test("the page beside the desktop's window, in the same phase of a 21-digit countdown", async () => {
  const page = await open(session.browser, session.server.url, { viewport: { width: 452, height: 292 } });
  await click(page, "Option1(0)");
  await click(page, "Command1");
  await page.waitForFunction(() => Number(document.getElementById("Label3").textContent) <= 2.7, { polling: "raf", timeout: 20000 });
  const shot = await page.screenshot({ type: "png" });
  const out = path.join(process.env.ZELQORIN_TEST_OUTPUT || path.join(site, "..", "web-tests"));
  mkdirSync(out, { recursive: true });
  writeFileSync(path.join(out, `page-${engine}.png`), shot);

  // Both pictures in one, drawn by the browser; and each control's area compared by how much of
  // it is lit, so that a control missing, moved or in another colour on either side shows.
  const side = await session.browser.newPage();
  await side.setViewport({ width: 904 + 8, height: 292 });
  const data = (buffer) => `data:image/png;base64,${buffer.toString("base64")}`;
  const desktop = readFileSync(new URL("../../docs/screenshot.png", import.meta.url));
  await side.setContent(`<body style="margin:0;display:flex;gap:8px;background:#888">
    <img id="page" src="${data(shot)}"><img id="desktop" src="${data(desktop)}"></body>`);
  await side.waitForFunction(() => [...document.images].every((i) => i.complete));
  writeFileSync(path.join(out, `page-${engine}-beside-desktop.png`), await side.screenshot({ type: "png" }));
  const light = await side.evaluate((design) => {
    const measure = (image) => {
      const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const menu = image.naturalHeight - 274;
      return Object.fromEntries(Object.entries(design).map(([id, [left, top, width, height]]) => {
        const pixels = context.getImageData(left + 2, top + menu + 2, width - 4, height - 4).data;
        let red = 0;
        let lit = 0;
        for (let i = 0; i < pixels.length; i += 4) {
          if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 300) lit++;
          if (pixels[i] > 150 && pixels[i + 1] < 80) red++;
        }
        return [id, { lit: lit / (pixels.length / 4), red: red / (pixels.length / 4) }];
      }));
    };
    return { page: measure(document.getElementById("page")), desktop: measure(document.getElementById("desktop")) };
  }, Object.fromEntries(["Label2", "Label1", "Label3", "Command1", "Command2", "Text1"].map((id) => [id, design[id]])));
  for (const id of Object.keys(light.page)) {
    const [p, d] = [light.page[id], light.desktop[id]];
    assert.ok(Math.abs(p.lit - d.lit) < 0.2, `${id} lit ${p.lit.toFixed(2)} on the page, ${d.lit.toFixed(2)} on the desktop`);
    assert.ok(Math.abs(p.red - d.red) < 0.15, `${id} red ${p.red.toFixed(2)} on the page, ${d.red.toFixed(2)} on the desktop`);
  }
  await side.close();
  await page.close();
});
