// The offline cache worker's behaviour. web/build-sw.mjs writes /sw.js from
// the finished build: the build's constants (CACHE_NAME, BUILD_ID,
// PRECACHE_URLS, EMBEDDED_ASSETS) first, then this file unchanged.
//
// Pages are network first (a newly published build is picked up at once),
// files cache first, the downloads page cache first with a network refresh.
// Nothing is kept unless it came back successful, without a redirect and of
// the type its extension calls for, and the worker carries a copy of every
// file of its build, so it can serve the whole desk with nothing cached.
//
// A page keeps working on the build it started with until it is reloaded:
// the caches of earlier builds are deleted only once no open page runs them,
// and a file of such a build that is no longer anywhere else is answered from
// its build's cache. Pages say which build they run when the worker asks
// (message "kovarra:which-build", answered on the given port with
// { build }); a page that does not answer in time runs no older build.

/* global CACHE_NAME, BUILD_ID, PRECACHE_URLS, EMBEDDED_ASSETS */

const CACHE_PREFIX = "kovarra-";
const LEGACY_CACHE_PREFIX = "meloran-";
const APP_BASE = "/";
const INDEX_URL = "/index.html";
const DOWNLOADS_URL = "/downloads/index.html";

const EXPECTED_CONTENT_TYPES = {
  ".html": ["text/html"],
  ".js": ["text/javascript", "application/javascript"],
  ".mjs": ["text/javascript", "application/javascript"],
  ".css": ["text/css"],
  ".json": ["application/json"],
  ".webmanifest": ["application/manifest+json", "application/json"],
  ".svg": ["image/svg+xml"],
  ".png": ["image/png"],
  ".jpg": ["image/jpeg"],
  ".jpeg": ["image/jpeg"],
  ".gif": ["image/gif"],
  ".webp": ["image/webp"],
  ".ico": ["image/x-icon", "image/vnd.microsoft.icon"],
  ".woff": ["font/woff"],
  ".woff2": ["font/woff2"],
  // The WebAssembly core: an HTML error page under its name must never be kept.
  ".wasm": ["application/wasm"],
  // The documents' font pack.
  ".bin": ["application/octet-stream"],
};

const PAGE_UNAVAILABLE = "Kovarra is unavailable offline.";
const ASSET_UNAVAILABLE = "Kovarra asset is unavailable offline.";

/**
 * How long an open page has to say which build it runs. The activation waits
 * for the answers (and requests wait for the activation), so it is short.
 */
const BUILD_QUESTION_MS = 1500;

// --- Helpers over responses ---

/** A path of the application (such as "/index.html") as a full URL. */
function appUrl(path) {
  return new URL(path.replace(/^\/+/, ""), new URL(APP_BASE, self.location.href));
}

function pathOf(url) {
  return new URL(url, self.location.href).pathname;
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function embeddedResponse(url) {
  const asset = EMBEDDED_ASSETS[pathOf(url)];
  if (!asset) return null;
  const body = asset.base64 !== undefined ? decodeBase64(asset.base64) : asset.body;
  return new Response(body, { headers: { "Content-Type": asset.type } });
}

function offlineAppShell() {
  return (
    embeddedResponse(INDEX_URL) ??
    new Response(PAGE_UNAVAILABLE, {
      status: 503,
      headers: { "Content-Type": "text/plain; charset=utf-8" },
    })
  );
}

function withoutRedirect(response) {
  if (!response) return null;
  if (response.type === "opaqueredirect") return null;
  if (!response.redirected) return response;
  return new Response(response.body, {
    status: response.status,
    statusText: response.statusText,
    headers: response.headers,
  });
}

function expectedContentTypes(url) {
  const path = pathOf(url);
  const dot = path.lastIndexOf(".");
  if (dot < 0) return null;
  return EXPECTED_CONTENT_TYPES[path.slice(dot).toLowerCase()] ?? null;
}

function hasExpectedContentType(url, response) {
  const expected = expectedContentTypes(url);
  if (!expected) return true;
  const header = response.headers.get("Content-Type");
  if (!header) return false;
  return expected.includes(header.split(";")[0].trim().toLowerCase());
}

function isSafe(url, response) {
  return (
    response !== null &&
    response.status >= 200 &&
    response.status <= 299 &&
    hasExpectedContentType(url, response)
  );
}

function safeAssetResponse(url, response) {
  const plain = withoutRedirect(response);
  return isSafe(url, plain) ? plain : null;
}

function unavailableAssetResponse(url) {
  const type = expectedContentTypes(url)?.[0] ?? "text/plain";
  return new Response(ASSET_UNAVAILABLE, {
    status: 503,
    headers: { "Content-Type": `${type}; charset=utf-8` },
  });
}

async function cacheResponse(cache, request, response) {
  const url = typeof request === "string" ? request : request.url;
  const safe = safeAssetResponse(url, response);
  if (!safe) return false;
  await cache.put(request, safe);
  return true;
}

async function removeInvalidEntries(cache) {
  const requests = await cache.keys();
  await Promise.all(
    requests.map(async (request) => {
      const response = await cache.match(request);
      const invalid =
        !response ||
        response.redirected ||
        response.type === "opaqueredirect" ||
        !isSafe(request.url, response);
      if (invalid) await cache.delete(request);
    }),
  );
}

async function currentCacheMatch(request) {
  const cache = await caches.open(CACHE_NAME);
  return (await cache.match(request)) ?? null;
}

async function deleteCurrentCacheEntry(request) {
  const cache = await caches.open(CACHE_NAME);
  return cache.delete(request);
}

/**
 * The current cache's entry for a request, or null. An entry that was reached
 * through a redirect is never served: it is deleted in the background (such
 * entries come only from elsewhere, since this worker never stores one).
 */
async function servableCacheMatch(event, request) {
  const cached = await currentCacheMatch(request).catch(() => null);
  if (cached && (cached.redirected || cached.type === "opaqueredirect")) {
    inBackground(event, () => deleteCurrentCacheEntry(request));
    return null;
  }
  return cached;
}

/** Runs `work` after the answer without delaying it; its failures are ignored. */
function inBackground(event, work) {
  event.waitUntil(
    Promise.resolve()
      .then(work)
      .catch(() => undefined),
  );
}

function storeInBackground(event, request, response) {
  const copy = response.clone();
  inBackground(event, async () => cacheResponse(await caches.open(CACHE_NAME), request, copy));
}

// --- Older builds still in use ---

function isOwnCacheName(name) {
  return name.startsWith(CACHE_PREFIX) || name.startsWith(LEGACY_CACHE_PREFIX);
}

/** Asks one open page which build it runs; null when it does not answer in time. */
function askBuild(client) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => resolve(null), BUILD_QUESTION_MS);
    channel.port1.onmessage = (message) => {
      clearTimeout(timer);
      const build = message.data?.build;
      resolve(typeof build === "string" ? build : null);
    };
    try {
      client.postMessage({ type: "kovarra:which-build" }, [channel.port2]);
    } catch {
      clearTimeout(timer);
      resolve(null);
    }
  });
}

