// Saves under stress in the desktop program: teams typed in at WebDriver
// speed while the program is killed (SIGKILL) at moments the test picks.
// After each kill, every team the screen showed more than 250 ms before the
// kill is in the database file, and the file is sound. Asked to end politely
// (SIGTERM), the program first writes what the screen shows.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { fill, press } from "./operator.mjs";
import {
  closeHost,
  hostProcesses,
  makeHome,
  sqlite,
  startDisplay,
  startDriver,
  startHost,
  waitForExit,
} from "./harness.mjs";

/** The number of kills, and the teams typed before each. */
const KILLS = 4;
const TEAMS_PER_ROUND = 30;
/** A change shown this long before the kill must be stored. */
const SHOWN_BEFORE_MS = 250;

let display;
let home;
let driver;

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
});

after(async () => {
  try {
    for (const pid of driver ? hostProcesses(driver) : []) process.kill(pid, "SIGKILL");
    await driver?.stop();
    home?.remove();
  } finally {
    await display?.stop();
  }
});

const TOURNAMENT = {
  id: "kill-cup",
  name: "Kill Cup",
  date: "2025-05-03",
  location: "",
  courtCount: 4,
  createdAt: "2025-05-01T10:00:00.000Z",
  updatedAt: "2025-05-01T10:00:00.000Z",
  divisions: [
    { id: "open", tournamentId: "kill-cup", name: "Open", startTime: "2025-05-03T09:00" },
  ],
  teams: [],
  pools: [],
  poolMemberships: [],
  matches: [],
  playoffMatches: [],
  standingsDraws: {},
};

function storedTeams() {
  const [[payload] = []] = sqlite(
    home.database,
    "SELECT payload FROM tournaments WHERE id = 'kill-cup'",
  );
  return payload ? JSON.parse(payload).tournament.teams.map((t) => t.name) : [];
}

describe("saving while the program is killed", () => {
  it(`keeps every change shown ${SHOWN_BEFORE_MS} ms before each of ${KILLS} kills`, async () => {
    const shown = [];
    for (let round = 0; round < KILLS; round++) {
      driver = await startDriver(home);
      const session = await startHost(driver);
      if (round === 0) {
        await session.run(
          "await window.kovarraAutomation.repository.save(args[0]); await window.kovarraAutomation.refreshList();",
          TOURNAMENT,
        );
      }
      await press(session, /Kill Cup/);
      await press(session, /Divisions/, { within: 'nav[aria-label="Sections"]' });
      await press(session, "Open division →");
      const [pid] = hostProcesses(driver);
      assert.ok(pid, "the program's process");

      // Kill somewhere in the middle of the round's typing.
      const killAfter = 10 + Math.floor(Math.random() * (TEAMS_PER_ROUND - 10));
      let killedAt = 0;
      for (let i = 0; i < TEAMS_PER_ROUND; i++) {
        const name = `Team ${round}-${i}`;
        await fill(session, "New team name", name, { enter: true });
        // The command ran when the script returned: the screen shows the team.
        shown.push({ name, at: Date.now() });
        if (i === killAfter) {
          killedAt = Date.now();
          process.kill(pid, "SIGKILL");
          break;
        }
      }
      await waitForExit(pid);
      await closeHost(driver, session).catch(() => undefined);
      await driver.stop();
      driver = undefined;

      assert.deepEqual(sqlite(home.database, "PRAGMA integrity_check"), [["ok"]]);
      const stored = new Set(storedTeams());
      const due = shown.filter((s) => s.at < killedAt - SHOWN_BEFORE_MS).map((s) => s.name);
      const lost = due.filter((name) => !stored.has(name));
      assert.deepEqual(lost, [], `round ${round}: shown before the kill but not stored`);
      // What was not stored is gone from the screen too: the next round starts from the file.
      shown.splice(0, shown.length, ...shown.filter((s) => stored.has(s.name)));
    }
  });
});

describe("ending the program with SIGTERM", () => {
  it("writes the change shown just before the signal and ends on its own", async () => {
    driver = await startDriver(home);
    const session = await startHost(driver);
    await session.run(
      "await window.kovarraAutomation.repository.save(args[0]); await window.kovarraAutomation.refreshList();",
      {
        ...TOURNAMENT,
        id: "term-cup",
        name: "Term Cup",
        divisions: [{ ...TOURNAMENT.divisions[0], tournamentId: "term-cup" }],
      },
    );
    await press(session, /Term Cup/);
    await press(session, /Divisions/, { within: 'nav[aria-label="Sections"]' });
    await press(session, "Open division →");
    const [pid] = hostProcesses(driver);
    assert.ok(pid, "the program's process");
    const names = ["Signal Aces", "Signal Birdies", "Signal Cobras"];
    for (const name of names) await fill(session, "New team name", name, { enter: true });
    // No pause: the last team's save is still queued or in flight.
    process.kill(pid, "SIGTERM");
    await waitForExit(pid, 8000);
    await closeHost(driver, session).catch(() => undefined);
    await driver.stop();
    driver = undefined;

    assert.deepEqual(sqlite(home.database, "PRAGMA integrity_check"), [["ok"]]);
    const [[payload] = []] = sqlite(
      home.database,
      "SELECT payload FROM tournaments WHERE id = 'term-cup'",
    );
    assert.ok(payload, "the tournament is stored");
    const stored = JSON.parse(payload).tournament.teams.map((t) => t.name);
    assert.deepEqual(stored, names);
  });
});
