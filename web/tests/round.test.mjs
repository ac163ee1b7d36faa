// Rounds played in a real browser as a person plays them: the verdicts, the guards, the red time and the beeps.
import assert from "node:assert/strict";
import { test } from "node:test";
import { servedInBrowser, audioReady, audioResting, caption, click, engine, focused, gameReady, open, sampleTime, sleep, text, waitForText } from "./browser.mjs";

const session = servedInBrowser();

const prompt = "下の枠に数字を入れたら「答え合わせ」";
const white = "rgb(255, 255, 255)";
const red = "rgb(255, 0, 0)";
const tones = (page) => page.evaluate(() => window.tones);
const answerBox = (page) => page.$eval("#Text1", (box) => ({ value: box.value, enabled: !box.disabled }));

test("a round read, waited out, typed and checked: right with a beep, then wrong in silence", async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Option2(2)"); // 難しい
  await click(page, "Option1(6)"); // 3 digits: one second
  assert.equal(await text(page, "Label3"), "1.00");

  await click(page, "Command1");
  assert.equal(await text(page, "Label2"), "数字を覚えて！！");
  const digits = await text(page, "Label1");
  assert.match(digits, /^[0-8]{3}$/);
  assert.deepEqual(await answerBox(page), { value: "", enabled: false });

  await waitForText(page, "Label2", prompt);
  assert.equal(await text(page, "Label1"), "");
  assert.equal(await text(page, "Label3"), "0.00");
  assert.equal(await page.$eval("#Label3", (label) => getComputedStyle(label).color), red);
  assert.deepEqual(await answerBox(page), { value: "", enabled: true });
  assert.equal(await focused(page), "Command1", "time-up moves no focus");

  await click(page, "Text1");
  await page.keyboard.type(digits);
  await audioReady(page); // readied by the first click
  const beforeVerdict = (await tones(page)).length;
  await click(page, "Command2");
  assert.equal(await text(page, "Label2"), "正解！！");
  assert.equal(await text(page, "Label1"), digits);
  assert.deepEqual(await answerBox(page), { value: digits, enabled: false });
  await audioResting(page);
  const heard = (await tones(page)).slice(beforeVerdict);
  assert.equal(heard.length, 1, "a right answer beeps once");
  assert.equal(heard[0].state, "running", "the browser let the beep be heard");

  await click(page, "Command2");
  await audioResting(page);
  assert.equal((await tones(page)).length, beforeVerdict + 1, "a second press does nothing");

  await click(page, "Command1");
  const next = await text(page, "Label1");
  await waitForText(page, "Label2", prompt);
  await click(page, "Text1");
  await page.keyboard.type("000"); // never a question: a question has a digit other than 0
  const quiet = (await tones(page)).length;
  await click(page, "Command2");
  assert.equal(await text(page, "Label2"), "間違え");
  assert.equal(await text(page, "Label1"), next);
  await audioResting(page);
  assert.equal((await tones(page)).length, quiet, "a wrong answer is silent");
  await page.close();
});

test("the first click readies the audio: none is made before it, and it rests until a tone needs it", async () => {
  const page = await open(session.browser, session.server.url);
  assert.equal(await page.evaluate(() => typeof Module.audio), "undefined");
  await click(page, "Option1(6)");
  await audioReady(page);
  await audioResting(page);
  await page.close();
});

test("every guard: nothing before a digit count, no restart or new count mid-round, no verdict without a question", async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Command1");
  await click(page, "Command2");
  await sleep(100);
  assert.deepEqual(
    [await text(page, "Label1"), await text(page, "Label2"), await text(page, "Label3")],
    [caption("Label1"), caption("Label2"), caption("Label3")]);

  // A difficulty counts from the next digit count.
  await click(page, "Option1(6)");
  assert.equal(await text(page, "Label3"), "2.00");
  await click(page, "Option2(0)"); // やさしい
  assert.equal(await text(page, "Label3"), "2.00");
  await click(page, "Option1(6)");
  assert.equal(await text(page, "Label3"), "3.00");
  assert.equal(await page.$eval("[id='Option2(1)']", (option) => option.checked), false, "one group of ten options");

  await click(page, "Command1");
  const digits = await text(page, "Label1");
  await click(page, "Command1");
  assert.equal(await text(page, "Label1"), digits, "a running round cannot be restarted");
  await click(page, "Option1(0)"); // 21, ignored mid-round
  assert.notEqual(await text(page, "Label3"), "21.00");

  // A press mid-round judges at once and the countdown carries on to its time-up.
  await click(page, "Command2");
  assert.equal(await text(page, "Label2"), "間違え");
  assert.equal(await text(page, "Label1"), digits);
  await waitForText(page, "Label2", prompt);
  assert.equal(await text(page, "Label1"), "");
  await click(page, "Text1");
  await page.keyboard.type(digits);
  await click(page, "Command2");
  assert.equal(await text(page, "Label2"), prompt, "the question was already judged");

  // The next round keeps the count chosen before the last one.
  await click(page, "Command1");
  assert.match(await text(page, "Label1"), /^[0-8]{3}$/);
  await page.close();
});

