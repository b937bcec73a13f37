// The web edition offline, end to end in Chromium with its real cache worker:
// the built site is copied into a temporary folder (so a test can change what
// the host answers, or publish a newer build into it), served by
// scripts/serve, and stopped to take the network away. Each test opens its
// own fresh browser context, so every worker and cache starts empty.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, describe, it } from "node:test";
import { buildWorker } from "../../web/build-sw.mjs";
import {
  closePage,
  launchBrowser,
  launchWithProfile,
  openPage,
  screenshot,
  SITE,
  startSite,
  waitForWorker,
} from "./harness.mjs";

const folders = [];
let browser;
let servers = [];
let session;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  try {
    await browser?.close();
  } finally {
    for (const folder of folders) rmSync(folder, { recursive: true, force: true });
  }
});

afterEach(async (t) => {
  try {
    if (session) await closePage(session, t);
  } finally {
    session = undefined;
    for (const server of servers) await server.stop();
    servers = [];
  }
});

/**
 * A copy of the built site with `files` (path -> text) added or replaced; the
 * worker is written anew when `rebuild` is set. Resolves with { folder, build }.
 */
function siteCopy(files = {}, { rebuild = false } = {}) {
  const folder = mkdtempSync(join(tmpdir(), "kovarra-site-"));
  folders.push(folder);
  cpSync(SITE, folder, { recursive: true });
  writeFiles(folder, files);
  const build = rebuild ? buildWorker(folder).build : buildOf(folder);
  return { folder, build };
}

function writeFiles(folder, files) {
  for (const [path, text] of Object.entries(files)) writeFileSync(join(folder, path), text);
}

function buildOf(folder) {
  const html = readFileSync(join(folder, "index.html"), "utf8");
  return /name="kovarra-build" content="([0-9a-f]{12})"/.exec(html)[1];
}

/** The path of the main script the site's index page loads. */
function mainScript(folder) {
  const html = readFileSync(join(folder, "index.html"), "utf8");
  return /<script type="module"[^>]* src="(\/assets\/[^"]+\.js)"/.exec(html)[1];
}

/** Replaces everything in `folder` with the files of `source`: a newly published build. */
function publish(source, folder) {
  for (const entry of readdirSync(folder)) rmSync(join(folder, entry), { recursive: true });
  cpSync(source, folder, { recursive: true });
}

async function serve(folder, port) {
  const server = await startSite({ site: folder, ...(port ? { port } : {}) });
  servers.push(server);
  return server;
}

/** Opens the site and waits until its worker controls the page (the install has finished). */
async function openControlled(url) {
  session = await openPage(browser, { url });
  await waitForWorker(session.page);
  return session.page;
}

async function homeListed(page) {
  await page.locator('#tournament-list[data-state="listed"]').waitFor();
}

function cacheNames(page) {
  return page.evaluate(async () => (await caches.keys()).sort());
}

/** The paths a cache holds. */
function cachedPaths(page, name) {
  return page.evaluate(async (cacheName) => {
    const cache = await caches.open(cacheName);
    return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
  }, name);
}

/** Polls `check` (async, true when done) until it holds or `ms` have passed. */
async function eventually(check, ms = 10000) {
  const deadline = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > deadline) return false;
    await new Promise((done) => setTimeout(done, 100));
  }
  return true;
}

/** Fetches from the page, bypassing its worker (the DevTools protocol's switch). */
async function withoutWorker(page, body, arg) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setBypassServiceWorker", { bypass: true });
  try {
    return await page.evaluate(body, arg);
  } finally {
    await cdp.send("Network.setBypassServiceWorker", { bypass: false });
    await cdp.detach();
  }
}

// A cold start offline asks for /sw.js again and the browser reports that it
// could not; that is the network being away, not a fault of the page.
function withoutOfflineNoise(problems) {
  return problems.filter(
    (problem) => !/sw\.js|ERR_CONNECTION_REFUSED|Failed to fetch/.test(problem),
  );
}

