// The page's service worker: on the first visit it keeps the page's files, and from then on it
// serves them from what it kept, with the network or without. The build writes the list and
// the version (a digest of the files) into the copy it serves; a new build is a new worker,
// which keeps its own files beside the old ones and takes over only when the page asks (the
// page says a new version is ready), so that a page never mixes the files of two builds.
'use strict';
const kVersion = '@PB_PAGE_VERSION@';
const kFiles = [@PB_PAGE_CACHED@];
const kCache = 'plotterbench-' + kVersion;

self.addEventListener('install', (event) => {
  // Asked of the server again (an unchanged file is not sent twice): the files of this build,
  // never what the browser's own cache kept of the last one.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('plotterbench-') && name !== kCache)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request, address = new URL(request.url);
  if (request.method !== 'GET' || address.origin !== self.location.origin) return;
  // The page itself, with or without its name and whatever follows the ? ; any other page
  // of the site is the site's.
  const root = new URL(self.registration.scope).pathname;
  const page = request.mode === 'navigate' && [root, root + 'index.html'].includes(address.pathname);
  const kept = page ? 'index.html' : request;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(kept, { ignoreSearch: true }))
    .then((response) => response || fetch(request)));
});
