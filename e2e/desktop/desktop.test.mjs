// The desktop program end to end: the real window under a virtual display,
// driven through WebKitWebDriver, with a real database file in a private
// configuration folder. The page reaches its store through the hook the desk
// exposes only under automation (window.kovarraAutomation).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  HOST_BINARY,
  closeHost,
  hostProcesses,
  makeHome,
  sqlite,
  startDisplay,
  startDriver,
  startHost,
  waitForExit,
  waitForList,
} from "./harness.mjs";

const DB = "sqlite:meloran.db";
const POLICY =
  "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; " +
  "script-src 'self' 'unsafe-eval'";

function tournament(id, name, updatedAt, extra = {}) {
  return {
    id,
    name,
    date: "2025-05-03",
    location: "Riverside Courts",
    courtCount: 4,
    createdAt: "2025-04-01T12:00:00.000Z",
    updatedAt,
    divisions: [],
    teams: [],
    pools: [],
    poolMemberships: [],
    matches: [],
    playoffMatches: [],
    standingsDraws: {},
    ...extra,
  };
}

const save = (session, record) =>
  session.run("await window.kovarraAutomation.repository.save(args[0]);", record);
const list = (session) => session.run("return await window.kovarraAutomation.repository.list();");

let display;
const cleanups = [];

before(async () => {
  display = await startDisplay();
});

after(async () => {
  try {
    for (const cleanup of cleanups.reverse()) await cleanup();
  } finally {
    await display?.stop();
  }
});

// A private home with its own driver, both removed after the tests.
async function machine() {
  const home = makeHome(display.display);
  const driver = await startDriver(home);
  cleanups.push(async () => {
    await driver.stop();
    home.remove();
  });
  return { home, driver };
}