describe("the offline cache worker", () => {
  it("serves the whole desk from its embedded copies on a cold start offline with an empty cache", async () => {
    const { folder, build } = siteCopy();
    const server = await serve(folder);
    const page = await openControlled(server.url);
    assert.ok(
      (await cacheNames(page)).includes(`kovarra-${build}`),
      "the install filled its cache",
    );

    await page.evaluate(async () => {
      for (const name of await caches.keys()) await caches.delete(name);
    });
    await server.stop();

    for (const address of [server.url, `${server.url}pools`, `${server.url}index.html`]) {
      await page.goto(address);
      await homeListed(page);
      const mascot = page.getByRole("img", { name: "Kovarra mascot" });
      assert.ok(
        await mascot.evaluate((image) => image.complete && image.naturalWidth > 0),
        `the mascot picture shows at ${address}`,
      );
    }
    // The desk runs: its create dialog opens.
    await page
      .getByRole("button", { name: /New tournament/ })
      .first()
      .click();
    await page.getByRole("dialog").waitFor();
    await screenshot(page, "offline cold start");
    assert.deepEqual(withoutOfflineNoise(session.problems), []);
  });

  it("neither keeps nor serves a script path answered with an HTML page", async () => {
    const { folder } = siteCopy();
    const main = mainScript(folder);
    const server = await serve(folder);
    const page = await openControlled(server.url);
    const cacheName = (await cacheNames(page))[0];
    await page.evaluate(
      async ([name, path]) => (await caches.open(name)).delete(path),
      [cacheName, main],
    );

    // The host now answers the main script's path with an HTML error page.
    writeFiles(folder, {
      "error.html": "<!doctype html><title>Error</title><p>Something went wrong.</p>",
      _redirects: `${main} /error.html 200\n/downloads /downloads/ 301\n`,
    });
    const direct = await withoutWorker(
      page,
      async (path) => {
        const response = await fetch(path);
        return response.headers.get("Content-Type");
      },
      main,
    );
    assert.match(direct, /^text\/html/, "the host answers the script with HTML");

    await page.reload();
    await homeListed(page);
    const served = await page.evaluate(async (path) => {
      const response = await fetch(path);
      return { type: response.headers.get("Content-Type"), text: await response.text() };
    }, main);
    assert.match(served.type, /^text\/javascript/);
    assert.doesNotMatch(served.text, /Something went wrong/);
    await new Promise((done) => setTimeout(done, 500));
    assert.ok(!(await cachedPaths(page, cacheName)).includes(main), "the HTML answer is not kept");
  });

  it("never serves a cached entry reached through a redirect, and removes it", async () => {
    const { folder } = siteCopy({
      "moved.html": "<!doctype html><title>Moved copy</title><p>MOVED COPY</p>",
      _redirects: "/hop /moved.html 302\n/downloads /downloads/ 301\n",
    });
    const server = await serve(folder);
    const page = await openControlled(server.url);
    const cacheName = (await cacheNames(page))[0];
    const stored = await withoutWorker(
      page,
      async (name) => {
        const response = await fetch("/hop");
        await (await caches.open(name)).put("/downloads/index.html", response);
        return (await (await caches.open(name)).match("/downloads/index.html")).redirected;
      },
      cacheName,
    );
    assert.equal(stored, true, "the cache holds a redirected entry");
    await server.stop();

    const text = await page.evaluate(async () => (await fetch("/downloads/index.html")).text());
    assert.match(text, /Kovarra downloads/);
    assert.doesNotMatch(text, /MOVED COPY/);
    assert.ok(
      await eventually(
        async () => !(await cachedPaths(page, cacheName)).includes("/downloads/index.html"),
      ),
      "the redirected entry is removed",
    );
  });

  it('shows the downloads page for "/downloads" and "/downloads/", online and offline', async () => {
    const { folder } = siteCopy();
    const server = await serve(folder);
    const page = await openControlled(server.url);
    for (const path of ["downloads", "downloads/"]) {
      await page.goto(server.url + path);
      assert.equal(await page.title(), "Kovarra downloads", `online at /${path}`);
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await screenshot(page, "downloads page");
    await page.setViewportSize({ width: 390, height: 844 });
    await screenshot(page, "downloads page narrow");

    await server.stop();
    for (const path of ["downloads", "downloads/"]) {
      await page.goto(server.url + path);
      assert.equal(await page.title(), "Kovarra downloads", `offline at /${path}`);
    }
    await page.getByRole("link", { name: /Back to Kovarra/ }).click();
    await homeListed(page);
  });

  it("shows the host's own page for a navigation answered 404", async () => {
    const { folder } = siteCopy();
    const server = await serve(folder);
    const page = await openControlled(server.url);
    const response = await page.goto(`${server.url}no-such-page`);
    assert.equal(response.status(), 404);
    assert.match(await page.locator("body").innerText(), /Not found/);
    assert.equal(await page.locator("#app").count(), 0, "not the desk");
  });

  it('keeps ".txt" files whatever their type, and serves them offline', async () => {
    const { folder } = siteCopy({
      "day-notes.txt": "Court 3 net is loose.",
      _headers:
        "/sw.js\n  Cache-Control: no-cache, must-revalidate\n/day-notes.txt\n  Content-Type: application/x-unheard-of\n",
    });
    const server = await serve(folder);
    const page = await openControlled(server.url);
    const cacheName = (await cacheNames(page))[0];
    const first = await page.evaluate(async () => {
      const response = await fetch("/day-notes.txt");
      return { type: response.headers.get("Content-Type"), text: await response.text() };
    });
    assert.deepEqual(first, { type: "application/x-unheard-of", text: "Court 3 net is loose." });
    assert.ok(
      await eventually(async () => (await cachedPaths(page, cacheName)).includes("/day-notes.txt")),
    );
    await server.stop();
    const offline = await page.evaluate(async () => (await fetch("/day-notes.txt")).text());
    assert.equal(offline, "Court 3 net is loose.");
  });

  it("leaves POST requests and other origins to the network", async () => {
    const { folder } = siteCopy({
      "cross.js": "export const other = true;\n",
      _headers:
        "/sw.js\n  Cache-Control: no-cache, must-revalidate\n/cross.js\n  Access-Control-Allow-Origin: *\n  Content-Type: text/html\n",
    });
    const server = await serve(folder);
    const other = await serve(folder);
    const page = await openControlled(server.url);

    const answered = async (url, init) => {
      const [response] = await Promise.all([
        page.waitForResponse((candidate) => candidate.url() === url),
        page.evaluate(
          async ([address, options]) => (await fetch(address, options)).status,
          [url, init],
        ),
      ]);
      return { status: response.status(), fromWorker: response.fromServiceWorker() };
    };
    // A same-origin GET is the worker's: the control that the check can see it.
    assert.deepEqual(await answered(`${server.url}manifest.webmanifest`, {}), {
      status: 200,
      fromWorker: true,
    });
    assert.deepEqual(await answered(`${server.url}index.html`, { method: "POST" }), {
      status: 405,
      fromWorker: false,
    });
    // A ".js" path answered as HTML: the worker would have refused it (503).
    assert.deepEqual(await answered(`${other.url}cross.js`, {}), {
      status: 200,
      fromWorker: false,
    });
  });

  it("keeps an open page on its build through an update, then offers the reload", async () => {
    const older = siteCopy(
      { "assets/lazy-older.js": 'export const build = "older";\n' },
      { rebuild: true },
    );
    const newer = siteCopy(
      { "assets/lazy-newer.js": 'export const build = "newer";\n' },
      { rebuild: true },
    );
    assert.notEqual(older.build, newer.build);
    // The host's folder: the older build, and a redirect to make a redirected entry with.
    const live = siteCopy();
    publish(older.folder, live.folder);
    writeFiles(live.folder, {
      "moved.html": "<p>MOVED COPY</p>",
      _redirects: "/hop /moved.html 302\n/downloads /downloads/ 301\n",
    });
    const server = await serve(live.folder);
    const page = await openControlled(server.url);
    await homeListed(page);
    assert.ok(
      (await cachedPaths(page, `kovarra-${older.build}`)).includes("/assets/lazy-older.js"),
    );

    // Caches of an earlier build, of the former name and of someone else, and
    // a redirected entry waiting in the newer build's cache.
    await withoutWorker(
      page,
      async (newerCache) => {
        await (await caches.open("kovarra-000000000000")).put("/old.txt", new Response("old"));
        await (await caches.open("meloran-0a1b2c3d4e5f")).put("/old.txt", new Response("old"));
        await (await caches.open("other-app-cache")).put("/mine.txt", new Response("mine"));
        await (await caches.open(newerCache)).put("/hop", await fetch("/hop"));
      },
      `kovarra-${newer.build}`,
    );

    publish(newer.folder, live.folder);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.getByRole("button", { name: "Reload" }).waitFor();
    assert.match(
      await page.getByTestId("update-offer").innerText(),
      /A new version is ready\s*—\s*Reload/,
    );

    // The page switches to the new worker as its activation starts; the
    // caches are tidied during the activation.
    const kept = [`kovarra-${newer.build}`, `kovarra-${older.build}`, "other-app-cache"].sort();
    await eventually(async () => (await cacheNames(page)).length === kept.length);
    assert.deepEqual(await cacheNames(page), kept);
    assert.ok(
      !(await cachedPaths(page, `kovarra-${newer.build}`)).includes("/hop"),
      "removed at install",
    );

    // The older build's lazily loaded file is no longer on the host, yet the
    // page that runs that build still gets it.
    const lazy = await page.evaluate(async () => (await import("/assets/lazy-older.js")).build);
    assert.equal(lazy, "older");
    await screenshot(page, "update offer");

    await page.getByRole("button", { name: "Reload" }).click();
    await page.waitForFunction(
      (build) => document.querySelector('meta[name="kovarra-build"]')?.content === build,
      newer.build,
    );
    await homeListed(page);
    assert.ok(
      await eventually(async () => !(await cacheNames(page)).includes(`kovarra-${older.build}`)),
      "the older build's cache goes once no page runs it",
    );
    assert.deepEqual(await cacheNames(page), [`kovarra-${newer.build}`, "other-app-cache"].sort());
    assert.equal(await page.getByTestId("update-offer").count(), 0);
  });

  it("passes Chromium's installability check", async () => {
    const { folder } = siteCopy();
    const server = await serve(folder);
    const profile = mkdtempSync(join(tmpdir(), "kovarra-profile-"));
    folders.push(profile);
    const context = await launchWithProfile(profile);
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      await page.goto(server.url);
      await waitForWorker(page);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
      const { url, errors } = await cdp.send("Page.getAppManifest");
      assert.equal(new URL(url).pathname, "/manifest.webmanifest");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
