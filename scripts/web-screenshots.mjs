// The README's pictures of the page: build-web/index.html in headless chromium, in a desktop
// browser window and on a phone-sized screen, with a text typed through ?keys=; and a lesson of
// practice with a wrong key marked, pressed as the pictured keys are, and the chart of a few
// lessons saved before.
//
//   node scripts/web-screenshots.mjs [BUILD-WEB-FOLDER] [OUTPUT-FOLDER]   (build-web, docs)
import { writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launch } from "../tests/web/chromium.mjs";

const [webDir = "build-web", outDir = "docs"] = process.argv.slice(2);
const script = "8 3 2 2 2 8 0 3 * 7 9 0 * 8 8 * * # 4 9 0 5 4 5 * * # 4 5 * 3 7";  // 안녕하세요 켐로 코드
const page = `${pathToFileURL(resolve(webDir, "index.html")).href}?keys=${encodeURIComponent(script)}`;
const shots = [
  ["web-browser.png", { width: 900, height: 760, deviceScaleFactor: 1, mobile: false }, false],
  ["web-phone.png", { width: 390, height: 844, deviceScaleFactor: 2, mobile: true }, true],
];

const browser = await launch();
try {
  for (const [name, viewport, touch] of shots) {
    const tab = await browser.session({ viewport, touch });
    await tab.goto(page);
    await tab.until("document.body.dataset.ready === '1' && document.fonts.status === 'loaded'");
    const { data } = await tab.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(resolve(outDir, name), Buffer.from(data, "base64"));
    console.log(`${outDir}/${name}: ${viewport.width} × ${viewport.height} at pixel ratio ${viewport.deviceScaleFactor}`);
    await tab.close();
  }
  // Practice: 모음, the first target 아 with 8 pressed, then "*" (wrong: marked in red, the
  // cancel key lit in blue as the next key). Presses go to the picture at each key's point.
  const tab = await browser.session({ viewport: shots[0][1] });
  const plain = pathToFileURL(resolve(webDir, "index.html")).href;
  await tab.goto(plain);
  // Five lessons of 모음 saved over five days, each a little faster and more accurate.
  const sessions = [[60, 40], [52, 36], [55, 33], [41, 30], [35, 26]].map(([seconds, presses], i) => ({
    id: `{0000000${i}-0000-4000-8000-000000000000}`, date: `2026-12-1${i}T09:00:00Z`, lesson: "vowels",
    targets: 10, done: 10, characters: 10, seconds, presses, shortest: 20, errors: 4 - i, hints: 1 }));
  await tab.evaluate(`localStorage.setItem("kemro-practice", ${JSON.stringify(JSON.stringify({ format: "kemro-practice", version: 1, sessions }))})`);
  await tab.goto(plain);
  await tab.until("document.body.dataset.ready === '1' && document.fonts.status === 'loaded'");
  await tab.evaluate(`(async () => {
    const K = await createKemro();
    const picture = document.getElementById("picture"), r = picture.getBoundingClientRect();
    const [w, h] = [K._kemro_geometry(4), K._kemro_geometry(5)];
    function press(token) {
      const p = K._malloc(8);
      K.stringToUTF8(token, p, 8);
      K._kemro_read_script(p);
      K._free(p);
      const x = r.left + ((K._kemro_script_x(0) + 0.5) * r.width) / w, y = r.top + ((K._kemro_script_y(0) + 0.5) * r.height) / h;
      picture.dispatchEvent(new PointerEvent("pointerdown", { clientX: x, clientY: y, bubbles: true, cancelable: true }));
    }
    const choice = document.getElementById("practice-lesson");
    choice.value = "vowels";
    choice.dispatchEvent(new Event("change"));
    document.getElementById("practice-start").click();
    press("8");
    press("*");
  })()`);
  const { data } = await tab.send("Page.captureScreenshot", { format: "png" });
  writeFileSync(resolve(outDir, "web-practice.png"), Buffer.from(data, "base64"));
  console.log(`${outDir}/web-practice.png: a lesson with a wrong key`);
  await tab.close();
} finally {
  await browser.close();
}
