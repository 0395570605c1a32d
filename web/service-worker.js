// The game's files kept in the browser, so that it starts and plays without a network. Every
// file of the package is fetched into a cache named after the package's version when this
// worker installs; requests are answered from that cache first. A new version (its worker
// differs in VERSION) installs beside the running one and waits; the page lets it take over at
// its next start, before the game runs, so a game never changes under the player. The save is
// in IndexedDB, which no cache touches.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'beefbowl-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, each file revalidated: the cache holds this version's files.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's word, at a start, that the waiting version may take over now.
self.addEventListener('message', (event) => {
  if (event.data === 'beefbowl-take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any address of its folder (its options are in the query).
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
