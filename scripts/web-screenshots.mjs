// The README's pictures of the page: build-web/index.html in headless chromium, in a desktop
// browser window and on a phone-sized screen, with a text typed through ?keys=.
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
} finally {
  await browser.close();
}
