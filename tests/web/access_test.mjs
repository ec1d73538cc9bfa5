// The page for keyboard and screen-reader users and as an app, in headless chromium: the keys
// pressed with Tab and Enter/Space alone, checked after every press against the native
// kemro-keys --trace; the accessibility tree; the display's blocks of lines laid out as one text
// and right after the cancel key walks back through them; junk in ?keys= named as U+XXXX; the
// symbol list's eight lines, the message bar that closes and covers no key, the phone at a
// browser zoom of 200 %; offline after one visit from a local web server; the page's
// Content-Security-Policy obeyed (no console violation in any of these).
//
//   node tests/web/access_test.mjs BUILD-WEB-FOLDER NATIVE-KEMRO-KEYS
//
// Exit status 77 (ctest: skipped) when the page is not built or chromium is missing.
import test, { before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { launch, pageTestArguments } from "./chromium.mjs";
import { serve } from "./serve.mjs";

const { webDir, kemroKeys, pageUrl } = pageTestArguments();

function nativeTrace(script) {
  const out = execFileSync(kemroKeys, ["--trace", script], { encoding: "utf8", maxBuffer: 1 << 28 });
  return out.trimEnd().split("\n").map((line) => {
    const [token, display, mode] = line.split("\t");
    return [token, display, mode];
  });
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function open(address, options = {}) {
  const tab = await browser.session(options);
  await tab.goto(address);
  await tab.until("document.body.dataset.ready === '1'", 60000);
  return tab;
}
const state = (tab) => tab.evaluate("[document.getElementById('display').textContent, document.getElementById('mode').textContent]");
async function key(tab, name, code, text = "") {
  const k = { key: name, code, windowsVirtualKeyCode: { Tab: 9, Enter: 13, " ": 32 }[name] };
  await tab.send("Input.dispatchKeyEvent", { type: "keyDown", text, ...k });
  await tab.send("Input.dispatchKeyEvent", { type: "keyUp", ...k });
}
const focused = (tab) => tab.evaluate("document.activeElement.getAttribute('aria-label')");

test("keyboard alone: Tab to each key in the phone's order, Enter or Space presses it as kemro-keys does", async () => {
  const tab = await open(pageUrl);
  // Tab from the start of the page reaches the keys after the help and reset buttons.
  const order = [];
  for (let i = 0; i < 40 && order.length < 14; ++i) {
    await key(tab, "Tab", "Tab");
    const label = await focused(tab);
    if (label && (await tab.evaluate("document.activeElement.parentNode.id")) === "keys") order.push(label);
  }
  assert.deepEqual(order.map((l) => l.split(",")[0]), ["메뉴", "취소", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]);
  assert.equal(order[6], "5, ㅁ ㅗ, JKL");
  const tokenOf = (label) => ({ 메뉴: "M", 취소: "C" })[label.split(",")[0]] ?? label.split(",")[0];
  const script = "8 5 3 # 4 5 * 3 7 M M M M 1 2 C M 0 5 5";
  const expected = nativeTrace(script);
  let at = 13;  // the focus is on "#"
  for (const [i, [token, ...want]] of expected.entries()) {
    const index = order.findIndex((l) => tokenOf(l) === token);
    for (; at < index; ++at) await key(tab, "Tab", "Tab");
    for (; at > index; --at) await tab.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Tab", code: "Tab", windowsVirtualKeyCode: 9, modifiers: 8 });
    assert.equal(tokenOf(await focused(tab)), token);
    if (i % 2) await key(tab, "Enter", "Enter", "\r");
    else await key(tab, " ", "Space", " ");
    assert.deepEqual(await state(tab), want, `after press ${i + 1} (${token}) of "${script}"`);
  }
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

test("the accessibility tree: every key a named button, the display and the mode live", async () => {
  const tab = await open(`${pageUrl}?keys=M`);
  await tab.send("Accessibility.enable");
  const { nodes } = await tab.send("Accessibility.getFullAXTree");
  const buttons = nodes.filter((n) => n.role?.value === "button").map((n) => n.name?.value);
  for (const name of ["메뉴", "취소", "1, ㄱ ㅜ, .QZ", "5, ㅁ ㅗ, JKL", "0, ㅎ ㅣ, 띄어쓰기", "*, 한글자 마침", "#, Shift, 복모음합성", "복사"])
    assert.ok(buttons.includes(name), `a button named ${name}`);
  const live = await tab.evaluate("['display', 'mode'].map((id) => document.getElementById(id).getAttribute('aria-live'))");
  assert.deepEqual(live, ["polite", "polite"]);
  await tab.close();
});

test("a long display: its blocks of lines lay out as the one text would, and the cancel key walks back through them", async () => {
  const unit = "8 5 3 # 4 5 * 3 7 2 0 4 1 3 3 * 8 9 6 6 M M M M 1 2 3 M 0 ";
  const script = unit.repeat(120) + "C ".repeat(150);
  const tab = await open(`${pageUrl}?keys=${encodeURIComponent(script)}`);
  await new Promise((r) => setTimeout(r, 200));  // a frame: the live block frozen
  assert.deepEqual(await state(tab), nativeTrace(script).at(-1).slice(1));
  const layout = await tab.evaluate(`(() => {
    const d = document.getElementById("display");
    const one = d.cloneNode(false);
    // the same rules as the display (the id), for the moment of measuring
    one.textContent = d.textContent;
    d.after(one);
    const lines = (e) => e.scrollHeight;
    const r = [d.querySelectorAll("div").length, lines(d), lines(one)];
    one.remove();
    return r;
  })()`);
  assert.ok(layout[0] > 3, `blocks: ${layout[0]}`);
  assert.equal(layout[1], layout[2], "as tall as the one text");
  // The cancel key, pressed after the blocks were frozen, walks back into them.
  await tab.evaluate(`(() => { const c = document.querySelector("#keys button[aria-label='취소']");
    for (let i = 0; i < 400; ++i) c.click(); })()`);
  assert.deepEqual(await state(tab), nativeTrace(script + " C".repeat(400)).at(-1).slice(1));
  // Narrower: the blocks are cut again at the new line starts.
  await tab.evaluate("document.getElementById('phone').style.width = '300px'");
  await new Promise((r) => setTimeout(r, 300));
  const again = await tab.evaluate(`(() => {
    const d = document.getElementById("display"), one = d.cloneNode(false);
    one.textContent = d.textContent; d.after(one);
    const r = [d.scrollHeight, one.scrollHeight]; one.remove(); return r; })()`);
  assert.equal(again[0], again[1]);
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

test("?keys= with a NUL, a control or an invisible character: named as U+XXXX, nothing typed", async () => {
  for (const [script, name] of [["1\u00002", "U+0000"], ["1\u202e2", "U+202E"], ["1\u200b2", "U+200B"], ["1\u00072", "U+0007"]]) {
    const tab = await open(`${pageUrl}?keys=${encodeURIComponent(script)}`);
    const message = await tab.evaluate("document.getElementById('message').textContent");
    assert.ok(message.includes(name) && message.includes("2번째"), `${name}: ${message}`);
    assert.ok(!/[\u0000-\u001f\u200b\u202e]/.test(message), "the character itself is not in the message");
    assert.deepEqual(await state(tab), ["", "한글"]);
    await tab.close();
  }
});

test("the symbol list shows its 8 lines; the message bar covers no key and closes", async () => {
  const tab = await open(`${pageUrl}?keys=${encodeURIComponent("M x")}`);
  assert.equal(await tab.evaluate("document.getElementById('message').hidden"), false);
  // Every key's button centre is the key's, not the bar's.
  const hits = await tab.evaluate(`[...document.querySelectorAll("#keys button")].map((b) => {
    const r = b.getBoundingClientRect();
    return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.id;
  })`);
  assert.ok(hits.every((id) => id === "picture"), hits.join());
  await tab.evaluate("document.getElementById('message-close').click()");
  assert.equal(await tab.evaluate("document.getElementById('message').hidden"), true);
  await tab.close();
  const symbols = await open(`${pageUrl}?keys=M`);
  const [lines, fits] = await symbols.evaluate(`(() => { const s = document.getElementById("symbols");
    return [s.textContent.split("\\n").length, s.scrollHeight <= s.clientHeight]; })()`);
  assert.equal(lines, 8);
  assert.ok(fits, "no line cut off");
  await symbols.close();
});

test("zoom 200 %: the phone's text twice as large on the screen", async () => {
  const size = async (viewport) => {
    const tab = await open(pageUrl, { viewport });
    const px = await tab.evaluate("parseFloat(getComputedStyle(document.getElementById('display')).fontSize)");
    await tab.close();
    return px * viewport.deviceScaleFactor;
  };
  const one = await size({ width: 900, height: 760, deviceScaleFactor: 1, mobile: false });
  const two = await size({ width: 450, height: 380, deviceScaleFactor: 2, mobile: false });
  assert.ok(two >= 1.9 * one, `${one} then ${two} device pixels`);
});

test("the page's own zoom (크기): the phone and its text grow by the chosen step, remembered over a reload", async () => {
  const viewport = { width: 400, height: 700, deviceScaleFactor: 1, mobile: true };
  const tab = await open(pageUrl, { viewport });
  const size = () => tab.evaluate(`[document.getElementById("phone").getBoundingClientRect().width,
    parseFloat(getComputedStyle(document.getElementById("display")).fontSize)]`);
  const choose = (value) => tab.evaluate(`(() => { const z = document.getElementById("zoom");
    z.value = "${value}"; z.dispatchEvent(new Event("change")); })()`);
  const [width, font] = await size();
  for (const step of [1.5, 3]) {
    await choose(step);
    const [w, f] = await size();
    assert.ok(Math.abs(w - step * width) < 1 && Math.abs(f - step * font) < 0.5, `zoom ${step}: ${w} px, text ${f} px`);
  }
  await tab.goto(pageUrl);
  await tab.until("document.body.dataset.ready === '1'");
  assert.equal(await tab.evaluate("document.getElementById('zoom').value"), "3");
  assert.ok(Math.abs((await size())[0] - 3 * width) < 1, "remembered");
  await choose(1);  // the other tests' phone
  assert.deepEqual(tab.problems(), []);
  await tab.close();
});

// axe-core, from npm as tests/web/package-lock.json fixes it (scripts/install-web-deps.sh
// installs it), against WCAG 2.1 A and AA: on the page at rest, in symbol mode with the help
// notebook open, and on a phone-sized screen.
const axePath = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "node_modules/axe-core/axe.min.js");
test("axe-core finds no WCAG 2.1 A or AA violation", { skip: !existsSync(axePath) && "axe-core is not installed (scripts/install-web-deps.sh)" }, async () => {
  const axe = readFileSync(axePath, "utf8");
  for (const [name, query, options, setUp] of [
    ["at rest", "", {}, ""],
    ["symbol mode, help open", "?keys=M", {}, "document.getElementById('help').click()"],
    ["a phone's screen", "", { touch: true, viewport: { width: 390, height: 844, deviceScaleFactor: 3, mobile: true } }, ""],
  ]) {
    const tab = await open(pageUrl + query, options);
    if (setUp) await tab.evaluate(setUp);
    await tab.evaluate(`${axe};0`);
    const violations = await tab.evaluate(`axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } })
      .then((r) => r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")))`);
    assert.deepEqual(violations, [], name);
    await tab.close();
  }
});

// A click of the left button at the centre of an element (a user's gesture, as the clipboard asks).
async function click(tab, id) {
  const [x, y] = await tab.evaluate(`(() => {
    const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  })()`);
  for (const type of ["mousePressed", "mouseReleased"])
    await tab.send("Input.dispatchMouseEvent", { type, x, y, button: "left", buttons: type === "mousePressed" ? 1 : 0, clickCount: 1 });
}

test("복사 puts the display's text on the clipboard; 보여 주기's address plays its script to the same text", async () => {
  const server = await serve(webDir);
  const text = "안녕 하세요. Hi 42";
  const tab = await open(`${server.url}/index.html`);
  await browser.send("Browser.grantPermissions", { origin: server.url, permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] });
  await tab.evaluate(`document.getElementById("demo-text").value = ${JSON.stringify(text)}`);
  await click(tab, "demo-play");
  await tab.until("!document.getElementById('demo-share').hidden");
  const share = await tab.evaluate("document.getElementById('demo-share').href");
  assert.match(share, /\?keys=[0-9*#MCTR%]+$/);
  await tab.until(`document.getElementById('display').textContent === ${JSON.stringify(text)}`, 60000);
  await click(tab, "copy");
  await tab.until("document.getElementById('copied').textContent !== ''");
  assert.equal(await tab.evaluate("navigator.clipboard.readText()"), text);
  assert.deepEqual(tab.problems(), []);
  await tab.close();
  // The shared address, opened afresh, types the same text (and the mode it ends in).
  const shared = await open(share);
  assert.equal((await state(shared))[0], text);
  assert.deepEqual(shared.problems(), []);
  await shared.close();
  await server.close();
});

test("offline after one visit from a web server; the page's manifest and icons", async () => {
  const server = await serve(webDir);
  const tab = await open(`${server.url}/index.html`);
  assert.equal(await tab.evaluate("navigator.serviceWorker.ready.then(() => caches.open('kemro-page')).then((c) => c.keys()).then((k) => k.length > 10)"), true);
  const manifest = await tab.evaluate("fetch('manifest.webmanifest').then((r) => r.json())");
  assert.ok(manifest.icons.some((i) => i.sizes === "512x512"));
  await server.close();
  await tab.goto(`${server.url}/index.html?keys=${encodeURIComponent("# 4 5 * 3 7")}`);
  await tab.until("document.body.dataset.ready === '1'");
  assert.deepEqual(await state(tab), ["코드", "한글"]);
  await tab.close();
  // From the disk: no service worker, and the page works.
  const disk = await open(pageUrl);
  assert.equal(await disk.evaluate("navigator.serviceWorker?.controller ?? null"), null);
  assert.deepEqual(disk.problems(), []);
  await disk.close();
});
