// Debian's chromium, headless, driven through the DevTools protocol over a pipe
// (--remote-debugging-pipe: JSON messages ended by NUL on file descriptors 3 and 4), so the
// browser tests and the bench need no npm package and no browser download.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

// The browser: $CHROMIUM, or Debian's chromium.
export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && existsSync(p)) return p;
  return null;
}

// A page test's arguments, BUILD-WEB-FOLDER NATIVE-KEMRO-KEYS: the folder, the native tool and
// the page's file: address. Exits with status 77 (ctest: skipped) when the page is not built or
// chromium is missing.
export function pageTestArguments() {
  const [webDir, kemroKeys] = process.argv.slice(2).map((p) => resolve(p));
  const page = resolve(webDir ?? "", "index.html");
  if (!existsSync(page) || !kemroKeys) {
    console.log(`${page} is not built: run make web (make test builds it)`);
    process.exit(77);
  }
  if (!chromiumPath()) {
    console.log("chromium is missing: scripts/install-web-deps.sh installs it (make test runs it)");
    process.exit(77);
  }
  return { webDir, kemroKeys, pageUrl: pathToFileURL(page).href };
}

// Starts a headless chromium. Returns { session(options), close() }; a session is one tab.
export async function launch({ width = 800, height = 900 } = {}) {
  const path = chromiumPath();
  if (!path) throw new Error("chromium not found (Debian package chromium, or set CHROMIUM)");
  const profile = mkdtempSync(join(tmpdir(), "kemro-chromium-"));
  const args = [
    "--headless", "--remote-debugging-pipe", `--user-data-dir=${profile}`,
    "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-extensions",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows", "--allow-file-access-from-files",
    // Without the sandbox: it cannot start as root, nor in containers without user namespaces,
    // and the browser only ever opens this project's own page.
    "--no-sandbox",
    `--window-size=${width},${height}`, "about:blank",
  ];
  const child = spawn(path, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (d) => { stderr = (stderr + d).slice(-4000); });
  const toBrowser = child.stdio[3], fromBrowser = child.stdio[4];

  let nextId = 1;
  const pending = new Map();
  const listeners = new Set();
  let buffer = Buffer.alloc(0);
  let exited = null;
  fromBrowser.on("data", (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    let end;
    while ((end = buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
      buffer = buffer.subarray(end + 1);
      if (message.id !== undefined && pending.has(message.id)) {
        const { resolve, reject, method } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else {
        for (const l of listeners) l(message);
      }
    }
  });
  child.on("exit", (code, signal) => {
    exited = `chromium exited (${code ?? signal}): ${stderr}`;
    for (const { reject } of pending.values()) reject(new Error(exited));
    pending.clear();
  });

  function send(method, params = {}, sessionId = undefined) {
    if (exited) return Promise.reject(new Error(exited));
    const id = nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject, method });
      toBrowser.write(JSON.stringify(message) + "\0");
    });
  }

  await send("Browser.getVersion");

  // A tab at `url`; waits for the page's load event.
  async function session({ viewport = null, touch = false } = {}) {
    const { targetId } = await send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
    const s = (method, params) => send(method, params, sessionId);
    const events = [];
    const waiters = [];
    const listener = (m) => {
      if (m.sessionId !== sessionId) return;
      events.push(m);
      for (const w of [...waiters]) if (w.test(m)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(m); }
    };
    listeners.add(listener);
    const waitFor = (test, what, ms = 20000) => {
      const found = events.find(test);
      if (found) return Promise.resolve(found);
      return new Promise((resolve, reject) => {
        const w = { test, resolve: (m) => { clearTimeout(t); resolve(m); } };
        const t = setTimeout(() => { waiters.splice(waiters.indexOf(w), 1); reject(new Error(`timed out waiting for ${what}`)); }, ms);
        waiters.push(w);
      });
    };
    await Promise.all([s("Page.enable"), s("Runtime.enable"), s("Log.enable")]);
    if (viewport) await s("Emulation.setDeviceMetricsOverride", viewport);
    if (touch) await s("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

    const tab = {
      send: s,
      events,
      async goto(address) {
        events.length = 0;
        await s("Page.navigate", { url: address });
        await waitFor((m) => m.method === "Page.loadEventFired", `the load of ${address}`);
      },
      // The value of a JavaScript expression in the page (awaited if it is a promise).
      async evaluate(expression) {
        const r = await s("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
        if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
        return r.result.value;
      },
      // Polls an expression until it is truthy.
      async until(expression, ms = 20000) {
        const end = Date.now() + ms;
        for (;;) {
          const v = await tab.evaluate(expression);
          if (v) return v;
          if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
          await new Promise((r) => setTimeout(r, 10));
        }
      },
      // Console errors and warnings, uncaught exceptions and the browser's own error log.
      problems() {
        return events.filter((m) =>
          (m.method === "Runtime.consoleAPICalled" && ["error", "warning", "assert"].includes(m.params.type)) ||
          m.method === "Runtime.exceptionThrown" ||
          (m.method === "Log.entryAdded" && ["error", "warning"].includes(m.params.entry.level)))
          .map((m) => JSON.stringify(m.params).slice(0, 400));
      },
      async close() {
        listeners.delete(listener);
        await send("Target.closeTarget", { targetId });
      },
    };
    return tab;
  }

  async function close() {
    if (!exited) {
      try { await send("Browser.close"); } catch { /* already gone */ }
      if (!exited) await new Promise((r) => { child.once("exit", r); setTimeout(r, 5000); });
      if (!exited) child.kill("SIGKILL");
    }
    rmSync(profile, { recursive: true, force: true });
  }

  return { session, close, send };
}
