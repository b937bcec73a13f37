// Importing registration files in the desktop program, end to end under
// Xvfb against a real SQLite file: every real file (delimited text,
// workbooks, .xls, .ods, a PDF roster) chosen through the file chooser
// lands as the right divisions and teams, and the
// template lands in the downloads folder without overwriting a file there.
import assert from "node:assert/strict";
import { existsSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, it } from "node:test";
import { makeHome, sqlite, startDisplay, startDriver, startHost } from "./harness.mjs";
import { createTournament, press, waitForText } from "./operator.mjs";
import { CLEAN } from "../web/fixtures/import-expected.mjs";
import { AS_RECEIVED } from "../web/fixtures/import-received.mjs";

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), "../web/fixtures/import");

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

function storedTeams(home) {
  if (!existsSync(home.database)) return [];
  const rows = sqlite(home.database, "SELECT payload FROM tournaments");
  const t = rows.map(([payload]) => JSON.parse(payload).tournament)[0];
  if (!t) return [];
  return t.teams.map((team) => [t.divisions.find((d) => d.id === team.divisionId).name, team.name]);
}

async function waitForTeams(home, count) {
  const deadline = Date.now() + 15000;
  for (;;) {
    const teams = storedTeams(home);
    if (teams.length === count) return teams;
    if (Date.now() > deadline) throw new Error(`the store never held ${count} teams`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** A new tournament `name` in a program of its own, open on its Divisions screen. */
async function openDivisions(name) {
  const home = makeHome(display.display);
  const driver = await startDriver(home);
  cleanups.push(async () => {
    await driver.stop();
    home.remove();
  });
  const session = await startHost(driver);
  await waitForText(session, "Time to get pickling!");
  await createTournament(session, { name });
  await press(session, "Divisions", { within: "nav" });
  return { home, session };
}

/** Picks `file` in the open import dialog and imports its `count` teams. */
async function importFile(session, file, count) {
  const chooser = await session.findElement('[role=dialog] input[type="file"]');
  await session.sendKeys(chooser, join(FIXTURES, file));
  await waitForText(session, "Review teams & divisions").catch(async (failure) => {
    const shown = await session.run(
      "return document.querySelector('[role=dialog]')?.innerText ?? ''",
    );
    throw new Error(`${failure.message}; the dialog said: ${shown}`);
  });
  // A busy machine may show the count before the button takes a press.
  const label = `Import ${count} teams`;
  await session.waitFor(
    `return [...document.querySelectorAll("[role=dialog] button")].some(
       (b) => b.innerText.trim() === ${JSON.stringify(label)} && !b.disabled) ? true : null;`,
    { what: `an enabled "${label}" button` },
  );
  await press(session, label, { within: "[role=dialog]" });
  await waitForText(session, `${count} teams imported.`).catch(async (failure) => {
    const shown = await session.run("return document.body.innerText");
    throw new Error(`${failure.message}; the window said: ${shown}`);
  });
}

describe("importing registration files in the desktop program", () => {
  it("reads registration lists as directors receive them, each team once", async () => {
    const { home, session } = await openDivisions("Desk Received");
    let count = 0;
    for (const { file, imported } of AS_RECEIVED) {
      await press(session, "↥ Import roster");
      await importFile(session, file, imported);
      count += imported;
      await waitForTeams(home, count);
    }
  });

  it("reads every real file through the chooser and saves the teams", async () => {
    const { home, session } = await openDivisions("Desk Import");

    const expected = [];
    for (const { file, rows } of CLEAN) {
      await press(session, "↥ Import roster");
      await importFile(session, file, rows.length);
      expected.push(...rows);
      assert.deepEqual(await waitForTeams(home, expected.length), expected, file);
    }

    // The template lands in the downloads folder beside a file of its name.
    writeFileSync(join(home.downloads, "teams-template.csv"), "kept");
    await press(session, "↥ Import roster");
    await press(session, "Download simple template", { within: "[role=dialog]" });
    const deadline = Date.now() + 10000;
    let landed = [];
    while (landed.length < 2 && Date.now() < deadline) {
      landed = readdirSync(home.downloads).filter((n) => n.startsWith("teams-template"));
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.equal(readFileSync(join(home.downloads, "teams-template.csv"), "utf8"), "kept");
    const copy = landed.find((n) => n !== "teams-template.csv");
    assert.ok(copy, `no second template in ${landed}`);
    assert.equal(
      readFileSync(join(home.downloads, copy), "utf8"),
      "division,team\nMixed 3.5,Smith / Jones\nMixed 3.5,Davis / Chen",
    );
  });
});