/** The caches of this application's builds that open pages still run. */
async function cacheNamesInUse() {
  const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  // The downloads page runs no build and is not asked.
  const desks = pages.filter((page) => !isDownloadsPath(new URL(page.url).pathname));
  const builds = await Promise.all(desks.map(askBuild));
  return new Set(builds.filter((build) => build !== null).map((build) => CACHE_PREFIX + build));
}

/**
 * Deletes the caches of earlier builds and of the former name, except those
 * of builds an open page still runs. Caches of other names stay.
 */
async function removeUnusedCaches() {
  const older = (await caches.keys()).filter((name) => isOwnCacheName(name) && name !== CACHE_NAME);
  if (older.length === 0) return;
  const inUse = await cacheNamesInUse();
  await Promise.all(older.filter((name) => !inUse.has(name)).map((name) => caches.delete(name)));
}

/** A file of an earlier build still kept for an open page, or null. */
async function olderBuildMatch(request) {
  const older = (await caches.keys()).filter((name) => isOwnCacheName(name) && name !== CACHE_NAME);
  for (const name of older) {
    const cached = (await (await caches.open(name)).match(request)) ?? null;
    if (cached?.redirected) continue;
    const safe = safeAssetResponse(request.url, cached);
    if (safe) return safe;
  }
  return null;
}

// --- Life cycle ---

async function install() {
  try {
    const cache = await caches.open(CACHE_NAME);
    await removeInvalidEntries(cache).catch(() => undefined);
    await Promise.all(
      PRECACHE_URLS.map(async (path) => {
        try {
          const response = await fetch(appUrl(path), { cache: "no-cache" });
          await cacheResponse(cache, appUrl(path).href, response);
        } catch {
          // Skipped: the embedded copy still serves this file.
        }
      }),
    );
  } catch {
    // The install never fails: the embedded copies serve everything.
  }
  await self.skipWaiting();
}

async function activate() {
  await removeUnusedCaches().catch(() => undefined);
  await self.clients.claim();
}

self.addEventListener("install", (event) => event.waitUntil(install()));
self.addEventListener("activate", (event) => event.waitUntil(activate()));

self.addEventListener("message", (event) => {
  const type = event.data?.type;
  if (type === "kovarra:page-started") {
    // A page has started (perhaps after a reload): an older build may now be unused.
    event.waitUntil(removeUnusedCaches().catch(() => undefined));
  } else if (type === "kovarra:worker-build" && event.ports[0]) {
    event.ports[0].postMessage({ build: BUILD_ID });
  }
});

// --- Requests ---

function isDownloadsPath(path) {
  return path.replace(/\/+$/, "") === "/downloads";
}

async function downloadsPage(event) {
  try {
    let response = await servableCacheMatch(event, appUrl(DOWNLOADS_URL).href);
    if (!response) {
      response = withoutRedirect(await fetch(appUrl(DOWNLOADS_URL), { cache: "no-cache" }));
    }
    if (!response || !response.ok) throw new Error("The downloads page is unavailable.");
    storeInBackground(event, appUrl(DOWNLOADS_URL).href, response);
    return response;
  } catch {
    return embeddedResponse(DOWNLOADS_URL) ?? offlineAppShell();
  }
}

async function page(event) {
  const request = event.request;
  let response;
  try {
    response = await fetch(request);
  } catch {
    response = null;
  }
  if (response && response.type !== "opaqueredirect") {
    const answer = withoutRedirect(response);
    storeInBackground(event, request, answer);
    return answer;
  }
  const cached =
    (await servableCacheMatch(event, request)) ??
    (await servableCacheMatch(event, appUrl(INDEX_URL).href));
  return cached ?? offlineAppShell();
}

async function file(event) {
  const request = event.request;
  const cached = await servableCacheMatch(event, request);
  const safeCached = safeAssetResponse(request.url, cached);
  if (safeCached) return safeCached;
  if (cached) inBackground(event, () => deleteCurrentCacheEntry(request));
  try {
    const response = safeAssetResponse(request.url, await fetch(request));
    if (!response) throw new Error("Not a usable answer.");
    storeInBackground(event, request, response);
    return response;
  } catch {
    return (
      embeddedResponse(request.url) ??
      (await olderBuildMatch(request).catch(() => null)) ??
      unavailableAssetResponse(request.url)
    );
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(isDownloadsPath(url.pathname) ? downloadsPage(event) : page(event));
  } else {
    event.respondWith(file(event));
  }
});
