// The page's figures for kemro-bench, printed as key=value words:
//   node bench/web_bench.mjs BUILD-WEB-FOLDER MIX-SCRIPT KEYS [engine|engine-paced|page]
// (engine: only the engine's cost per key, engine-paced the same a run at a time, see below;
// page: only the page in chromium; both by default)
// - load_ms: from the navigation to the first key press accepted (the display shows what
//   ?keys=5 typed), headless chromium, the page from a local web server with gzip; median of
//   runs, each in a new tab; load_file_ms the same from the disk (file://); load_cpu_ms the
//   CPU time of the page's main thread by then (from the server), which a busy machine slows less;
// - bytes_gzip / bytes: what the browser transferred for the whole page, and unpacked (without
//   the copy for offline use that the page's service worker fetches afterwards);
// - wasm_loop_ns_per_key: the native cost-per-key benchmark's own C++ loop (bench/replay_loop.cpp)
//   compiled to WebAssembly as the page's engine is (kemro-replay-wasm.js, make bench builds it),
//   KEYS presses of MIX-SCRIPT round and round on a fresh engine per run, under node: CPU time of
//   the main thread, which runs the loop (as kemro-bench times its own thread running the native
//   build), median of runs after warm-up runs (see warmUps); wasm_loop_other_ns_per_key what node's
//   other threads used meanwhile, per key of all measured runs; wasm_loop_text_bytes the text the
//   loop ends with;
// - wasm_calls_ns_per_key: the same presses made one call each from JavaScript into the page's
//   own module (kemro-web.js), as the page makes them: what a press costs the page, for information.
// - bare_ms: the same navigation to a bare page with the phone picture that writes "5" into a
//   box at its load (the floor any page with the picture has), median of as many runs;
// - bytes_gzip_phone: what a phone-sized screen (pixel ratio 3) transfers;
// - tap_ms_0 / tap_ms_5000: a tap's cost, a key's button clicked and the display laid out again
//   (the whole synchronous work of a press), each tap after a frame, median of 200, with the
//   display empty and with 5,000 characters shown;
// - replay_ms: navigation to the end of ?keys= with 100,000 presses (data-ready), from the disk.
// Without chromium the browser figures are left out (skipped=chromium).
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { resolve } from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { createInterface } from "node:readline";
import { launch, chromiumPath } from "../tests/web/chromium.mjs";
import { serve } from "../tests/web/serve.mjs";

const [webDir, mixScript, keysArg, part] = process.argv.slice(2);
const keys = Number(keysArg);
const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const out = {};

// ---- The engine's cost per key in WebAssembly ---------------------------------------------
const require = createRequire(import.meta.url);
const cpuNs = (since) => { const used = process.cpuUsage(since); return (used.user + used.system) * 1000; };
function passScript(K, script, read) {
  const n = K.lengthBytesUTF8(script) + 1, p = K._malloc(n);
  K.stringToUTF8(script, p, n);
  const count = read(p);
  K._free(p);
  if (count <= 0) throw new Error("the mix script was not read");
  return count;
}

// The CPU time of the thread that runs the loop, in ns: the first figure of Linux's schedstat.
// (process.cpuUsage() alone counts every thread of node: the optimising compiler that tiers the
// loop up in the background, about 10 ms in the fourth run of 1,000,000 keys, the garbage
// collector, the platform's workers; none of that is the engine's cost per key.) The kernel
// brings the figure of a running thread up to date at its clock tick (every 4 ms here) and when
// the process asks for its own CPU time, so that is asked for first: then it is exact to the µs.
// Without schedstat (a kernel built without it), the process's CPU time, said in the output.
const schedstat = "/proc/thread-self/schedstat";
const haveSchedstat = existsSync(schedstat);
const threadNs = haveSchedstat
  ? () => {
      process.cpuUsage();
      return Number(readFileSync(schedstat, "utf8").split(" ")[0]);
    }
  : () => cpuNs();

