// Gridhold's service worker: keeps every file of one build of the page in the browser, so that the
// game starts (and plays its saved village) with no network. tools/web/write-service-worker.py
// fills in the build and its files when the page is linked; a new build is a new worker.
//
// The files of a build arrive whole or not at all: each is checked against its hash from the link,
// so a server half way through an update never gets a mix of two builds into the cache. A new build
// waits until a start of the page, before any of the game is loaded, asks for it ('take over');
// it then drops the caches of older builds.
'use strict';

const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'gridhold-' + BUILD;

// The name of this build's file that a request asks for (the address without its query), or null
// for anything else: another origin, a POST, a file of no build.
function fileOfThisBuild(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

async function keepThisBuild() {
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(Object.entries(FILES).map(async ([name, integrity]) => {
      const response = await fetch(new Request(name, { cache: 'no-cache', integrity }));
      if (!response.ok) throw new Error(name + ': ' + response.status);
      await cache.put(name, response);
    }));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

async function dropOlderBuilds() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith('gridhold-') && name !== CACHE)
                         .map((name) => caches.delete(name)));
}

async function fromThisBuild(request, name) {
  const cache = await caches.open(CACHE);
  return (await cache.match(name)) || fetch(request);
}

self.addEventListener('install', (event) => event.waitUntil(keepThisBuild()));
self.addEventListener('activate', (event) => event.waitUntil(dropOlderBuilds().then(() => self.clients.claim())));
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});
self.addEventListener('fetch', (event) => {
  const name = fileOfThisBuild(event.request);
  if (name) event.respondWith(fromThisBuild(event.request, name));
});
