// What the web edition's end-to-end tests stand on: the built site served by
// scripts/serve (web/serve.mjs, a static host honouring _headers and
// _redirects) on 127.0.0.1, Debian's Chromium
// driven headless through playwright-core, pages in fresh contexts that
// record every console error and uncaught page error, screenshots kept in
// build/e2e-artifacts/web/, and downloads read back as text.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

/** The built site under test (`npm run build` writes it). */
export const SITE = join(root, "desk/dist");

/** Where screenshots and other leftovers of a run are kept. */
export const ARTIFACTS = join(root, "build/e2e-artifacts/web");

/** The browser: Debian's chromium, or KOVARRA_CHROMIUM when set. */
export const CHROMIUM = process.env.KOVARRA_CHROMIUM ?? "/usr/bin/chromium";

// Headless on a machine with no display, often as root (hence no sandbox),
// and with nothing reaching out to the network on its own.
const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

/** How long a page's waits (locators, events, navigation) last by default. */
export const TIMEOUT_MS = 15000;

/** The default window size: a laptop screen. */
export const DESKTOP_VIEWPORT = { width: 1280, height: 800 };

function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((done) => child.once("exit", done));
  child.kill("SIGTERM");
  const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
  await ended;
  clearTimeout(timer);
}

async function answers(url) {
  try {
    const response = await fetch(url, { signal: AbortSignal.timeout(2000) });
    await response.arrayBuffer();
    return response.ok;
  } catch {
    return false;
  }
}

/**
 * Serves the built site (or the site in folder `site`) through scripts/serve
 * on a free port of 127.0.0.1 (or on `port`, to serve an origin again after
 * stopping it) and waits until it answers. Resolves with { url, port, stop,
 * output }: `url` ends with "/", `output()` is what the server printed.
 * Another process may take the chosen port before the server binds it; the
 * server then fails (it insists on its port) and another port is tried.
 */
export async function startSite({ attempts = 3, site = SITE, port } = {}) {
  if (!existsSync(join(site, "index.html"))) {
    throw new Error(`No built site in ${site}: run \`npm run build\` first.`);
  }
  let failure;
  for (let attempt = 0; attempt < attempts; attempt++) {
    try {
      return await serveOnce(port ?? (await freePort()), site);
    } catch (error) {
      failure = error;
    }
  }
  throw failure;
}

async function serveOnce(port, site) {
  const child = spawn(join(root, "scripts/serve"), [], {
    cwd: root,
    env: { ...process.env, KOVARRA_PORT: String(port), KOVARRA_SITE: site, NO_COLOR: "1" },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  child.stdout.on("data", (chunk) => (output += chunk));
  child.stderr.on("data", (chunk) => (output += chunk));
  const url = `http://127.0.0.1:${port}/`;
  const stop = () => stopProcess(child);
  const deadline = Date.now() + 30000;
  while (!(await answers(url))) {
    if (child.exitCode !== null || child.signalCode !== null) {
      throw new Error(`The site server ended (${child.exitCode ?? child.signalCode}): ${output}`);
    }
    if (Date.now() > deadline) {
      await stop();
      throw new Error(`The site server did not answer on ${url}: ${output}`);
    }
    await sleep(50);
  }
  return { url, port, stop, output: () => output };
}

/** Launches Debian's Chromium headless; close it with `browser.close()`. */
export function launchBrowser() {
  if (!existsSync(CHROMIUM)) {
    throw new Error(`No browser at ${CHROMIUM}: scripts/bootstrap installs Debian's chromium.`);
  }
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
  });
}

/**
 * Launches Debian's Chromium headless on a profile kept in `folder` (not a
 * private window, so what holds only for installed sites can be checked);
 * resolves with its context, closed with `context.close()`.
 */
export function launchWithProfile(folder) {
  return chromium.launchPersistentContext(folder, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
  });
}

// Chromium asks every site for /favicon.ico on its own and logs the site's
// 404 as a console error; the page asked for nothing, so it is no fault of
// the page's.
function isFaviconMiss(url) {
  try {
    return new URL(url).pathname === "/favicon.ico";
  } catch {
    return false;
  }
}

/**
 * Starts recording a page's console errors and uncaught errors into
 * `problems` (one line each, saying which page) and returns `page`.
 */
