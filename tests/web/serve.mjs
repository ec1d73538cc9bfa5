// A static web server for one folder on a free port of 127.0.0.1, as any static host would
// serve the page: files only, the right content types, gzip when the browser asks for it, each
// file compressed once and kept (as a host serves files compressed ahead, not anew per request,
// which would put this server's own work into the page's load time).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".png": "image/png", ".wasm": "application/wasm",
  ".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf", ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

export function serve(folder) {
  const gzipped = new Map();  // file -> { mtimeMs, size, body }
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    if (path.includes("..")) return res.writeHead(403).end();
    try {
      const file = join(folder, path === "/" ? "index.html" : path);
      const headers = { "Content-Type": TYPES[extname(path)] ?? "application/octet-stream", "Cache-Control": "no-store" };
      if (!/\bgzip\b/.test(req.headers["accept-encoding"] ?? "")) return res.writeHead(200, headers).end(await readFile(file));
      // The file is read and compressed only when it is not kept or has changed since.
      const { mtimeMs, size } = await stat(file);
      let kept = gzipped.get(file);
      if (!kept || kept.mtimeMs !== mtimeMs || kept.size !== size)
        gzipped.set(file, kept = { mtimeMs, size, body: gzipSync(await readFile(file), { level: 9 }) });
      headers["Content-Encoding"] = "gzip";
      res.writeHead(200, headers).end(kept.body);
    } catch {
      res.writeHead(path === "/favicon.ico" ? 204 : 404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }),
  })));
}
