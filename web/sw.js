// The page offline: its files are kept at the first visit and served from the cache after,
// each fetched again in the background so that the next visit has the newest (an address with
// ?keys= or ?timer= is the same page). Only a page from a web server registers this worker, naming
// the phone picture its screen shows (?picture=), which is kept with the rest; a file not kept at
// first is kept once it is fetched.
"use strict";

const CACHE = "kemro-page";
const PICTURES = ["phone.png", "phone@2x.png"];
const picture = new URL(location.href).searchParams.get("picture");
const FILES = ["./", "index.html", "phone.css", "fonts.css", "keymap.js", "kemro-web.js", "kemro-web.wasm", "display.js", "access.js",
  "phone.js", "icon-32.png", "manifest.webmanifest", ...PICTURES.filter((p) => p === picture)];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => { event.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) cache.put(new URL(request.url).pathname, response.clone());
      return response;
    });
    if (kept) {
      event.waitUntil(fresh.catch(() => {}));
      return kept;
    }
    return fresh;
  }));
});
