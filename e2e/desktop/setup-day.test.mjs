// Setting up a tournament in the desktop program, end to end under Xvfb
// against a real SQLite file: created, divisions and teams added and
// renamed, a team moved between divisions (asked first once pools exist),
// deleted with two clicks after its backup landed in the downloads folder,
// restored from that file, and found again after a restart.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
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
import { createTournament, fill, press, pressAndAccept, waitForText } from "./operator.mjs";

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

const storedRecord = (home) => {
  const rows = sqlite(home.database, "SELECT payload FROM tournaments");
  return rows.map(([payload]) => JSON.parse(payload).tournament);
};

async function waitForRows(home, test) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const records = existsSync(home.database) ? storedRecord(home) : [];
    if (test(records)) return records;
    if (Date.now() > deadline) throw new Error(`the store never held: ${test}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe("setting up a tournament in the desktop program", () => {
  it("creates, edits, moves, deletes with a backup, restores and restarts", async () => {
    const home = makeHome(display.display);
    let driver = await startDriver(home);
    cleanups.push(async () => {
      await driver.stop();
      home.remove();
    });
    let session = await startHost(driver);
    await waitForText(session, "Time to get pickling!");

    await createTournament(session, { name: "Riverside Open", location: "Riverside Courts" });

    await press(session, "Divisions", { within: "nav" });
    await fill(session, "New division name", "Open", { enter: true });
    await waitForText(session, "Division added.");
    await fill(session, "New division name", "Senior");
    await press(session, "+ Add division");
    await press(session, "Rename", { within: '[role=group][aria-label="Senior"]' });
    await fill(session, "Division name", "Seniors 50+", { enter: true });
    await waitForText(session, "Seniors 50+");
    await fill(session, "Number of pools", "1");

    await press(session, "Open division →", { within: '[role=group][aria-label="Seniors 50+"]' });
    for (const name of ["Gulls", "Herons"])
      await fill(session, "New team name", name, { enter: true });
    await fill(session, "Division", "all");
    await waitForText(session, "Herons");

    // Pools for the seniors, then a move into that division asks first.
    await press(session, "Pools", { within: "nav" });
    await session.run(`
      const chooser = document.querySelector('select[aria-label="Division"]');
      const senior = [...chooser.options].find((o) => o.text === "Seniors 50+");
      chooser.value = senior.value;
      chooser.dispatchEvent(new Event("change", { bubbles: true }));`);
    await press(session, "⤨ Generate pools");
    await waitForRows(home, ([t]) => t?.pools?.length === 1);

    await press(session, "Teams", { within: "nav" });
    await session.run(`
      const chooser = document.querySelector('select[aria-label="Division"]');
      chooser.value = "all";
      chooser.dispatchEvent(new Event("change", { bubbles: true }));`);
    await waitForText(session, "Gulls");
    // The move chooser is the keyboard's way to move a team.
    await session.run(`
      const chooser = document.querySelector('select[aria-label="Move Gulls to division"]');
      const open = [...chooser.options].find((o) => o.text === "Open");
      setTimeout(() => {
        chooser.value = open.value;
        chooser.dispatchEvent(new Event("change", { bubbles: true }));
      }, 250);`);
    const deadline = Date.now() + 10000;
    let question;
    while (!question) {
      question = await session.alertText().catch(() => undefined);
      if (!question && Date.now() > deadline) throw new Error("no question was asked");
      if (!question) await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await session.acceptAlert();
    assert.equal(
      question,
      "Move Gulls to Open? This will clear pools, matches, schedules, results, and playoffs for both divisions so they can be rebuilt.",
    );
    await waitForText(session, "Gulls moved to Open.");
    const [saved] = await waitForRows(home, ([t]) => t?.pools?.length === 0);
    assert.deepEqual(
      saved.teams.map((t) => [t.name, saved.divisions.find((d) => d.id === t.divisionId).name]),
      [
        ["Gulls", "Open"],
        ["Herons", "Seniors 50+"],
      ],
    );

    // Two clicks: the backup lands in the downloads folder, then the row goes.
    await press(session, "Delete tournament");
    await waitForText(session, "Confirm deletion");
    assert.equal(storedRecord(home).length, 1);
    await press(session, "Confirm deletion");
    await waitForText(session, "Time to get pickling!");
    await waitForRows(home, (records) => records.length === 0);
    const backupPath = join(home.downloads, "riverside-open.tournament");
    assert.deepEqual(JSON.parse(readFileSync(backupPath, "utf8")).tournament, saved);

    // Restoring the file through the chooser, then a restart finds it.
    const chooser = await session.findElement('input[type="file"]');
    await session.sendKeys(chooser, backupPath);
    await waitForText(session, "Tournament restored.");
    const [restored] = await waitForRows(home, (records) => records.length === 1);
    assert.deepEqual(restored, saved);
    await closeHost(driver, session);

    session = await startHost(driver);
    assert.match(await waitForList(session), /Riverside Open/);
    await closeHost(driver, session);
  });
});
