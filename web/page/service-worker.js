// Keeps the page's files so that the game starts without a network once it has been loaded. The
// page, the game and its packed assets are fetched from the network when there is one (a new build
// is picked up at once) and kept; without a network the kept copy answers.
'use strict';
const store = 'holdfast-page';
const files = ['./', 'index.html', 'page.js', 'holdfast.js', 'holdfast.wasm', 'holdfast.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(store).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }))
  );
});
