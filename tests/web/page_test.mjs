// The page in a real browser (Debian's chromium, headless): the pictured keys pressed with
// mouse and touch events at each key's point, the display and the mode label checked after
// every press against the native kemro-keys --trace; ?keys= replay; junk in the address; a tap
// counted once; no console errors; memory flat over 100,000 presses; practice with its lessons,
// marks and progress in local storage; the page's own texts in Korean.
//
//   node tests/web/page_test.mjs BUILD-WEB-FOLDER NATIVE-KEMRO-KEYS
//
// Exit status 77 (ctest: skipped) when the page is not built or chromium is missing.
import test, { before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { resolve } from "node:path";
import { launch, pageTestArguments } from "./chromium.mjs";
import { serve } from "./serve.mjs";

const { webDir, kemroKeys, pageUrl } = pageTestArguments();
// The window's program, for the figures both give (optional: a build without the window has none).
const kemroWindow = process.env.KEMRO_WINDOW && existsSync(process.env.KEMRO_WINDOW) ? process.env.KEMRO_WINDOW : null;
// KEMRO_WEB_PART=memory runs the memory test alone, =page all but it (two ctest tests that run
// side by side); unset, all.
const part = process.env.KEMRO_WEB_PART;
const pageTest = (name, fn) => test(name, { skip: part === "memory" }, fn);
const memoryTest = (name, fn) => test(name, { skip: part === "page" }, fn);

// The native tool's view of a script: one row per press, [token, display, mode, grey].
function nativeTrace(script) {
  const out = execFileSync(kemroKeys, ["--trace", script], { encoding: "utf8" });
  return out.trimEnd().split("\n").map((line) => {
    const [token, display, mode, fields] = line.split("\t");
    return [token, display, mode, / colour=grey /.test(fields)];
  });
}

// Scripts in the kemro-keys language; every mode, the cancel key, the reset button and the
// timer (T: the running timer runs out).
const SCRIPTS = [
  ["Hangul", "# 4 5 * 3 7"],
  ["Hangul, compound vowel and double final", "8 5 3 # 4 5 * 3 7 2 0 4 1 3 3 * 8 9 6 6"],
  ["a sentence through every mode", "8 3 2 2 2 8 0 3 * 7 9 0 * 8 8 M M 0 5 5 M 3 3 6 7 7 6 6 6 0 M 1 2 3 * M M 1"],
  ["symbol mode", "M 1 2 3 # * 0"],
  ["capital English", "M M 5 5 5 3 3 # 0 1"],
  ["small English", "M M M 6 6 6 2 # 1 *"],
  ["number mode", "M M M M 1 2 3 0 # * 9"],
  ["cancel step by step", "8 5 3 # 4 5 C C 9 C C C C C 1"],
  ["reset", "# 4 5 * 3 R 8 5 3"],
  ["timer in capital English", "M M 2 2 T 2 T 2 2 2 T 3"],
  ["timer, then cancel", "M M M 7 7 7 7 T 7 C C"],
];
// The timer of the pages that press T: the phone's own second, so that on a busy machine two
// presses meant as one letter are not parted by the timer while the test reads the page between them.
const TIMER_MS = 1000;

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A tab with the page loaded from `address` and ready; its key points in client pixels, from
// the engine's own key table (the one the window presses for --keys).
// `init` is a script run in the page before its own.
async function openPage(address, { init = null, ...options } = {}) {
  const tab = await browser.session(options);
  if (init) await tab.send("Page.addScriptToEvaluateOnNewDocument", { source: init });
  await tab.goto(address);
  await tab.until("document.body.dataset.ready === '1'");
  await keyPoints(tab);
  return tab;
}
// The key points of a tab, again after the page's layout moved (the message bar closed).
async function keyPoints(tab) {
  const points = await tab.evaluate(`(async () => {
    const K = await createKemro();
    const tokens = "1234567890*#MC";
    const p = K._malloc(64);
    K.stringToUTF8(tokens, p, 64);
    const n = K._kemro_read_script(p);
    K._free(p);
    const r = document.getElementById("picture").getBoundingClientRect();
    const w = K._kemro_geometry(4), h = K._kemro_geometry(5);
    const points = {};
    for (let i = 0; i < n; ++i)
      points[tokens[i]] = [r.left + ((K._kemro_script_x(i) + 0.5) * r.width) / w,
                           r.top + ((K._kemro_script_y(i) + 0.5) * r.height) / h];
    const b = document.getElementById("reset").getBoundingClientRect();
    points.R = [b.left + b.width / 2, b.top + b.height / 2];
    return points;
  })()`);
  assert.equal(Object.keys(points).length, 15, "a point for every key and the reset button");
  tab.points = points;
}

const state = (tab) => tab.evaluate(
  "[document.getElementById('display').textContent, document.getElementById('mode').textContent," +
  " document.getElementById('display').classList.contains('grey')]");

async function mousePress(tab, [x, y]) {
  await tab.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
  await tab.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "left", buttons: 1, clickCount: 1 });
  await tab.send("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button: "left", buttons: 0, clickCount: 1 });
}
async function touchPress(tab, [x, y]) {
  await tab.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
  await tab.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// Plays a script as presses on the pictured keys and checks the page after every press.
async function pressAndCheck(tab, name, script, press) {
  const expected = nativeTrace(script);
  for (const [i, [token, ...want]] of expected.entries()) {
    if (token === "T") await tab.until("!document.getElementById('display').classList.contains('grey')");
    else await press(tab, tab.points[token]);
    assert.deepEqual(await state(tab), want, `${name}: after press ${i + 1} (${token}) of "${script}"`);
  }
}

for (const [device, press, options] of [
  ["mouse", mousePress, {}],
  ["touch on a phone-sized screen", touchPress,
    { touch: true, viewport: { width: 390, height: 844, deviceScaleFactor: 3, mobile: true } }],
]) {
  pageTest(`${device}: every script pressed key by key shows what kemro-keys shows`, async () => {
    for (const [name, script] of SCRIPTS) {
      const timer = script.includes("T") ? `?timer=${TIMER_MS}` : "";
      const tab = await openPage(pageUrl + timer, options);
      await pressAndCheck(tab, name, script, press);
      assert.deepEqual(tab.problems(), [], `${name}: no console errors`);
      await tab.close();
    }
  });
}

pageTest("a tap is one press, whatever mouse events the browser makes of it", async () => {
  const tab = await openPage(pageUrl, { touch: true, viewport: { width: 390, height: 844, deviceScaleFactor: 2, mobile: true } });
  await tab.evaluate(`window.seen = {};
    for (const type of ["pointerdown", "mousedown", "touchstart", "click"])
      document.addEventListener(type, () => { seen[type] = (seen[type] || 0) + 1; }, true);`);
  const [, ...one] = nativeTrace("2").at(-1);
  const [, ...two] = nativeTrace("2 2").at(-1);
  await touchPress(tab, tab.points["2"]);
  await new Promise((r) => setTimeout(r, 300));  // time for any mouse events made from the tap
  assert.deepEqual(await state(tab), one);
  await tab.send("Input.synthesizeTapGesture", { x: tab.points["2"][0], y: tab.points["2"][1], gestureSourceType: "touch" });
  await new Promise((r) => setTimeout(r, 300));
  assert.deepEqual(await state(tab), two);
  const seen = await tab.evaluate("seen");
  assert.equal(seen.pointerdown, 2, "each tap reached the page as a pointer press");
  assert.equal(seen.touchstart, 2);
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

pageTest("?keys= replays every script as presses, from the disk and from a web server", async () => {
  const server = await serve(webDir);
  try {
    for (const base of [pageUrl, `${server.url}/index.html`]) {
      for (const [name, script] of SCRIPTS) {
        const tab = await browser.session();
        await tab.goto(`${base}?timer=20&keys=${encodeURIComponent(script)}`);
        // Read once the shortened timer has run out, so the moment of reading does not matter.
        await tab.until("document.body.dataset.ready === '1' && !document.getElementById('display').classList.contains('grey')");
        const [, ...want] = nativeTrace(`${script} T`).at(-1);
        assert.deepEqual(await state(tab), want, `${name} from ${base}`);
        assert.equal(await tab.evaluate("document.getElementById('message').hidden"), true);
        assert.deepEqual(tab.problems(), [], `${name} from ${base}: no console errors`);
        await tab.close();
      }
    }
  } finally {
    await server.close();
  }
});

pageTest("junk in ?keys= is named on the page and nothing is typed", async () => {
  for (const script of ["1 2 x 3", "# 4 5 가", "8 5 3 %"]) {
    const native = spawnSync(kemroKeys, [script], { encoding: "utf8" });
    assert.equal(native.status, 2);
    const [, character, position] = native.stderr.match(/unknown key '(.+)' at position (\d+)/);
    const tab = await browser.session();
    await tab.goto(`${pageUrl}?keys=${encodeURIComponent(script)}`);
    await tab.until("document.body.dataset.ready === '1'");
    assert.equal(await tab.evaluate("document.getElementById('message').hidden"), false, script);
    const message = await tab.evaluate("document.getElementById('message').textContent");
    assert.ok(message.includes(`'${character}'`) && message.includes(`${position}번째`), `${script}: ${message}`);
    assert.deepEqual(await state(tab), ["", "한글", false], `${script}: nothing typed`);
    assert.deepEqual(tab.problems(), []);
    await tab.close();
  }
});

// Whether an element is shown where the mouse finds it: not hidden, of some size, and what lies
// at its centre is the element or inside it.
function shown(tab, id) {
  return tab.evaluate(`(() => {
    const e = document.getElementById(${JSON.stringify(id)});
    if (!e || e.hidden) return false;
    const r = e.getBoundingClientRect();
    if (r.width < 1 || r.height < 1) return false;
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return e === hit || e.contains(hit);
  })()`);
}
const centre = (tab, id) => tab.evaluate(`(() => {
  const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
})()`);
const textOf = (tab, id) => tab.evaluate(`document.getElementById(${JSON.stringify(id)}).textContent`);

// The characters that the page draws in a font of the machine where its own cut-down font was
// asked for: every shown element without elements inside (the browser counts the fonts of all
// the text within) set in NanumGothic whose text the browser drew (in part) with another font,
// as "id or tag: fonts". Empty when every glyph is in the embedded font.
async function fallbackGlyphs(tab) {
  await tab.send("DOM.enable");
  await tab.send("CSS.enable");
  const { root } = await tab.send("DOM.getDocument", { depth: -1 });
  const { nodeIds } = await tab.send("DOM.querySelectorAll", { nodeId: root.nodeId, selector: "body *:not(:has(*))" });
  const misses = [];
  for (const nodeId of nodeIds) {
    const { fonts } = await tab.send("CSS.getPlatformFontsForNode", { nodeId });
    if (!fonts.length) continue;
    const { computedStyle } = await tab.send("CSS.getComputedStyleForNode", { nodeId });
    if (!/^"?NanumGothic/.test(computedStyle.find((p) => p.name === "font-family").value)) continue;
    // The machine may have a NanumGothic of its own (fonts-nanum): the page's is the web font.
    const other = fonts.filter((f) => !f.isCustomFont);
    if (other.length) {
      const { node } = await tab.send("DOM.describeNode", { nodeId });
      const id = node.attributes?.[node.attributes.indexOf("id") + 1];
      misses.push(`${node.attributes?.includes("id") ? id : node.localName}: ${other.map((f) => `${f.familyName} (the machine's) ×${f.glyphCount}`)}`);
    }
  }
  return misses;
}

pageTest("the help notebook's three tabs, the symbol list and the legend, with the mouse", async () => {
  const tab = await openPage(pageUrl);
  // The notebook: closed; the help button opens it; each tab shows its own page alone.
  // The Korean text in the page's own web font, not a fallback of the machine, every glyph of it.
  assert.equal(await tab.evaluate(`document.fonts.ready.then(() => [...document.fonts].some(
    (f) => f.family.replace(/"/g, "") === "NanumGothic" && f.status === "loaded"))`), true, "NanumGothic loaded");
  assert.deepEqual(await fallbackGlyphs(tab), [], "the legend, labels and practice panel in the page's font");
  assert.equal(await shown(tab, "notebook"), false);
  await mousePress(tab, await centre(tab, "help"));
  assert.equal(await shown(tab, "notebook"), true);
  const pages = ["introduction", "inputRules", "contact"];
  const texts = new Set();
  for (const page of pages) {
    await mousePress(tab, await centre(tab, `tab-${page}`));
    for (const other of pages)
      assert.equal(await shown(tab, `page-${other}`), other === page, `page ${other} with tab ${page} chosen`);
    const text = await textOf(tab, `page-${page}`);
    assert.match(text, /[가-힣]/, `page ${page} has Korean text`);
    assert.deepEqual(await fallbackGlyphs(tab), [], `page ${page} in the page's font`);
    texts.add(text);
  }
  assert.equal(texts.size, 3, "three different pages");
  await mousePress(tab, await centre(tab, "help"));
  assert.equal(await shown(tab, "notebook"), false);

  // The symbol list: in symbol mode only.
  assert.equal(await shown(tab, "symbols"), false);
  await mousePress(tab, tab.points.M);
  assert.equal(await textOf(tab, "mode"), nativeTrace("M").at(-1)[2]);
  assert.equal(await shown(tab, "symbols"), true);
  assert.match(await textOf(tab, "symbols"), /[!?@#]/);
  assert.deepEqual(await fallbackGlyphs(tab), [], "the symbol list in the page's font");
  await mousePress(tab, tab.points.M);
  assert.equal(await shown(tab, "symbols"), false);

  // The legend: shown at the start; the right button leaves it, the left button on it (not
  // on one of its texts) hides it, 초기화 brings it back.
  assert.equal(await shown(tab, "legend"), true);
  const spot = await tab.evaluate(`(() => {
    const legend = document.getElementById("legend"), r = legend.getBoundingClientRect();
    for (let y = r.top + 3; y < r.bottom - 3; y += 2)
      for (let x = r.left + 3; x < r.right - 3; x += 2)
        if (document.elementFromPoint(x, y) === legend) return [x, y];
    return null;
  })()`);
  assert.ok(spot, "a point of the legend outside its texts");
  const [x, y] = spot;
  await tab.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "right", buttons: 2, clickCount: 1 });
  await tab.send("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button: "right", buttons: 0, clickCount: 1 });
  assert.equal(await shown(tab, "legend"), true, "the right button leaves the legend");
  await mousePress(tab, spot);
  assert.equal(await shown(tab, "legend"), false, "the left button hides the legend");
  await mousePress(tab, tab.points.R);
  assert.equal(await shown(tab, "legend"), true, "초기화 brings the legend back");
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

// Practice. The key that the page lights as the next one: the token whose point the blue
// light's canvas covers (null when it is hidden, e.g. when the next step is to wait).
// Read through a copy, as the page's own canvas is not made for reading back.
const litKey = (tab, canvas = "guideLight") => tab.evaluate(`(() => {
  const c = document.getElementById(${JSON.stringify(canvas)});
  if (c.hidden) return null;
  const copy = document.createElement("canvas");
  [copy.width, copy.height] = [c.width, c.height];
  const ctx = copy.getContext("2d", { willReadFrequently: true });
  ctx.drawImage(c, 0, 0);
  const data = ctx.getImageData(0, 0, c.width, c.height).data;
  const r = c.getBoundingClientRect();
  const lit = Object.entries(${JSON.stringify(tab.points)}).filter(([token, [x, y]]) => token !== "R" &&
    x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
    data[4 * (Math.floor((y - r.top) * c.height / r.height) * c.width + Math.floor((x - r.left) * c.width / r.width)) + 3] > 0);
  return lit.length === 1 ? lit[0][0] : lit.map(([token]) => token).join("");
})()`);
const stored = (tab) => tab.evaluate("JSON.parse(localStorage.getItem('kemro-practice'))");
// The progress chart's canvas: its size in device and CSS pixels, and for each line's colour
// (speed blue, accuracy green) how many pixels have it and their mean height (CSS pixels from
// the top) in the left and right fifths of the canvas; below the legend's line, whose squares
// have these colours too.
const chartLines = (tab) => tab.evaluate(`(() => {
  const c = document.getElementById("practice-chart");
  const copy = document.createElement("canvas");
  [copy.width, copy.height] = [c.width, c.height];
  const ctx = copy.getContext("2d", { willReadFrequently: true });
  ctx.drawImage(c, 0, 0);
  const data = ctx.getImageData(0, 0, c.width, c.height).data;
  const lines = { speed: [0, 90, 200], accuracy: [0, 140, 60] };
  const out = { size: [c.width, c.height, c.clientWidth, c.clientHeight] };
  for (const [name, [r, g, b]] of Object.entries(lines)) {
    let count = 0;
    const ys = { left: [], right: [] };
    for (let i = 0; i < data.length; i += 4) {
      if (Math.abs(data[i] - r) + Math.abs(data[i + 1] - g) + Math.abs(data[i + 2] - b) > 24) continue;
      const x = (i / 4) % c.width, y = Math.floor(i / 4 / c.width) * c.clientHeight / c.height;
      if (y < 18) continue;
      ++count;
      if (x < c.width / 5) ys.left.push(y);
      if (x > (4 * c.width) / 5) ys.right.push(y);
    }
    const mean = (v) => (v.length ? v.reduce((a, b) => a + b) / v.length : null);
    out[name] = { count, left: mean(ys.left), right: mean(ys.right) };
  }
  return out;
})()`);

async function startLesson(tab, name) {
  await tab.evaluate(`(() => {
    const choice = document.getElementById("practice-lesson");
    choice.value = ${JSON.stringify(name)};
    choice.dispatchEvent(new Event("change"));
  })()`);
  assert.equal(await tab.evaluate("document.getElementById('practice-lesson').value"), name);
  // Below the phone on a small screen: scrolled to, pressed, and back to the phone's keys.
  await tab.evaluate("document.getElementById('practice-start').scrollIntoView({ block: 'center' })");
  await mousePress(tab, await centre(tab, "practice-start"));
  assert.equal(await shown(tab, "practice-run"), true);
  await tab.evaluate("window.scrollTo(0, 0)");
}

// Presses the lit key until the lesson is finished; waits where the next step is the pause.
// Returns the number of presses.
async function practiseByTheLight(tab) {
  let presses = 0;
  while (!(await textOf(tab, "practice-counter")).endsWith("마침")) {
    assert.ok(presses < 200, "the lesson ends");
    const key = await litKey(tab);
    if (key === null) {
      assert.match(await textOf(tab, "practice-message"), /1초/, "no key lit: the hint is to wait");
      await tab.until("!document.getElementById('display').classList.contains('grey')");
      continue;
    }
    assert.equal(key.length, 1, `one key lit, not ${key}`);
    await mousePress(tab, tab.points[key]);
    ++presses;
  }
  return presses;
}

pageTest("practice: a lesson to its end by the lit keys, a slip marked, explained and counted, kept across a reload", async () => {
  let tab = await openPage(pageUrl);
  await tab.evaluate("localStorage.clear()");
  await tab.goto(pageUrl);
  await tab.until("document.body.dataset.ready === '1'");
  assert.equal(await textOf(tab, "practice-title"), "켐로 코드 연습");
  assert.equal(await tab.evaluate("document.getElementById('practice-lesson').value"), "first", "the first lesson not yet done");
  assert.equal(await textOf(tab, "practice-record"), "아직 기록이 없습니다");
  const blank = await chartLines(tab);
  assert.deepEqual([blank.speed.count, blank.accuracy.count], [0, 0], "no lines on the chart before a result");

  await startLesson(tab, "vowels");
  assert.equal(await textOf(tab, "practice-counter"), "목표 1 / 10");
  assert.equal(await textOf(tab, "practice-target"), "아");
  assert.equal(await litKey(tab), "8", "the next key lit");
  // Without the light all along, the hint button lights it, and counts.
  await mousePress(tab, await centre(tab, "practice-always"));
  assert.equal(await litKey(tab), null);
  await mousePress(tab, await centre(tab, "practice-hint"));
  assert.equal(await litKey(tab), "8");
  assert.match(await textOf(tab, "practice-message"), /^힌트: 다음 키는 8$/);
  await mousePress(tab, await centre(tab, "practice-always"));
  await mousePress(tab, tab.points["8"]);
  assert.equal(await litKey(tab), "3");
  // A slip ("*" where the help's form has 3): marked in red on that key, named with the help's
  // key, the character's keys and the way back, counted.
  await mousePress(tab, tab.points["*"]);
  assert.equal(await litKey(tab, "wrongLight"), "*");
  const message = await textOf(tab, "practice-message");
  assert.match(message, /^\* \(ㅇ 완성\) 대신 3 \(ㅏ\)아 = 8 3ㅇ에서 글자가 끝났습니다 \(목표는 아\)\. 고치려면 취소 1번, 그다음 8 3$/, message);
  assert.match(await textOf(tab, "practice-figures"), /틀림 1/);
  assert.equal(await litKey(tab), "C", "the cancel key lit to put it right");
  const presses = 2 + (await practiseByTheLight(tab));
  assert.equal(await textOf(tab, "practice-counter"), "10 / 10 마침");
  assert.match(await textOf(tab, "practice-message"), /과를 마쳤습니다/);
  assert.match(await textOf(tab, "practice-figures"), /이 과: 10\/10 마침/);
  const progress = await stored(tab);
  assert.equal(progress.format, "kemro-practice");
  assert.equal(progress.version, 2);
  assert.equal(progress.sessions.length, 1);
  const [session] = progress.sessions;
  assert.deepEqual([session.lesson, session.targets, session.done, session.errors, session.hints, session.mends],
    ["vowels", 10, 10, 1, 1, 1]);
  assert.equal(session.right, presses - 2, "every press right but the slip and the cancel that mends it");
  assert.equal(session.presses, presses);
  assert.ok(session.shortest <= presses - 2, "the wrong key and the cancel key beyond the shortest");
  assert.match(session.date, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
  // The chart: a point for the result just saved. Only the accuracy's is sure to show: with one
  // result both dots stand at the middle, and the speed's lies under the accuracy's whenever the
  // two come out at one height (the lesson's speed here is the machine's); both lines are checked
  // with three results further on.
  const drawn = await chartLines(tab);
  assert.ok(drawn.accuracy.count > 10, JSON.stringify(drawn));
  assert.deepEqual(tab.problems(), []);
  await tab.close();

  // Another tab, as after a reload: the lesson is marked done and its figures kept.
  tab = await openPage(pageUrl);
  assert.equal(await tab.evaluate("document.getElementById('practice-lesson').value"), "first");
  assert.match(await tab.evaluate("document.querySelector('#practice-lesson option[value=vowels]').textContent"), /✓$/);
  await startLesson(tab, "vowels");
  const accuracy = Math.round((100 * session.right) / (session.presses - session.mends));
  assert.match(await textOf(tab, "practice-record"), new RegExp(`^지난 기록 1번: 가장 빠르게 \\d+ 글자/분, 가장 정확하게 ${accuracy}%$`));
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

pageTest("practice: without the next key lit all along, a while without a press lights it beside the message, uncounted, once a target is begun", async () => {
  const tab = await openPage(pageUrl);
  await startLesson(tab, "vowels");
  const idleOff = () => tab.evaluate("document.getElementById('practice-idle').disabled");
  assert.equal(await idleOff(), true, "nothing to hint while the next key is lit all along");
  await mousePress(tab, await centre(tab, "practice-always"));
  assert.equal(await idleOff(), false);
  // Before the target's first press: no hint.
  await new Promise((r) => setTimeout(r, 6500));
  assert.equal(await litKey(tab), null, "no hint before the first press");
  // A slip, then a while: the key lit in blue, said after the slip's message, not counted.
  await mousePress(tab, tab.points["3"]);
  const since = Date.now();
  await tab.until(`document.getElementById("practice-message").textContent.includes("힌트")`, 15000);
  assert.ok(Date.now() - since >= 4500, `the hint ${Date.now() - since} ms after the last press`);
  assert.equal(await litKey(tab), "C");
  assert.match(await textOf(tab, "practice-message"), /^3 .*대신 8 .*힌트: 먼저 취소 키로 틀린 키를 지우세요$/);
  assert.match(await textOf(tab, "practice-figures"), /힌트 0\n/);
  for (const key of ["C", "8", "3"]) await mousePress(tab, tab.points[key]);
  // The target done and shown: no hint until the next press, as in the window.
  assert.equal(await textOf(tab, "practice-counter"), "목표 2 / 10");
  await new Promise((r) => setTimeout(r, 6500));
  assert.equal(await litKey(tab), null);
  assert.match(await textOf(tab, "practice-figures"), /이 과: 1\/10 마침.*힌트 0$/);
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

// "내 글": one's own text from the box, read as the window's --practice-text reads it.
pageTest("practice: 내 글 practises one's own text, a character the phone cannot type named", async () => {
  const tab = await openPage(pageUrl);
  await tab.evaluate(`(() => {
    const choice = document.getElementById("practice-lesson");
    choice.value = "text";
    choice.dispatchEvent(new Event("change"));
  })()`);
  assert.equal(await shown(tab, "practice-own"), true);
  await tab.evaluate("document.getElementById('practice-own-text').value = '가!'");
  await mousePress(tab, await centre(tab, "practice-start"));
  assert.match(await textOf(tab, "practice-message"), /U\+0021 '!' at line 1, column 2/);
  await tab.evaluate("document.getElementById('practice-own-text').value = '가\\n\\n나'");
  await mousePress(tab, await centre(tab, "practice-start"));
  assert.equal(await textOf(tab, "practice-counter"), "목표 1 / 2");
  for (const key of ["1", "3", "2", "3"]) await mousePress(tab, tab.points[key]);
  assert.equal(await textOf(tab, "practice-counter"), "2 / 2 마침");
  assert.equal((await stored(tab)).sessions.at(-1).lesson, "text");
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

// One script on the page's practice and on the window's (kemro --print-practice): the same lines.
pageTest("practice: one script gives the same figures on the page as in the window", { skip: !kemroWindow && "the window is not built" }, async () => {
  const script = "3 C 8 3 8 6 8 2 C 9";  // 아 after a slip, 야, 어 after a slip
  const tab = await openPage(pageUrl);
  await startLesson(tab, "vowels");
  for (const token of script.split(" ")) await mousePress(tab, tab.points[token]);
  const page = await tab.evaluate("document.getElementById('practice-run').dataset.report");
  const data = mkdtempSync(resolve(tmpdir(), "kemro-practice-"));
  const window = spawnSync(kemroWindow, ["--practice", "vowels", "--keys", script, "--print-practice", "--quit"],
    { encoding: "utf8", env: { ...process.env, QT_QPA_PLATFORM: "offscreen", KEMRO_DATA_DIR: data } });
  rmSync(data, { recursive: true, force: true });
  assert.equal(window.status, 0, window.stderr);
  assert.match(page, /^slip\t아\t0\tpressed=3\texpected=8$/m);
  assert.match(page, /^summary\ttargets=10\tdone=3\tpresses=10\tshortest=6\terrors=2\ttaught=6\taccuracy=75$/m);
  assert.equal(page, window.stdout);
  await tab.close();
});

// Counts the presses that the page plays, as the key light comes on; returns how to read the count.
async function countLights(tab) {
  await tab.evaluate(`window.lightsOn = 0; new MutationObserver(() => {
    if (!document.getElementById("light").hidden) ++window.lightsOn;
  }).observe(document.getElementById("light"), { attributes: true, attributeFilter: ["hidden"] })`);
  return () => tab.evaluate("window.lightsOn");
}
const second = () => new Promise((r) => setTimeout(r, 1000));

pageTest("practice: 보여 주기 types the current target on the phone with the key light, counting nothing; held, stepped and stopped", async () => {
  const tab = await openPage(pageUrl);
  await startLesson(tab, "vowels");
  const figures = await textOf(tab, "practice-figures");
  // Every key the amber light shows, read as it comes on, until the demonstration is over.
  const lit = tab.evaluate(`new Promise((resolve) => {
    const c = document.getElementById("light"), stop = document.getElementById("practice-stop");
    const points = ${JSON.stringify(tab.points)};
    const seen = [];
    let started = false;
    const observer = new MutationObserver(() => {
      if (!c.hidden) {
        const copy = document.createElement("canvas");
        [copy.width, copy.height] = [c.width, c.height];
        const ctx = copy.getContext("2d", { willReadFrequently: true });
        ctx.drawImage(c, 0, 0);
        const r = c.getBoundingClientRect();
        for (const [token, [x, y]] of Object.entries(points))
          if (token !== "R" && x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
              ctx.getImageData(Math.floor((x - r.left) * c.width / r.width), Math.floor((y - r.top) * c.height / r.height), 1, 1).data[3] > 0 &&
              seen.at(-1) !== token) seen.push(token);
      }
      if (!stop.hidden) started = true;
      else if (started) observer.disconnect(), resolve(seen);
    });
    for (const e of [c, stop]) observer.observe(e, { attributes: true, attributeFilter: ["hidden"] });
    setTimeout(() => resolve(seen), 15000);
  })`);
  await mousePress(tab, await centre(tab, "practice-show"));
  assert.equal(await textOf(tab, "practice-message"), "보여 주기: 아 = 8 3");
  assert.equal(await tab.evaluate("document.getElementById('practice-hint').disabled"), true);
  assert.deepEqual(await lit, ["8", "3"]);
  assert.equal(await textOf(tab, "display"), "아");
  assert.equal(await textOf(tab, "practice-figures"), figures, "the demonstration counts nothing");
  assert.equal(await textOf(tab, "practice-counter"), "목표 1 / 10");
  // The learner's turn starts from a reset phone at the next press.
  await mousePress(tab, tab.points["8"]);
  assert.equal(await textOf(tab, "display"), "ㅇ");
  assert.match(await textOf(tab, "practice-figures"), /^이 목표: 누름 1 /);

  // A long target: held (no press for a second), one press while held, on again, and stopped
  // (no press after it); still nothing counted. Presses counted as the key light comes on.
  await startLesson(tab, "sentences");
  const figuresBefore = await textOf(tab, "practice-figures");
  const lightsOn = await countLights(tab);
  await mousePress(tab, await centre(tab, "practice-show"));
  await mousePress(tab, await centre(tab, "practice-pause"));
  assert.equal(await textOf(tab, "practice-pause"), "계속");
  const held = await lightsOn();
  await second();
  assert.equal(await lightsOn(), held, "held: no press");
  await mousePress(tab, await centre(tab, "practice-step"));
  await tab.until(`window.lightsOn === ${held + 1}`);
  await second();
  assert.equal(await lightsOn(), held + 1, "one press at a step");
  await mousePress(tab, await centre(tab, "practice-pause"));
  assert.equal(await textOf(tab, "practice-pause"), "일시정지");
  await tab.until(`window.lightsOn > ${held + 1}`);
  await mousePress(tab, await centre(tab, "practice-stop"));
  assert.equal(await shown(tab, "practice-stop"), false);
  assert.equal(await shown(tab, "practice-pause"), false);
  const stopped = await lightsOn();
  await second();
  assert.equal(await lightsOn(), stopped, "no press after 멈춤");
  assert.equal(await textOf(tab, "practice-figures"), figuresBefore, "nothing counted");
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

// A key typed on the computer's keyboard: its keydown (with the character it types, if any)
// and keyup, as chromium's input makes them. Modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift.
async function keyPress(tab, key, { modifiers = 0, autoRepeat = false } = {}) {
  const text = key.length === 1 && !(modifiers & 7) ? key : undefined;
  await tab.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", key, text, modifiers, autoRepeat });
  await tab.send("Input.dispatchKeyEvent", { type: "keyUp", key, modifiers });
}

pageTest("practice: the computer keyboard presses phone keys as the window's does, only while practising", async () => {
  const tab = await openPage(pageUrl);
  await keyPress(tab, "4");
  assert.deepEqual(await state(tab), ["", "한글", false], "no lesson: the keyboard types nothing");
  await startLesson(tab, "vowels");
  // [key, options, the phone key it presses or null]; the display checked against kemro-keys
  // after each. None of them makes the target 아, so the phone is never reset between.
  const KEYS = [
    ["#", { modifiers: 8 }, "#"], ["4", {}, "4"], ["5", {}, "5"], ["*", { modifiers: 8 }, "*"], ["3", {}, "3"],
    ["7", {}, "7"],
    ["7", { autoRepeat: true }, null],  // held down: a phone key does not repeat
    ["3", { modifiers: 2 }, null],      // with Ctrl
    ["5", { modifiers: 1 }, null],      // with Alt
    ["a", {}, null], ["Enter", {}, null], ["ArrowLeft", {}, null],
    ["Backspace", {}, "C"], ["c", {}, "C"], ["C", { modifiers: 8 }, "C"],
    ["/", {}, "#"],                     // the numeric keypad's stand-in for #
    ["m", {}, "M"], ["+", {}, "M"], ["M", { modifiers: 8 }, "M"], ["+", {}, "M"],  // to number mode: no timer
    ["1", {}, "1"], ["2", {}, "2"],
  ];
  let script = "";
  for (const [i, [key, options, token]] of KEYS.entries()) {
    const presses = Number((await textOf(tab, "practice-figures")).match(/누름 (\d+)/)[1]);
    await keyPress(tab, key, options);
    if (token) script += ` ${token}`;
    const [, ...want] = nativeTrace(script.trim()).at(-1);
    const what = `after key ${i + 1} (${key} ${JSON.stringify(options)})`;
    assert.deepEqual(await state(tab), want, what);
    assert.match(await textOf(tab, "practice-figures"), new RegExp(`누름 ${presses + (token ? 1 : 0)} `), `${what}: counted as a press`);
  }
  // Typed into the page's text field, a key is the field's.
  const before = await state(tab);
  await tab.evaluate("document.getElementById('demo-text').value = ''; document.getElementById('demo-text').focus()");
  await keyPress(tab, "5");
  assert.equal(await tab.evaluate("document.getElementById('demo-text').value"), "5");
  assert.deepEqual(await state(tab), before, "typed into the field, not on the phone");
  await tab.evaluate("document.activeElement.blur()");
  // Lesson closed: the keyboard types nothing again.
  await mousePress(tab, await centre(tab, "practice-close"));
  await keyPress(tab, "9");
  assert.deepEqual(await state(tab), before, "closed: nothing pressed");
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

pageTest("practice: stored progress that is not ours is set aside and told; storage that cannot be used is told once", async () => {
  const cases = [
    ["not JSON", "{\"format\": \"kemro-practice\", \"vers", "JSON이 아님"],
    ["another format", JSON.stringify({ format: "something else", version: 1, sessions: [] }), "모르는 형식"],
    ["a later version", JSON.stringify({ format: "kemro-practice", version: 3, sessions: [{ lesson: "initials" }] }), "더 새 판 3"],
  ];
  for (const [name, raw, why] of cases) {
    const tab = await openPage(pageUrl);
    await tab.evaluate(`localStorage.clear(); localStorage.setItem("kemro-practice", ${JSON.stringify(raw)})`);
    await tab.goto(pageUrl);
    await tab.until("document.body.dataset.ready === '1'");
    assert.equal(await tab.evaluate("document.getElementById('message').hidden"), false, name);
    const message = await textOf(tab, "message");
    assert.ok(message.includes(why), `${name}: ${message}`);
    const aside = await tab.evaluate("Object.keys(localStorage).filter((k) => k.startsWith('kemro-practice.'))");
    assert.equal(aside.length, 1, name);
    assert.ok(message.includes(aside[0]), `${name}: the message names ${aside[0]}`);
    assert.equal(await tab.evaluate(`localStorage.getItem(${JSON.stringify(aside[0])})`), raw, `${name}: kept as it was`);
    assert.equal(await stored(tab), null, `${name}: a fresh start`);
    assert.equal(await textOf(tab, "practice-record"), "아직 기록이 없습니다", name);
    assert.deepEqual(tab.problems(), [], name);
    await tab.close();
  }

  // No local storage at all (as in some private windows): told once, and a lesson still runs.
  const tab = await openPage(pageUrl, { init: `Object.defineProperty(window, "localStorage", {
    get() { throw new DOMException("The operation is insecure.", "SecurityError"); } });` });
  assert.match(await textOf(tab, "message"), /저장할 수 없어/);
  await tab.evaluate("document.getElementById('message').hidden = true");
  await keyPoints(tab);  // the bar above the phone closed: the phone moved up
  await startLesson(tab, "numbers");
  await practiseByTheLight(tab);
  assert.match(await textOf(tab, "practice-figures"), /이 과: 5\/5 마침/);
  assert.equal(await tab.evaluate("document.getElementById('message').hidden"), true, "told only once");
  // The lesson not kept is still shown done, and in the chart, until the page is closed.
  assert.match(await tab.evaluate("document.getElementById('practice-lesson').selectedOptions[0].text"), / ✓$/);
  assert.match(await textOf(tab, "practice-record"), /지난 기록 1번/);
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

pageTest("practice on a phone-sized screen: the panel below the phone, nothing wider than the phone", async () => {
  const tab = await openPage(pageUrl, { touch: true, viewport: { width: 390, height: 844, deviceScaleFactor: 2, mobile: true } });
  await startLesson(tab, "sentences");
  await touchPress(tab, tab.points["8"]);
  const [picture, outside, pageWidth] = await tab.evaluate(`(() => {
    const p = document.getElementById("picture").getBoundingClientRect();
    const outside = [...document.querySelectorAll("#teach, #teach *")].filter((e) => {
      const r = e.getBoundingClientRect();
      return r.width > 0 && (r.left < p.left - 1 || r.right > p.right + 1);
    }).map((e) => e.id || e.tagName);
    return [[p.left, p.right, p.bottom], outside, document.documentElement.scrollWidth];
  })()`);
  assert.deepEqual(outside, [], `within the phone's width ${picture}`);
  assert.ok(pageWidth <= 390, `the page is ${pageWidth} px wide`);
  assert.ok((await tab.evaluate("document.getElementById('practice').getBoundingClientRect().top")) >= picture[2]);
  // The chart of three saved lessons, each faster and less accurate than the one before (10,
  // 20, 40 characters a minute; every press needed, then 3 in 4, then 1 in 2): crisp at the
  // screen's two device pixels to one, the speed line rising and the accuracy line falling.
  const session = (characters, shortest, date) =>
    ({ id: `{${date}}`, date: `2026-12-${date}T10:00:00Z`, lesson: "vowels", targets: 10, done: 10, characters,
       seconds: 60, presses: 20, shortest, errors: 0, hints: 0 });
  const saved = { format: "kemro-practice", version: 1, sessions: [session(10, 20, "10"), session(20, 15, "11"), session(40, 10, "12")] };
  await tab.evaluate(`localStorage.setItem("kemro-practice", ${JSON.stringify(JSON.stringify(saved))})`);
  await tab.goto(pageUrl);
  await tab.until("document.body.dataset.ready === '1'");
  const chart = await chartLines(tab);
  const [width, height, cssWidth, cssHeight] = chart.size;
  assert.deepEqual([width, height], [2 * cssWidth, 2 * cssHeight], "drawn at the device's pixel ratio");
  assert.ok(cssWidth <= picture[1] - picture[0] + 1, "as wide as the phone at most");
  assert.ok(chart.speed.left > chart.speed.right + 20, `speed rises: ${JSON.stringify(chart.speed)}`);
  assert.ok(chart.accuracy.left < chart.accuracy.right - 20, `accuracy falls: ${JSON.stringify(chart.accuracy)}`);
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

pageTest("the page's own texts are Korean: 보여 주기 types a text and explains its keys, held and stepped as in practice", async () => {
  const tab = await openPage(pageUrl);
  const labels = await tab.evaluate(`[...document.querySelectorAll("#teach label, #teach button")].map((e) => e.textContent)`);
  assert.ok(labels.every((l) => /^[가-힣 0-9]+$/.test(l)), `Korean labels: ${labels}`);
  await mousePress(tab, await centre(tab, "demo-play"));
  await tab.until("document.getElementById('display').textContent === '코드'");
  assert.equal(await textOf(tab, "demo-keys"), "# 4 5 * 3 7");
  const rows = await tab.evaluate(`[...document.getElementById("explain").rows].map((r) => [...r.cells].map((c) => c.textContent))`);
  assert.deepEqual(rows.map((r) => r[0]), ["코", "드"]);
  assert.match(rows[0][1], /^# \(초성 시프트\) · 4 \(ㅋ\) · 5 \(ㅗ\) · \* \(코 완성\)$/);
  assert.deepEqual(await fallbackGlyphs(tab), [], "the explained keys in the page's font");
  // Held (no press for a second), one press at a step, on again to the end; the buttons go.
  const trace = nativeTrace("# 4 5 * 3 7");
  await tab.until("document.getElementById('light').hidden");  // the last key's light out: each press turns it on
  const lightsOn = await countLights(tab);
  await mousePress(tab, await centre(tab, "demo-play"));
  await mousePress(tab, await centre(tab, "demo-pause"));
  assert.equal(await textOf(tab, "demo-pause"), "계속");
  const held = await lightsOn();
  assert.ok(held < trace.length, "held before the end");
  await second();
  assert.equal(await lightsOn(), held, "held: no press");
  await mousePress(tab, await centre(tab, "demo-step"));
  await tab.until(`window.lightsOn === ${held + 1}`);
  assert.equal(await textOf(tab, "display"), trace[held][1], "one press at a step");
  await mousePress(tab, await centre(tab, "demo-pause"));
  await tab.until("document.getElementById('display').textContent === '코드' && document.getElementById('demo-pause').hidden");
  assert.equal(await shown(tab, "demo-step"), false);
  await tab.evaluate("document.getElementById('demo-text').value = '코드!'");
  await mousePress(tab, await centre(tab, "demo-play"));
  assert.equal(await textOf(tab, "demo-keys"), "전화기로 입력할 수 없는 글자가 있습니다: '!'");
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

memoryTest("memory stays flat over 100,000 presses faster than the page paints", async () => {
  // The engine's WebAssembly memory, noted as the page instantiates its module.
  const tab = await openPage(pageUrl, { init: `
    window.wasmMemories = [];
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = async (...args) => {
      const result = await instantiate.apply(WebAssembly, args);
      const instance = result.instance ?? result;
      for (const value of Object.values(instance.exports))
        if (value instanceof WebAssembly.Memory) wasmMemories.push(value);
      return result;
    };` });
  // The first is the page's engine (the second, the test's own reading of the key points).
  assert.equal(await tab.evaluate("wasmMemories.length"), 2, "the page's engine module was seen");
  // Presses as pointer events at the keys' points, 10,000 in one task; the reset button now
  // and then, so that the text itself stays short.
  const burst = `(() => {
    const picture = document.getElementById("picture"), reset = document.getElementById("reset");
    const points = ${JSON.stringify(tab.points)};
    const keys = "1234567890*#MC";
    let seed = window.seed ?? 1;
    for (let i = 0; i < 10000; ++i) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      if (i % 500 === 0) { reset.click(); continue; }
      const [x, y] = points[keys[(seed >> 8) % keys.length]];
      picture.dispatchEvent(new PointerEvent("pointerdown", { clientX: x, clientY: y, bubbles: true, cancelable: true }));
    }
    window.seed = seed;
  })()`;
  async function measure() {
    await tab.send("HeapProfiler.collectGarbage");
    const { usedSize } = await tab.send("Runtime.getHeapUsage");
    const { metrics } = await tab.send("Performance.getMetrics");
    const m = Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
    const wasm = await tab.evaluate("wasmMemories[0].buffer.byteLength");
    return { heap: usedSize, nodes: m.Nodes, listeners: m.JSEventListeners, wasm };
  }
  await tab.send("Performance.enable");
  await tab.evaluate(burst);
  const first = await measure();
  for (let i = 1; i < 10; ++i) await tab.evaluate(burst);
  const last = await measure();
  assert.notEqual(await tab.evaluate("document.getElementById('display').textContent"), "", "the presses typed");
  assert.equal(last.wasm, first.wasm, "the engine's memory did not grow");
  assert.ok(last.nodes <= first.nodes + 20, `DOM nodes ${first.nodes} → ${last.nodes}`);
  assert.ok(last.listeners <= first.listeners, `listeners ${first.listeners} → ${last.listeners}`);
  assert.ok(last.heap < first.heap + 512 * 1024, `JavaScript heap ${first.heap} → ${last.heap} bytes`);
  console.log(`# memory after 10,000 and 100,000 presses: ${JSON.stringify(first)} → ${JSON.stringify(last)}`);
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});
