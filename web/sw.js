// The page offline: its files are kept at the first visit and served from the cache after,
// each fetched again in the background so that the next visit has the newest (an address with
// ?keys= or ?timer= is the same page). Only a page from a web server registers this worker.
"use strict";

const CACHE = "kemro-page";
const FILES = ["./", "index.html", "phone.css", "fonts.css", "keymap.js", "kemro-web.js", "display.js", "access.js",
  "phone.js", "phone.png", "phone@2x.png", "icon-32.png", "icon-192.png", "icon-512.png", "manifest.webmanifest"];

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