// The C++ loop. Paced (engine-paced), each run waits for a line "run" on standard input and
// answers "ns N other O" (per key: this thread, node's other threads), so that kemro-bench can
// take turns with its native runs of the loop; the summary follows when standard input ends.
const warmUps = 5, runs = 9;
if (part !== "page") {
  const R = await require(resolve(webDir, "kemro-replay-wasm.js"))();
  passScript(R, mixScript, R._kemro_bench_mix);
  let otherNs = 0;
  const loopRun = () => {
    const process0 = process.cpuUsage(), thread0 = threadNs();
    out.wasm_loop_text_bytes = R._kemro_bench_replay(keys);
    const thread = threadNs() - thread0, other = Math.max(0, cpuNs(process0) - thread);
    otherNs += other;
    return { ns: thread / keys, other: other / keys };
  };
  // Warm-up: the first run starts in V8's baseline code (Liftoff) and has the functions that run
  // hot compiled to optimised code (TurboFan) in the background; functions that run less often
  // use up their budget later, the last ones in the fourth run (of 1,000,000 keys: about 10 ms
  // on other threads). After five runs the loop runs the code that the page runs a second after
  // it opened.
  for (let run = 0; run < warmUps; ++run) loopRun();
  otherNs = 0;
  const perKey = [];
  if (part === "engine-paced") {
    console.log("ready");
    for await (const line of createInterface({ input: process.stdin })) {
      if (line.trim() !== "run") continue;
      const run = loopRun();
      perKey.push(run.ns);
      console.log(`ns ${run.ns.toFixed(2)} other ${run.other.toFixed(2)}`);
    }
  } else {
    for (let run = 0; run < runs; ++run) perKey.push(loopRun().ns);
  }
  out.wasm_loop_ns_per_key = median(perKey).toFixed(2);
  out.wasm_loop_ns_per_key_min = Math.min(...perKey).toFixed(2);
  out.wasm_loop_other_ns_per_key = (otherNs / keys / perKey.length).toFixed(2);
  out.wasm_loop_runs = perKey.length;
  out.wasm_loop_thread_clock = haveSchedstat ? 1 : 0;
}

// One call per press from JavaScript, a fresh page module per run.
const createKemro = require(resolve(webDir, "kemro-web.js"));
const CODES = { 1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 7: 7, 8: 8, 9: 9, 0: 10, "*": 11, "#": 12 };
async function callsRun() {
  const K = await createKemro();
  const count = passScript(K, mixScript, K._kemro_read_script);
  const presses = [];
  for (let i = 0; i < count; ++i) presses.push(String.fromCharCode(K._kemro_script_token(i)));
  const calls = presses.map((t) => t in CODES ? (() => K._kemro_key(CODES[t]))
    : t === "M" ? K._kemro_menu : t === "C" ? K._kemro_cancel : t === "R" ? K._kemro_reset : K._kemro_timer_expired);
  const start = process.cpuUsage();
  for (let i = 0, next = 0; i < keys; ++i) {
    calls[next]();
    if (++next === calls.length) next = 0;
  }
  return cpuNs(start) / keys;
}
if (part !== "page") {
  const perCall = [];
  for (let run = 0; run < runs; ++run) perCall.push(await callsRun());
  out.wasm_calls_ns_per_key = median(perCall).toFixed(2);
  out.wasm_calls_ns_per_key_min = Math.min(...perCall).toFixed(2);
}

