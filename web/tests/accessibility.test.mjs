// The page as a screen reader has it: every control's role, name and description as on the desktop, and the messages announced.
import assert from "node:assert/strict";
import { test } from "node:test";
import { servedInBrowser, caption, chromiumOnly, click, design, elementsWithRole, open, waitForText } from "./browser.mjs";

const session = servedInBrowser();

// The accessibility tree flattened: role, name, description, and the text within each node.
async function tree(page) {
  const root = await page.accessibility.snapshot({ interestingOnly: false });
  const nodes = [];
  const walk = (node) => {
    const texts = [];
    const collect = (n) => {
      if (n.role === "StaticText") texts.push(n.name);
      (n.children || []).forEach(collect);
    };
    (node.children || []).forEach(collect);
    nodes.push({ ...node, text: texts.join("") });
    (node.children || []).forEach(walk);
  };
  walk(root);
  return nodes;
}

// A whole tree, with descriptions, states and live regions, is Chromium's DevTools protocol's
// alone; WebDriver finds an element by its role and name, which every engine is asked below.
const wholeTree = chromiumOnly("the accessibility tree's descriptions, states and live regions are read through Chromium's DevTools protocol; WebDriver gives an element's role and name alone");

const find = (nodes, role, description) => nodes.filter((n) => n.role === role && (!description || n.description === description));

test("the engine's own tree gives every control the desktop's role and name", async () => {
  const page = await open(session.browser, session.server.url);
  const wanted = [
    ["button", caption("Command1"), "Command1"],
    ["button", caption("Command2"), "Command2"],
    ["textbox", "答え", "Text1"],
    ...[...Array(7).keys()].map((i) => ["radio", caption(`Option1(${i})`), `Option1(${i})`]),
    ...[0, 1, 2].map((i) => ["radio", caption(`Option2(${i})`), `Option2(${i})`]),
    ...design.menu.map((item, i) => ["menuitem", item.caption, ["SOFT(0)", "ENDD"][i]]),
    ["menubar", "メニュー", "menubar"],
  ];
  for (const [role, name, id] of wanted) {
    assert.deepEqual(await elementsWithRole(page, role, name), [id], `one ${role} named ${name}`);
  }
  await click(page, "SOFT(0)");
  assert.deepEqual(await elementsWithRole(page, "dialog", design.about.caption), ["AboutBox"]);
  assert.equal((await elementsWithRole(page, "button", "OK")).length, 1, "its button spoken as OK");
  await page.close();
});

test("every control has the desktop's role, name and description", wholeTree, async () => {
  const page = await open(session.browser, session.server.url);
  const nodes = await tree(page);
  const one = (role, name) => {
    const found = nodes.filter((n) => n.role === role && n.name === name);
    assert.equal(found.length, 1, `one ${role} named ${name}`);
    return found[0];
  };
  assert.equal(one("button", caption("Command1")).description, "数字を出して始めます");
  assert.ok(one("button", caption("Command1")).focused);
  assert.equal(one("button", caption("Command2")).description, "入れた答えを確かめます");
  const answer = one("textbox", "答え");
  assert.deepEqual([answer.description, answer.disabled], ["答えの入力欄：覚えた数字を入れます", true]);
  const indices = [...Array(7).keys()];
  assert.deepEqual(find(nodes, "radio", "覚える桁数").map((n) => n.name), indices.map((i) => caption(`Option1(${i})`)));
  assert.deepEqual(find(nodes, "radio", "難しさ").map((n) => [n.name, n.checked]),
    [0, 1, 2].map((i) => [caption(`Option2(${i})`), i === 1]));
  assert.deepEqual(find(nodes, "menuitem").map((n) => n.name), design.menu.map((item) => item.caption));
  assert.equal(find(nodes, "menubar").length, 1);

  // The labels: the messages and the number are live regions, read out as they change; the
  // time is a timer, which is not, or a countdown would flood the speech.
  const [message] = find(nodes, "status", "メッセージ");
  assert.deepEqual([message.live, message.atomic, message.text], ["polite", true, caption("Label2")]);
  const [number] = find(nodes, "status", "数字の表示：覚える数字が出ます");
  assert.deepEqual([number.live, number.atomic], ["polite", true]);
  const [time] = find(nodes, "timer", "時間の表示：残り時間が出ます");
  assert.equal(time.text, caption("Label3"));
  assert.notEqual(time.live, "polite");
  await page.close();
});

test("the messages, the digits and the verdict reach the live regions as a round goes", wholeTree, async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Option2(2)");
  await click(page, "Option1(6)");
  await click(page, "Command1");
  let nodes = await tree(page);
  assert.equal(find(nodes, "status", "メッセージ")[0].text, "数字を覚えて！！");
  const digits = find(nodes, "status", "数字の表示：覚える数字が出ます")[0].text;
  assert.match(digits, /^[0-8]{3}$/);
  await waitForText(page, "Label3", "0.00");
  nodes = await tree(page);
  assert.equal(find(nodes, "status", "メッセージ")[0].text, "下の枠に数字を入れたら「答え合わせ」");
  await click(page, "Text1");
  await page.keyboard.type(digits);
  await click(page, "Command2");
  nodes = await tree(page);
  assert.equal(find(nodes, "status", "メッセージ")[0].text, "正解！！");
  await click(page, "SOFT(0)");
  nodes = await tree(page);
  const [dialog] = find(nodes, "dialog");
  assert.deepEqual([dialog.name, dialog.description, dialog.modal],
    [design.about.caption, design.about.lines.join(" "), true]);
  assert.ok(nodes.some((n) => n.role === "button" && n.name === "OK" && n.focused), "OK, focused, spoken as OK");
  await page.close();
});

test("the game's name is a heading in the engine's own tree, and draws nothing", async () => {
  const page = await open(session.browser, session.server.url);
  assert.equal((await elementsWithRole(page, "heading", "記憶ゲーム")).length, 1);
  const drawn = await page.screenshot({ type: "png" });
  await page.evaluate(() => document.querySelector("h1").remove());
  assert.ok(drawn.equals(await page.screenshot({ type: "png" })), "the page looks the same without it");
  await page.close();
});

test("the game's name is the page's one heading, at level one", wholeTree, async () => {
  const page = await open(session.browser, session.server.url);
  const headings = (await tree(page)).filter((n) => n.role === "heading").map((n) => [n.name, n.level]);
  assert.deepEqual(headings, [["記憶ゲーム", 1]]);
  await page.close();
});