describe("the desktop program", () => {
  it("creates the configuration folder and meloran.db on first start, and lists nothing", async () => {
    const { home, driver } = await machine();
    assert.equal(existsSync(home.databaseFolder), false);

    const session = await startHost(driver);
    assert.match(await waitForList(session), /^Tournaments\n[\s\S]*Time to get pickling!/);
    assert.deepEqual(await list(session), []);
    assert.equal(await session.title(), "Kovarra");

    assert.ok(existsSync(home.database));
    assert.deepEqual(
      sqlite(
        home.database,
        "SELECT name, type, \"notnull\", pk FROM pragma_table_info('tournaments')",
      ),
      [
        ["id", "TEXT", 1, 1],
        ["name", "TEXT", 1, 0],
        ["updated_at", "TEXT", 1, 0],
        ["schema_version", "INTEGER", 1, 0],
        ["payload", "TEXT", 1, 0],
      ],
    );
    assert.deepEqual(
      sqlite(
        home.database,
        "SELECT sql FROM sqlite_schema WHERE name = 'tournaments_updated_at_idx'",
      ),
      [["CREATE INDEX tournaments_updated_at_idx ON tournaments(updated_at DESC)"]],
    );
    await closeHost(driver, session);
  });

  it("keeps saved tournaments across a restart and lists them newest first", async () => {
    const { home, driver } = await machine();
    let session = await startHost(driver);
    await save(session, tournament("t-b", "Spring Fling", "2025-04-02T10:00:00.000Z"));
    await save(session, tournament("t-a", "Saturday Classic", "2025-05-01T10:00:00.000Z"));
    await save(session, tournament("t-c", "Draft Name", "2025-03-01T10:00:00.000Z"));
    // Saving the same id again replaces the row.
    await save(
      session,
      tournament("t-c", "Summer Slam", "2025-06-01T10:00:00.000Z", {
        divisions: [{ id: "d1", name: "Mixed 3.5", poolCount: 2, playoffQualifiersPerPool: 2 }],
      }),
    );
    const saved = await list(session);
    await closeHost(driver, session);

    const rows = sqlite(
      home.database,
      "SELECT id, name, updated_at, schema_version, payload FROM tournaments ORDER BY id",
    );
    assert.deepEqual(
      rows.map((row) => row.slice(0, 4)),
      [
        ["t-a", "Saturday Classic", "2025-05-01T10:00:00.000Z", 1],
        ["t-b", "Spring Fling", "2025-04-02T10:00:00.000Z", 1],
        ["t-c", "Summer Slam", "2025-06-01T10:00:00.000Z", 1],
      ],
    );
    const envelope = JSON.parse(rows[2][4]);
    assert.equal(envelope.format, "meloran");
    assert.equal(envelope.schemaVersion, 1);
    assert.match(envelope.exportedAt, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    // Stored as the core upgraded it.
    assert.equal(envelope.tournament.divisions[0].playoffTeamCount, 4);
    assert.equal(rows[2][4].includes("\n"), false);

    session = await startHost(driver);
    await waitForList(session);
    assert.deepEqual(
      await session.run(
        `return [...document.querySelectorAll("#tournament-list .name")].map((n) => n.textContent);`,
      ),
      ["Summer Slam", "Saturday Classic", "Spring Fling"],
    );
    const afterRestart = await list(session);
    assert.deepEqual(
      afterRestart.map((t) => t.id),
      ["t-c", "t-a", "t-b"],
    );
    assert.deepEqual(afterRestart, saved);
    assert.deepEqual(
      await session.run("return await window.kovarraAutomation.repository.get('t-b');"),
      saved[2],
    );
    await closeHost(driver, session);

    assert.deepEqual(sqlite(home.database, "SELECT version, description FROM kovarra_migrations"), [
      [1, "create tournaments table"],
    ]);
  });

  it("lets the page call plugin:sql|select but not plugin:sql|close, and keeps it inside the database", async () => {
    const { driver } = await machine();
    const session = await startHost(driver);
    const call = (command, args) =>
      session.evaluate("return await window.kovarraBridge.call(args[0], args[1]);", command, args);

    assert.deepEqual(
      await call("plugin:sql|select", {
        db: DB,
        query: "SELECT ? AS t, 7 AS i, 2.5 AS r, NULL AS n",
        values: ["Été"],
      }),
      { value: [{ t: "Été", i: 7, r: 2.5, n: null }] },
    );
    assert.deepEqual(await call("plugin:sql|close", { db: DB }), {
      failure: "command plugin:sql|close is not allowed",
      name: "Error",
    });
    assert.deepEqual(await call("plugin:fs|read_file", { path: "/etc/passwd" }), {
      failure: "command plugin:fs|read_file is not allowed",
      name: "Error",
    });
    // The refused close left the database open.
    assert.deepEqual(
      await call("plugin:sql|execute", {
        db: DB,
        query: "INSERT INTO tournaments VALUES (?, ?, ?, ?, ?)",
        values: ["x", "X", "2025-01-01T00:00:00.000Z", 1, "{}"],
      }),
      { value: [1, 1] },
    );
    for (const query of [
      "ATTACH DATABASE '/tmp/elsewhere.db' AS other",
      "DROP TABLE tournaments",
      "PRAGMA journal_mode = DELETE",
    ]) {
      const outcome = await call("plugin:sql|execute", { db: DB, query, values: [] });
      assert.equal(outcome.failure, "not authorized", query);
    }

    // The entry document came with the content security policy: a request
    // to another origin is refused by it.
    const violation = await session.run(`
      const seen = new Promise((resolve) =>
        document.addEventListener("securitypolicyviolation", (e) =>
          resolve({ directive: e.effectiveDirective, policy: e.originalPolicy }), { once: true }));
      await fetch("http://127.0.0.1:9/").catch(() => undefined);
      return await seen;`);
    assert.deepEqual(violation, { directive: "connect-src", policy: POLICY });
    await closeHost(driver, session);
  });

  it("answers a path with no file with the entry document, in a window no smaller than 960 × 700", async () => {
    const { driver } = await machine();
    const session = await startHost(driver, { address: "kovarra://desk/pools" });
    assert.match(await waitForList(session), /^Tournaments\n[\s\S]*Time to get pickling!/);
    assert.deepEqual(await session.windowRect(), { x: 0, y: 0, width: 1440, height: 960 });
    const shrunk = await session.setWindowRect({ width: 500, height: 400 });
    assert.ok(shrunk.width >= 960 && shrunk.height >= 700, JSON.stringify(shrunk));
    await closeHost(driver, session);
  });

  it("saves downloads into the downloads folder without overwriting an earlier one", async () => {
    const { home, driver } = await machine();
    const session = await startHost(driver);
    const download = (text) =>
      session.run(
        `const link = document.createElement("a");
         link.href = URL.createObjectURL(new Blob([args[0]], { type: "application/json" }));
         link.download = "saturday-classic.tournament";
         document.body.append(link);
         link.click();
         link.remove();`,
        text,
      );
    const landed = async (count) => {
      const deadline = Date.now() + 20000;
      for (;;) {
        const names = readdirSync(home.downloads).sort();
        if (
          names.length >= count &&
          names.every((name) => readFileSync(join(home.downloads, name), "utf8").length > 0)
        ) {
          return names;
        }
        assert.ok(Date.now() < deadline, `downloads folder holds ${names.join(", ")}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    };
    await download('{"backup":1}');
    assert.deepEqual(await landed(1), ["saturday-classic.tournament"]);
    await download('{"backup":2}');
    assert.deepEqual(await landed(2), [
      "saturday-classic (1).tournament",
      "saturday-classic.tournament",
    ]);
    assert.equal(
      readFileSync(join(home.downloads, "saturday-classic.tournament"), "utf8"),
      '{"backup":1}',
    );
    assert.equal(
      readFileSync(join(home.downloads, "saturday-classic (1).tournament"), "utf8"),
      '{"backup":2}',
    );
    await closeHost(driver, session);
  });

  it("loses no acknowledged save when killed, and leaves a sound database", async () => {
    const { home, driver } = await machine();
    let session = await startHost(driver);
    const [pid] = hostProcesses(driver);
    assert.ok(pid, "the program's process");
    const ids = await session.run(
      `
      const ids = [];
      for (let i = 0; i < 25; i++) {
        const id = "kill-" + String(i).padStart(2, "0");
        await window.kovarraAutomation.repository.save({ ...args[0], id, name: "Round " + i });
        ids.push(id);
      }
      return ids;`,
      tournament("template", "", "2025-05-03T15:00:00.000Z"),
    );
    process.kill(pid, "SIGKILL");
    await waitForExit(pid);
    // A driver whose browser was killed under it may never answer again, so
    // the restart goes through a fresh one.
    await driver.stop();

    assert.deepEqual(sqlite(home.database, "PRAGMA integrity_check"), [["ok"]]);
    assert.deepEqual(sqlite(home.database, "SELECT id FROM tournaments ORDER BY id").flat(), ids);

    const restarted = await startDriver(home);
    cleanups.push(() => restarted.stop());
    session = await startHost(restarted);
    assert.deepEqual(
      (await list(session)).map((t) => t.id),
      ids,
    );
    await closeHost(restarted, session);
  });

  it("does not start without a display or a usable configuration folder, and says why", async () => {
    const home = makeHome(display.display);
    cleanups.push(() => home.remove());
    const notAFolder = join(home.home, "not-a-folder");
    writeFileSync(notAFolder, "");
    const cases = [
      [
        { ...home.env, DISPLAY: "" },
        /^error while running Kovarra: cannot open a display for the window$/,
      ],
      [
        { ...home.env, XDG_CONFIG_HOME: notAFolder },
        /^error while running Kovarra: cannot create the configuration folder .*not-a-folder\/app\.kovarra\.desk: Not a directory$/,
      ],
    ];
    for (const [env, message] of cases) {
      const run = spawnSync(HOST_BINARY, [], { env, encoding: "utf8", timeout: 30000 });
      assert.equal(run.status, 1, run.stderr);
      const line = run.stderr.split("\n").find((text) => text.startsWith("error while running"));
      assert.match(line ?? run.stderr, message);
    }
  });
});
