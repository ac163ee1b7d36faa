// What the page does for itself, beside the game: digits from an input method, the menu bar's and the options' arrow keys, and the copy kept for playing offline.
"use strict";

// An input method in its kana mode turns digit keys into full-width digits. Digits the player
// composes into the answer box are the half-width ones the question shows; full-width text
// that arrives otherwise, such as a paste, stays as it is and is judged as it stands.
const fullWidthDigit = /[\uFF10-\uFF19]/;
const fullWidthDigits = /[\uFF10-\uFF19]/g;
const answer = document.getElementById("Text1");
let composedFrom = 0;
answer.addEventListener("compositionstart", () => {
  composedFrom = Math.min(answer.selectionStart, answer.selectionEnd);
});
answer.addEventListener("compositionend", (event) => {
  const composed = event.data || "";
  const end = composedFrom + composed.length;
  if (!fullWidthDigit.test(composed) || answer.value.slice(composedFrom, end) !== composed) {
    return;
  }
  const digits = composed.replace(fullWidthDigits, (digit) => String.fromCharCode(digit.charCodeAt(0) - 0xfee0));
  answer.value = answer.value.slice(0, composedFrom) + digits + answer.value.slice(end);
  answer.setSelectionRange(composedFrom + digits.length, composedFrom + digits.length);
});

// The number display and the answer box hold up to 21 digits in their large face, which is a
// little wide for them: the digits close up just enough for the widest of them to show whole,
// at the face's full size, with half an em to spare for the italic's lean past the last
// advance: the window too leaves its digits clear of the border.
document.fonts.ready.then(() => {
  const box = document.getElementById("Label1");
  const probe = document.createElement("span");
  probe.style.cssText = "position:absolute;visibility:hidden;white-space:pre;letter-spacing:0";
  box.append(probe);
  let widest = 0;
  for (let digit = 0; digit <= 9; digit++) {
    probe.textContent = String(digit).repeat(21);
    widest = Math.max(widest, probe.getBoundingClientRect().width);
  }
  probe.remove();
  const size = parseFloat(getComputedStyle(box).fontSize);
  const room = box.clientWidth - size / 2;
  const tighten = Math.min(0, (room - widest) / 21 / size);
  document.documentElement.style.setProperty("--digits-tighten", tighten.toFixed(4));
});

// A menu bar is one stop for Tab; the arrow keys move between its items.
const menuItems = [...document.querySelectorAll("#menubar [role=menuitem]")];
document.getElementById("menubar").addEventListener("keydown", (event) => {
  const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
  if (step === undefined) {
    return;
  }
  const next = menuItems[(menuItems.indexOf(document.activeElement) + step + menuItems.length) % menuItems.length];
  menuItems.forEach((item) => (item.tabIndex = item === next ? 0 : -1));
  next.focus();
  event.preventDefault();
});

// The ten options are one group, and its arrow keys go round from the last option to the first
// and back, as the desktop window's do. WebKit stops at either end, so the page goes round there
// itself; between the ends each browser moves on its own.
const options = [...document.querySelectorAll("#client input[type=radio]")];
document.getElementById("client").addEventListener("keydown", (event) => {
  const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
  const at = options.indexOf(event.target);
  if (step === undefined || at < 0 || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
    return;
  }
  const next = at + step;
  if (next >= 0 && next < options.length) {
    return;
  }
  const other = options[(next + options.length) % options.length];
  other.focus();
  other.click();
  event.preventDefault();
});

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("sw.js");
}