test("the time turns red from 3 s and beeps once at each of the three marks", async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Option1(5)"); // 6 digits, normal: four seconds
  await audioReady(page); // the first mark, a second after START, finds it let run
  await sampleTime(page);
  await click(page, "Command1");
  await waitForText(page, "Label2", prompt);
  const samples = await page.evaluate(() => window.samples.filter((s) => s.shown !== "4.00"));
  const heard = await tones(page);

  const shown = samples.filter((s) => /^\d/.test(s.shown)).map((s) => ({ ...s, r: Number(s.shown) }));
  assert.ok(shown.length > 100, `the time is drawn on every frame (${shown.length} frames in 4 s)`);
  for (const s of shown) {
    assert.equal(s.color, s.r <= 3 ? red : white, `${s.shown} in ${s.color}`);
  }
  const marks = [[2.9, 3], [1.9, 2], [0.9, 1]];
  for (const [low, high] of marks) {
    const ticked = shown.some((s) => s.r > low && s.r <= high);
    const beeps = heard.filter((t) => Number(t.shown) > low && Number(t.shown) <= high);
    assert.equal(beeps.length, ticked ? 1 : 0, `one beep near ${high} s, many ticks merged`);
  }
  assert.ok(heard.length >= 1, "at least one mark was drawn and heard");
  assert.ok(heard.every((t) => marks.some(([low, high]) => Number(t.shown) > low && Number(t.shown) <= high)),
    `no beep outside the marks: ${heard.map((t) => t.shown)}`);
  assert.ok(heard.every((t) => t.state === "running"), "no beep was held back by the browser");
  // The audio runs only around a tone: before the first mark, and once a mark's tone has ended,
  // it rests.
  for (const [from, to] of [[3, 4], [2.1, 2.5], [1.1, 1.5]]) {
    const running = shown.filter((s) => s.r > from && s.r < to && s.audio !== "suspended");
    assert.deepEqual(running.map((s) => `${s.shown} ${s.audio}`), [], `the audio rests from ${to} s to ${from} s`);
  }
  await audioResting(page);
  await page.close();
});

// Brings the page back into view, and gives what its first frame shows: the game's frame
// callback, asked for before the page was hidden, comes before the one asked for here.
async function seenAgain(page) {
  await page.bringToFront();
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve([document.visibilityState,
    document.getElementById("Label3").textContent, document.getElementById("Label2").textContent]))));
}

// The frames an engine draws, each second, of a page out of view: Chromium none; Firefox one,
// its rate for pages in the background.
const hiddenFrameRate = { chromium: 0, firefox: 1, webkit: 0 }[engine];

test("a page hidden mid-round shows the time up the moment it is seen again", async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Option2(2)");
  await click(page, "Option1(6)"); // one second
  await click(page, "Command1");
  await page.evaluate(() => {
    window.hiddenFrames = 0;
    const count = () => {
      if (document.hidden) window.hiddenFrames++;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const other = await session.browser.newPage();
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  await sleep(1500);
  const [drawn, shown] = await page.evaluate(() => [window.hiddenFrames, document.getElementById("Label3").textContent]);
  assert.ok(drawn <= Math.ceil(1.5 * hiddenFrameRate), `${drawn} frames drawn out of view`);
  // Where nothing was drawn, the time up can come only from the first frame seen.
  if (drawn === 0) assert.notEqual(shown, "0.00", "a hidden page draws nothing");
  assert.deepEqual(await seenAgain(page), ["visible", "0.00", prompt]);
  await other.close();
  await page.close();
});

// The wall clock moved from within the page: the browser's own stays as it is, as when the
// user sets the computer's clock or the machine sleeps (where the steady clock stops).
const shiftWallClock = (page, seconds) =>
  page.evaluate((seconds) => {
    const now = Date.now.bind(Date);
    Date.now = () => now() + seconds * 1000;
  }, seconds);

test("setting the computer's clock mid-round moves nothing", async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Option1(6)"); // two seconds
  await click(page, "Command1");
  const started = Date.now();
  await shiftWallClock(page, 3600);
  await sleep(300);
  await shiftWallClock(page, -7200);
  assert.ok(Number(await text(page, "Label3")) > 1, "an hour forward and two back: the round runs on");
  await waitForText(page, "Label2", prompt);
  assert.ok(Date.now() - started > 1800, "and lasts its two seconds");
  await page.close();
});

test("a sleep while the page was out of view is counted when it is seen again", async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Option1(0)"); // 21 digits, 14 seconds
  await click(page, "Command1");
  const other = await session.browser.newPage();
  await other.bringToFront();
  await shiftWallClock(page, 20); // twenty seconds asleep: the browser's steady clock stood still
  assert.deepEqual(await seenAgain(page), ["visible", "0.00", prompt]);
  await other.close();
  await page.close();
});

test("おしまい mid-countdown ends the game at once: no frame more, the audio closed, and a way to start again", async () => {
  const page = await open(session.browser, session.server.url);
  await click(page, "Option1(0)"); // 14 seconds
  await click(page, "Command1");
  await sleep(200);
  await click(page, "ENDD");
  const ended = () => page.evaluate(() => ({
    time: document.getElementById("Label3").textContent,
    audio: Module.audio.state,
    window: document.getElementById("Form1").hidden,
    notice: document.getElementById("ended").hidden ? "" : document.getElementById("ended").innerText,
    focus: document.activeElement.textContent,
  }));
  // The audio closes when the browser has let its device go: at once in Chromium, later in Firefox.
  await page.waitForFunction(() => Module.audio.state === "closed", { timeout: 10000 });
  const first = await ended();
  await sleep(300);
  assert.deepEqual(await ended(), first, "nothing changes once ended");
  assert.deepEqual([first.audio, first.window, first.notice, first.focus],
    ["closed", true, "ゲームを終えました。\n\nもう一度始める", "もう一度始める"]);
  // The controls answer nothing now, even clicked from a script.
  const digits = await text(page, "Label1");
  await page.evaluate(() => document.getElementById("Command2").click());
  assert.equal(await text(page, "Label1"), digits);
  assert.equal(await text(page, "Label2"), "数字を覚えて！！");

  await Promise.all([page.waitForNavigation(), page.click("#ended a")]);
  await gameReady(page);
  assert.equal(await text(page, "Label2"), caption("Label2"));
  assert.equal(await text(page, "Label3"), caption("Label3"));
  await page.close();
});
