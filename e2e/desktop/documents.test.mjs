// The printed documents in the desktop program: score sheets made from a
// tournament in its SQLite store land in the downloads folder as a PDF that
// qpdf checks, and printing again never overwrites the first file; the
// brackets and the final results land there the same way.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  closeHost,
  makeHome,
  startDisplay,
  startDriver,
  startHost,
  waitForList,
} from "./harness.mjs";
import { press } from "./operator.mjs";

const SECTIONS = 'nav[aria-label="Sections"]';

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

// The large benchmark event (3,456 scheduled matches), written into the home.
function scheduledEvent(home) {
  const path = join(home.home, "large-tournament.tournament");
  execFileSync("node", ["bench/generate-large-tournament.mjs", path]);
  return JSON.parse(readFileSync(path, "utf8")).tournament;
}

/** A new home with its driver, both removed when the tests end. */
async function freshHome() {
  const home = makeHome(display.display);
  const driver = await startDriver(home);
  cleanups.push(async () => {
    await driver.stop();
    home.remove();
  });
  return { home, driver };
}

/** The home list's button of a stored tournament. */
function listed(event) {
  return new RegExp(event.name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"));
}

async function landed(folder, count) {
  const deadline = Date.now() + 60000;
  for (;;) {
    const names = readdirSync(folder)
      .filter((name) => name.endsWith(".pdf"))
      .sort();
    if (names.length >= count && names.every((name) => statSync(join(folder, name)).size > 0)) {
      // A file still being written grows; wait until it stops.
      const sizes = names.map((name) => statSync(join(folder, name)).size);
      await new Promise((resolve) => setTimeout(resolve, 500));
      if (names.every((name, i) => statSync(join(folder, name)).size === sizes[i])) return names;
    }
    assert.ok(Date.now() < deadline, `downloads folder holds ${names.join(", ")}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

describe("printed documents in the desktop program", { timeout: 300000 }, () => {
  it("saves the score sheets into the downloads folder without overwriting", async () => {
    const { home, driver } = await freshHome();
    const event = scheduledEvent(home);
    const session = await startHost(driver);
    try {
      await session.run("await window.kovarraAutomation.repository.save(args[0]);", event);
      await session.navigate("kovarra://desk/index.html");
      await waitForList(session);
      await press(session, listed(event));
      await press(session, "Score sheets", { within: SECTIONS });
      await press(session, /^▤ Print \d+ sheets$/);
      const first = await landed(home.downloads, 1);
      await press(session, /^▤ Print \d+ sheets$/);
      const both = await landed(home.downloads, 2);
      assert.equal(both.length, 2);
      assert.ok(both.includes(first[0]));
      assert.match(first[0], /-score-sheets\.pdf$/);
      for (const name of both) {
        const path = join(home.downloads, name);
        assert.equal(readFileSync(path).subarray(0, 5).toString(), "%PDF-");
        execFileSync("qpdf", ["--check", path]);
      }
    } finally {
      await closeHost(driver, session);
    }
  });

  it("saves the brackets and the final results the same way", async () => {
    const { home, driver } = await freshHome();
    const path = join(home.home, "small.tournament");
    execFileSync("node", [
      "bench/generate-large-tournament.mjs",
      path,
      "--divisions",
      "2",
      "--pools",
      "1",
    ]);
    const event = JSON.parse(readFileSync(path, "utf8")).tournament;
    const session = await startHost(driver);
    try {
      await session.run("await window.kovarraAutomation.repository.save(args[0]);", event);
      await session.navigate("kovarra://desk/index.html");
      await waitForList(session);
      await press(session, listed(event));
      await press(session, "Playoffs", { within: SECTIONS });
      await press(session, "Generate all brackets");
      await press(session, "▤ Print brackets");
      const first = await landed(home.downloads, 1);
      await press(session, "▤ Print brackets");
      const both = await landed(home.downloads, 2);
      assert.ok(both.includes(first[0]));
      assert.match(first[0], /-brackets\.pdf$/);
      await press(session, "Final results", { within: SECTIONS });
      await press(session, "▤ Print results");
      const all = await landed(home.downloads, 3);
      const results = all.find((name) => !both.includes(name));
      assert.match(results, /-results\.pdf$/);
      for (const name of all) {
        const file = join(home.downloads, name);
        execFileSync("qpdf", ["--check", file]);
        const text = execFileSync("pdftotext", [file, "-"]).toString();
        assert.match(text, name === results ? /FINAL RESULTS/ : /PLAYOFF BRACKET/);
      }
    } finally {
      await closeHost(driver, session);
    }
  });
});
