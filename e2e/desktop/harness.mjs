// What the desktop end-to-end tests stand on, all started here: a virtual
// display (Xvfb), a private home for the program (configuration, data and
// downloads folders in a temporary folder), WebKitWebDriver with that home,
// and the desktop program started and driven through it.
import { spawn, spawnSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { WebDriver } from "./webdriver.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

/** The desktop program under test (scripts/build-host builds it). */
export const HOST_BINARY = resolve(
  process.env.KOVARRA_HOST_BINARY ?? join(root, "build/native/host/kovarra"),
);
export const START_ADDRESS = "kovarra://desk/index.html";
export const APPLICATION_ID = "app.kovarra.desk";

function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

/** Starts Xvfb on a free display; resolves with { display, stop }. */
export function startDisplay() {
  return new Promise((resolveDisplay, reject) => {
    const xvfb = spawn(
      "Xvfb",
      // -noreset: the server stays as it is when its last client leaves; a
      // reset would drop the next program's connection if it came while the
      // last one's drawing was still queued.
      ["-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
      {
        stdio: ["ignore", "ignore", "pipe", "pipe"],
      },
    );
    let number = "";
    let errors = "";
    xvfb.stderr.on("data", (chunk) => (errors += chunk));
    xvfb.stdio[3].on("data", (chunk) => {
      number += chunk;
      if (number.includes("\n")) {
        resolveDisplay({
          display: `:${number.trim()}`,
          stop: () => stopProcess(xvfb),
        });
      }
    });
    xvfb.on("error", reject);
    xvfb.on("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${errors}`)));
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

/**
 * A private home: configuration (XDG_CONFIG_HOME, with user-dirs.dirs naming
 * the downloads folder), data, cache and runtime folders, all temporary.
 */
export function makeHome(display) {
  const home = mkdtempSync(join(tmpdir(), "kovarra-desktop-"));
  const folders = {
    home,
    config: join(home, "config"),
    data: join(home, "data"),
    cache: join(home, "cache"),
    runtime: join(home, "runtime"),
    downloads: join(home, "Downloads"),
  };
  for (const folder of [folders.config, folders.data, folders.cache, folders.downloads]) {
    mkdirSync(folder, { recursive: true });
  }
  mkdirSync(folders.runtime, { mode: 0o700 });
  writeFileSync(
    join(folders.config, "user-dirs.dirs"),
    `XDG_DOWNLOAD_DIR="${folders.downloads}"\n`,
  );
  folders.databaseFolder = join(folders.config, APPLICATION_ID);
  folders.database = join(folders.databaseFolder, "meloran.db");
  folders.env = {
    PATH: process.env.PATH,
    LANG: "C.UTF-8",
    DISPLAY: display,
    HOME: home,
    XDG_CONFIG_HOME: folders.config,
    XDG_DATA_HOME: folders.data,
    XDG_CACHE_HOME: folders.cache,
    XDG_RUNTIME_DIR: folders.runtime,
    // No accessibility or session bus on the virtual display.
    NO_AT_BRIDGE: "1",
    GTK_A11Y: "none",
    // Nothing may keep writing into the home after the program has ended.
    MESA_SHADER_CACHE_DISABLE: "true",
    ...passedThrough(),
    ...sandboxSetting(),
  };
  folders.remove = () =>
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  return folders;
}

// Settings of GLib, GTK and WebKit the caller may set for a run (debug
// output, renderers), passed on to the program.
const PASSED_THROUGH = [
  "G_MESSAGES_DEBUG",
  "GSK_RENDERER",
  "WEBKIT_DISABLE_DMABUF_RENDERER",
  "WEBKIT_DISABLE_COMPOSITING_MODE",
  "LIBGL_ALWAYS_SOFTWARE",
];

function passedThrough() {
  return Object.fromEntries(
    PASSED_THROUGH.filter((name) => process.env[name] !== undefined).map((name) => [
      name,
      process.env[name],
    ]),
  );
}

// WebKit's web process sandbox needs user namespaces; where the machine (a
// container) has none, the tests run the program without it.
function sandboxSetting() {
  const probe = spawnSync("unshare", ["--user", "--map-root-user", "true"], { stdio: "ignore" });
  return probe.status === 0 ? {} : { WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: "1" };
}

/** Starts WebKitWebDriver for a home; programs it starts inherit the home's environment. */
export async function startDriver(home) {
  const port = await freePort();
  const child = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: home.env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  let errors = "";
  child.stderr.on("data", (chunk) => (errors += chunk));
  const driver = new WebDriver(`http://127.0.0.1:${port}`);
  const deadline = Date.now() + 20000;
  while (!(await driver.ready())) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${errors}`);
    if (Date.now() > deadline) throw new Error(`WebKitWebDriver did not start: ${errors}`);
    await sleep(50);
  }
  driver.pid = child.pid;
  driver.stop = () => stopProcess(child);
  driver.errors = () => errors;
  return driver;
}

/** Selector of the home screen's list once it shows a result. */
export const LISTED =
  '#tournament-list[data-state="listed"], #tournament-list[data-state="failed"]';

/**
 * Starts the desktop program (HOST_BINARY, or `binary`) through the driver,
 * opens the entry document and waits for the home list's first result;
 * resolves with the session.
 */
export async function startHost(driver, { address = START_ADDRESS, binary = HOST_BINARY } = {}) {
  const session = await driver.newSession(binary, ["--automation"]);
  await session.setTimeouts({ script: 30000 });
  await session.navigate(address);
  await waitForList(session);
  return session;
}

/**
 * Ends a session and with it the program. The driver answers the ending of a
 * session whose window has closed with "no such window"; any program left
 * running is ended here.
 */
export async function closeHost(driver, session, binary = HOST_BINARY) {
  const running = hostProcesses(driver, binary);
  await session.close().catch(() => undefined);
  for (const pid of running) {
    try {
      await waitForExit(pid, 5000);
    } catch {
      try {
        process.kill(pid, "SIGKILL");
      } catch (failure) {
        if (failure.code !== "ESRCH") throw failure; // it ended meanwhile
      }
      await waitForExit(pid);
    }
  }
}

/** Waits until the home list shows a result and returns its text. */
export function waitForList(session) {
  return session.waitFor(
    `const list = document.querySelector(${JSON.stringify(LISTED)});
     return list ? list.innerText.trim() : null;`,
    { what: "the home list" },
  );
}

/** The process ids of the desktop programs (HOST_BINARY, or `binary`) the driver started. */
export function hostProcesses(driver, binary = HOST_BINARY) {
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (parent === driver.pid && readlinkSync(`/proc/${entry}/exe`) === binary) {
        found.push(Number(entry));
      }
    } catch {
      // The process ended while we looked.
    }
  }
  return found;
}

/** Waits until a process has ended. */
export async function waitForExit(pid, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (existsSync(`/proc/${pid}`)) {
    let state;
    try {
      state = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1]?.[0];
    } catch {
      return; // it ended between the two looks
    }
    if (state === "Z") return;
    if (Date.now() > deadline) throw new Error(`process ${pid} did not end`);
    await sleep(20);
  }
}

/**
 * Runs one statement on a database file with Python's sqlite3, as any other
 * program would open it (recovering its write-ahead log if need be).
 */
export function sqlite(file, query) {
  const script = `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(json.dumps(db.execute(sys.argv[2]).fetchall()))`;
  const run = spawnSync("python3", ["-c", script, file, query], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`sqlite: ${run.stderr}`);
  return JSON.parse(run.stdout);
}