export function watchPage(page, problems, label = "page") {
  page.on("console", (message) => {
    if (message.type() !== "error") return;
    const { url, lineNumber } = message.location();
    if (isFaviconMiss(url)) return;
    const where = url ? ` (${url}:${lineNumber})` : "";
    problems.push(`${label}: console error: ${message.text()}${where}`);
  });
  page.on("pageerror", (error) => {
    problems.push(`${label}: uncaught ${error.name}: ${error.message}`);
  });
  page.on("crash", () => problems.push(`${label}: the page crashed`));
  return page;
}

/**
 * Opens a page in a fresh browser context (its own storage, nothing shared
 * with other contexts) at the given window size, and navigates to `url` when
 * given. `timezoneId` (an IANA zone such as "America/Chicago") sets the
 * browser's local time; without it the machine's zone applies. Resolves with
 * { context, page, problems, openAnother, close }:
 * `problems` lists every console error and uncaught error of the context's
 * watched pages; `openAnother(url)` opens a second window in the same context
 * (sharing its storage), watched the same way; `close()` ends the context.
 */
export async function openPage(browser, { url, viewport = DESKTOP_VIEWPORT, timezoneId } = {}) {
  const context = await browser.newContext({
    viewport,
    acceptDownloads: true,
    ...(timezoneId ? { timezoneId } : {}),
  });
  // The desk answers within a second here; a wait far past that is a failure.
  context.setDefaultTimeout(TIMEOUT_MS);
  const problems = [];
  let windows = 0;
  const openAnother = async (address) => {
    windows += 1;
    const page = watchPage(await context.newPage(), problems, `window ${windows}`);
    if (address) await page.goto(address);
    return page;
  };
  const page = await openAnother(url);
  return { context, page, problems, openAnother, close: () => context.close() };
}

/** Turns a test's name into a file name: letters, digits and dashes. */
function fileName(name) {
  return (
    name
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, "-")
      .replace(/^-|-$/g, "")
      .slice(0, 100) || "page"
  );
}

/** Saves a screenshot of the whole page as ARTIFACTS/<name>.png; returns its path. */
export async function screenshot(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  const path = join(ARTIFACTS, `${fileName(name)}.png`);
  await page.screenshot({ path, fullPage: true });
  return path;
}

/**
 * Runs `action` (which should make the page download a file) and waits for
 * the download. Resolves with { fileName, text, download }: the name the page
 * gave the file and its contents read as UTF-8.
 */
export async function captureDownload(page, action, { timeout = TIMEOUT_MS } = {}) {
  const [download] = await Promise.all([page.waitForEvent("download", { timeout }), action()]);
  const failure = await download.failure();
  if (failure) throw new Error(`The download failed: ${failure}`);
  const text = readFileSync(await download.path(), "utf8");
  return { fileName: download.suggestedFilename(), text, download };
}

/**
 * Adds to a test's report what each window of a session opened by openPage
 * shows: a screenshot named after the test, the window's text, and the errors
 * recorded so far. For a failed test, to show what the page showed.
 */
export async function reportPage(session, test) {
  for (const [index, page] of session.context.pages().entries()) {
    const path = await screenshot(page, `failed ${test.name} ${index + 1}`).catch(() => null);
    const text = await page
      .evaluate(() => document.body?.innerText ?? "")
      .catch((error) => `(unreadable: ${error.message})`);
    test.diagnostic(`window ${index + 1} at ${page.url()} said: ${text.slice(0, 1000)}`);
    if (path) test.diagnostic(`window ${index + 1} screenshot: ${path}`);
  }
  for (const problem of session.problems) test.diagnostic(problem);
}

/**
 * Closes a context opened by openPage. When the test failed (`test.passed`
 * false; node:test hooks get the test's context), first reports what its
 * windows showed (reportPage).
 */
export async function closePage(session, test) {
  try {
    if (test && !test.passed) await reportPage(session, test);
  } finally {
    await session.close();
  }
}

/**
 * Waits until the page is controlled by the offline cache worker, that is
 * until the worker's install (which fills its cache) has finished.
 */
export async function waitForWorker(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (navigator.serviceWorker.controller) return;
    await new Promise((done) =>
      navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }),
    );
  });
}
