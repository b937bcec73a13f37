// The desktop program's Debian package (scripts/package builds it): its
// control data and contents are sound, and unpacked into a temporary root it
// starts on a virtual display with a fresh home, creates its database and
// shows the home screen, reading nothing from the build tree.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, it } from "node:test";
import {
  closeHost,
  makeHome,
  sqlite,
  startDisplay,
  startDriver,
  startHost,
  waitForList,
} from "./harness.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const VERSION = JSON.parse(readFileSync(join(root, "package.json"), "utf8")).version;
const PACKAGE_FOLDER = join(root, "build/package");

function dpkgDeb(...args) {
  const run = spawnSync("dpkg-deb", args, { encoding: "utf8" });
  assert.equal(run.status, 0, `dpkg-deb ${args.join(" ")}: ${run.stderr}`);
  return run.stdout;
}

function packageFile() {
  const found = existsSync(PACKAGE_FOLDER)
    ? readdirSync(PACKAGE_FOLDER).filter((name) => name.endsWith(".deb"))
    : [];
  assert.equal(found.length, 1, `one package in ${PACKAGE_FOLDER} (./kovarra package makes it)`);
  return join(PACKAGE_FOLDER, found[0]);
}

let display;
let unpacked;
const cleanups = [];

before(async () => {
  display = await startDisplay();
  unpacked = mkdtempSync(join(tmpdir(), "kovarra-package-"));
  cleanups.push(() => rmSync(unpacked, { recursive: true, force: true }));
  dpkgDeb("-x", packageFile(), unpacked);
});

after(async () => {
  try {
    for (const cleanup of cleanups.reverse()) await cleanup();
  } finally {
    await display?.stop();
  }
});

describe("the Debian package", () => {
  it("declares the program, its version and the libraries it links", () => {
    const deb = packageFile();
    assert.match(deb, new RegExp(`kovarra_${VERSION.replaceAll(".", "\\.")}_amd64\\.deb$`));
    const info = dpkgDeb("--info", deb);
    assert.match(info, /^ Package: kovarra$/m);
    assert.match(info, new RegExp(`^ Version: ${VERSION.replaceAll(".", "\\.")}$`, "m"));
    assert.match(info, /^ Architecture: amd64$/m);
    assert.match(info, /^ Description: Offline pickleball tournament operations desk$/m);
    const depends = /^ Depends: (.*)$/m.exec(info)?.[1] ?? "";
    for (const library of [
      "libwebkitgtk-6.0-4",
      "libgtk-4-1",
      "libsqlite3-0",
      "libbrotli1",
      "libc6",
    ]) {
      assert.match(depends, new RegExp(`\\b${library}\\b`), `depends on ${library}: ${depends}`);
    }
  });

  it("holds the program, its menu entry and its icon, installed under /usr", () => {
    const files = dpkgDeb("--contents", packageFile())
      .trim()
      .split("\n")
      .map((line) => line.split(/\s+/));
    const byPath = new Map(files.map((fields) => [fields.at(-1), fields[0]]));
    assert.match(byPath.get("./usr/bin/kovarra") ?? "", /^-rwxr-xr-x$/);
    assert.ok(byPath.has("./usr/share/applications/app.kovarra.desk.desktop"));
    assert.ok(byPath.has("./usr/share/icons/hicolor/256x256/apps/app.kovarra.desk.png"));
    for (const path of byPath.keys()) {
      assert.match(path, /^\.\/(usr\/.*)?$/, `only files under /usr: ${path}`);
    }

    const entry = readFileSync(
      join(unpacked, "usr/share/applications/app.kovarra.desk.desktop"),
      "utf8",
    );
    assert.match(entry, /^\[Desktop Entry\]$/m);
    assert.match(entry, /^Type=Application$/m);
    assert.match(entry, /^Name=Kovarra$/m);
    assert.match(entry, /^Exec=kovarra$/m);
    assert.match(entry, /^Icon=app\.kovarra\.desk$/m);
    const validate = spawnSync(
      "desktop-file-validate",
      [join(unpacked, "usr/share/applications/app.kovarra.desk.desktop")],
      { encoding: "utf8" },
    );
    if (validate.error?.code !== "ENOENT")
      assert.equal(validate.status, 0, validate.stdout + validate.stderr);

    const icon = readFileSync(
      join(unpacked, "usr/share/icons/hicolor/256x256/apps/app.kovarra.desk.png"),
    );
    assert.equal(icon.subarray(1, 4).toString(), "PNG");
    assert.equal(icon.readUInt32BE(16), 256, "256 pixels wide");
    assert.equal(icon.readUInt32BE(20), 256, "256 pixels high");
  });

  it("starts unpacked with a fresh home, creates its database and shows the home screen", async () => {
    const binary = join(unpacked, "usr/bin/kovarra");
    const home = makeHome(display.display);
    cleanups.push(() => home.remove());

    // Started as a user starts it, from the menu entry's command.
    const program = spawn(binary, [], { env: home.env, stdio: ["ignore", "ignore", "pipe"] });
    let errors = "";
    program.stderr.on("data", (chunk) => (errors += chunk));
    const deadline = Date.now() + 30000;
    // The file appears before its first migration is applied; wait for the
    // table, not only the file, before ending the program.
    const migrated = () => {
      if (!existsSync(home.database)) return false;
      try {
        const found = sqlite(
          home.database,
          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'tournaments'",
        );
        return found[0][0] === 1;
      } catch {
        return false; // still being written
      }
    };
    while (!migrated() && program.exitCode === null && Date.now() < deadline) {
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.equal(program.exitCode, null, `the program keeps running: ${errors}`);
    assert.ok(existsSync(home.database), `it created ${home.database}`);
    const ended = new Promise((done) => program.once("exit", done));
    program.kill("SIGTERM");
    await ended;
    assert.deepEqual(sqlite(home.database, "SELECT count(*) FROM tournaments"), [[0]]);

    // Driven through WebKitWebDriver: the window shows the home screen.
    const driver = await startDriver(home);
    cleanups.push(() => driver.stop());
    const session = await startHost(driver, { binary });
    try {
      assert.match(await waitForList(session), /^Tournaments\n[\s\S]*Time to get pickling!/);
      assert.equal(await session.title(), "Kovarra");
    } finally {
      await closeHost(driver, session, binary);
    }
  });
});