// ---- The page in chromium -----------------------------------------------------------------
if (part === "engine" || part === "engine-paced") {
  // only the engine's figures asked for
} else if (!chromiumPath()) {
  out.skipped = "chromium";
} else {
  const browser = await launch();
  const server = await serve(resolve(webDir));
  try {
    // The moment the display first shows text, in ms after the navigation began.
    // The page as it is used, without the offline copy that its service worker fetches besides.
    const init = `Object.defineProperty(navigator, "serviceWorker", { get: () => undefined });
      new MutationObserver((changes, observer) => {
        if (document.getElementById("display")?.textContent) {
          window.firstPressMs = performance.now();
          observer.disconnect();
        }
      }).observe(document, { subtree: true, childList: true, characterData: true });`;
    async function loadOnce(base, countBytes, viewport = null) {
      const tab = await browser.session({ viewport });
      // Each load as a first visit: not from the page's service worker (kept from an earlier tab).
      await tab.send("Network.enable");
      await tab.send("Network.setBypassServiceWorker", { bypass: true });
      await tab.send("Page.addScriptToEvaluateOnNewDocument", { source: init });
      await tab.send("Performance.enable", { timeDomain: "threadTicks" });
      await tab.goto(`${base}?keys=5`);
      const ms = await tab.until("window.firstPressMs");
      const metrics = (await tab.send("Performance.getMetrics")).metrics;
      const cpuMs = 1000 * metrics.find((m) => m.name === "TaskDuration").value;
      const problems = tab.problems();
      if (problems.length) throw new Error(`the page reported: ${problems.join("; ")}`);
      let bytes = 0, raw = 0;
      if (countBytes) {
        // Only what came over the network: a data: address (the fonts inside fonts.css, the key
        // map) is reported as it is decoded, bytes already counted in the file that holds it.
        const fetched = new Set(tab.events.filter((m) => m.method === "Network.requestWillBeSent" && /^https?:/.test(m.params.request.url))
          .map((m) => m.params.requestId));
        const done = tab.events.filter((m) => m.method === "Network.loadingFinished" && fetched.has(m.params.requestId));
        bytes = done.reduce((s, m) => s + m.params.encodedDataLength, 0);
        raw = tab.events.filter((m) => m.method === "Network.dataReceived").reduce((s, m) => s + m.params.dataLength, 0);
      }
      await tab.close();
      return { ms, cpuMs, bytes, raw };
    }
    const loads = 15;
    const http = [], file = [], cpu = [];
    await loadOnce(`${server.url}/index.html`, false);  // warms the browser's own start-up
    for (let run = 0; run < loads; ++run) {
      const load = await loadOnce(`${server.url}/index.html`, false);
      http.push(load.ms);
      cpu.push(load.cpuMs);
      file.push((await loadOnce(pathToFileURL(resolve(webDir, "index.html")).href, false)).ms);
    }
    const sized = await loadOnce(`${server.url}/index.html`, true);
    const phone = await loadOnce(`${server.url}/index.html`, true, { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    out.bytes_gzip_phone = phone.bytes;

    // The bare page with the phone picture, served the same way.
    const bareDir = mkdtempSync(resolve(tmpdir(), "kemro-bare-"));
    copyFileSync(resolve(webDir, "phone.png"), resolve(bareDir, "phone.png"));
    writeFileSync(resolve(bareDir, "index.html"), `<!doctype html><meta charset="utf-8"><img src="phone.png" alt="">
<div id="display"></div><script>addEventListener("load", () => { document.getElementById("display").textContent = "5"; });</script>`);
    const bareServer = await serve(bareDir);
    const bare = [];
    try {
      for (let run = 0; run < loads; ++run) bare.push((await loadOnce(`${bareServer.url}/index.html`, false)).ms);
    } finally {
      await bareServer.close();
      rmSync(bareDir, { recursive: true, force: true });
    }
    out.bare_ms = median(bare).toFixed(1);

    // A tap's cost with 0 and 5,000 characters shown.
    const pageFile = pathToFileURL(resolve(webDir, "index.html")).href;
    const tapCost = `(async () => {
      const d = document.getElementById("display"), keys = [...document.querySelectorAll("#keys button")];
      const times = [];
      for (let i = 0; i < 200; ++i) {
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        const t0 = performance.now();
        keys[i % 2 ? 6 : 9].click();
        d.scrollHeight;
        times.push(performance.now() - t0);
      }
      times.sort((a, b) => a - b);
      return times[100];
    })()`;
    const longText = "8 5 3 # 4 5 * 3 7 2 0 4 1 3 3 * 8 9 6 6 M M M M 1 2 3 M 0 ".repeat(500);
    for (const [name, query] of [["tap_ms_0", ""], ["tap_ms_5000", `?keys=${encodeURIComponent(longText)}`]]) {
      const tab = await browser.session();
      await tab.goto(pageFile + query);
      await tab.until("document.body.dataset.ready === '1'", 60000);
      if (name === "tap_ms_5000") out.tap_chars = await tab.evaluate("document.getElementById('display').textContent.length");
      out[name] = (await tab.evaluate(tapCost)).toFixed(3);
      await tab.close();
    }

    // ?keys= with 100,000 presses, to the end of the script.
    const presses = "853#45*37204133*8966MMMM123M0".repeat(Math.ceil(100000 / 29)).slice(0, 100000);
    const replays = [];
    for (let run = 0; run < 3; ++run) {
      const tab = await browser.session();
      await tab.send("Page.addScriptToEvaluateOnNewDocument", { source: `new MutationObserver(() => {
          if (document.body?.dataset.ready === "1" && !window.readyMs) window.readyMs = performance.now();
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-ready"] });` });
      await tab.goto(`${pageFile}?keys=${presses}`);
      replays.push(await tab.until("window.readyMs", 120000));
      await tab.close();
    }
    out.replay_ms = median(replays).toFixed(0);
    out.load_ms = median(http).toFixed(1);
    out.load_ms_min = Math.min(...http).toFixed(1);
    out.load_ms_max = Math.max(...http).toFixed(1);
    out.load_file_ms = median(file).toFixed(1);
    out.load_cpu_ms = median(cpu).toFixed(1);
    out.load_runs = loads;
    out.bytes_gzip = sized.bytes;
    out.bytes = sized.raw;
  } finally {
    await server.close();
    await browser.close();
  }
}
console.log(Object.entries(out).map(([k, v]) => `${k}=${v}`).join(" "));
