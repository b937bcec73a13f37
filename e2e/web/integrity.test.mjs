// Nothing lost, in the web edition end to end: two windows of one origin
// editing one tournament, a reload in the middle of a burst of edits, backups
// that repeat identifiers, and backups too large for the browser's storage.
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, describe, it } from "node:test";
import { closePage, launchBrowser, openPage, startSite } from "./harness.mjs";
import { addDivision, createTournament, notice, sidebar, storedList } from "./steps.mjs";

const KEY = "kovarra:tournaments";

let site;
let browser;
let session;
let folder;

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
  folder = mkdtempSync(join(tmpdir(), "kovarra-integrity-"));
});

after(async () => {
  try {
    await browser?.close();
  } finally {
    await site?.stop();
  }
});

afterEach(async (t) => {
  if (session) await closePage(session, t);
  session = undefined;
});

/** The records of the browser store, as the page's storage holds them. */
async function storedRecords(page) {
  return (await storedList(page))?.tournaments ?? [];
}

/**
 * The list's version as this window's storage holds it beside the list, and
 * as IndexedDB holds it for every window (0 where none is).
 */
function listVersions(page) {
  return page.evaluate(
    async (key) => ({
      local: Number(localStorage.getItem(key) ?? 0),
      shared: await new Promise((resolve, reject) => {
        const opening = indexedDB.open("kovarra-store", 1);
        opening.onupgradeneeded = () => opening.result.createObjectStore("versions");
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const read = opening.result
            .transaction("versions")
            .objectStore("versions")
            .get("tournaments");
          read.onsuccess = () => resolve(read.result ?? 0);
          read.onerror = () => reject(read.error);
        };
      }),
    }),
    `${KEY}:version`,
  );
}

/** Waits until the main area shows each of these texts. */
async function shown(page, texts) {
  for (const text of texts) {
    await page.getByRole("main").getByText(text, { exact: true }).first().waitFor();
  }
}

function record({ repeat = [] } = {}) {
  const stamp = "2025-05-01T10:00:00.000Z";
  const t = {
    id: "t-dup",
    name: "Doubled Open",
    date: "2025-05-03",
    location: "",
    courtCount: 2,
    createdAt: stamp,
    updatedAt: stamp,
    divisions: [
      {
        id: "d1",
        tournamentId: "t-dup",
        name: "Open",
        startTime: "2025-05-03T09:00",
        poolCount: 1,
        poolRoundCount: 3,
        warmupMinutes: 2,
        gameMinutes: 13,
        minimumRestMinutes: 15,
        playoffTeamCount: 2,
      },
    ],
    teams: [
      { id: "a", divisionId: "d1", name: "Aces" },
      { id: "b", divisionId: "d1", name: "Birdies" },
    ],
    pools: [{ id: "p1", divisionId: "d1", name: "Pool A", sortOrder: 0 }],
    poolMemberships: [
      { poolId: "p1", teamId: "a" },
      { poolId: "p1", teamId: "b" },
    ],
    matches: [
      {
        id: "m1",
        divisionId: "d1",
        matchType: "pool",
        poolId: "p1",
        roundNumber: 1,
        teamAId: "a",
        teamBId: "b",
        status: "completed",
        scheduledStartTime: "2025-05-03T14:00:00.000Z",
        courtNumber: 1,
        scoreA: 11,
        scoreB: 5,
      },
    ],
    playoffMatches: [
      {
        id: "f1",
        divisionId: "d1",
        matchType: "playoff",
        roundNumber: 1,
        status: "pending",
        stage: "Final",
        bracketPosition: 1,
        teamAId: "a",
        teamBId: "b",
        isBye: false,
      },
    ],
    standingsDraws: {},
  };
  for (const list of repeat) t[list].push(structuredClone(t[list][0]));
  return t;
}

function backupFile(name, tournament) {
  const file = join(folder, name);
  writeFileSync(
    file,
    JSON.stringify(
      { format: "meloran", schemaVersion: 1, exportedAt: tournament.updatedAt, tournament },
      null,
      2,
    ),
  );
  return file;
}

describe("two windows of one origin with one tournament open", () => {
  it("keeps both windows' changes and shows each window the other's", async () => {
    session = await openPage(browser, { url: site.url });
    const { page: first, problems, openAnother } = session;
    await createTournament(first, { name: "Shared Cup" });
    await sidebar(first, "Divisions").click();
    await addDivision(first, "Women");
    await notice(first, "Division added.");

    const second = await openAnother(site.url);
    await second.getByRole("button", { name: /Shared Cup/ }).click();
    await sidebar(second, "Divisions").click();
    await second.getByLabel("New division name").waitFor();

    await addDivision(first, "From A");
    await first.waitForFunction((key) => (localStorage.getItem(key) ?? "").includes("From A"), KEY);
    // The second window had no change of its own: it shows the stored copy.
    await notice(
      second,
      "This tournament was changed in another window; its newest version is shown.",
    );
    await addDivision(second, "From B");
    await second.waitForFunction(
      (key) => (localStorage.getItem(key) ?? "").includes("From B"),
      KEY,
    );

    const [stored] = await storedRecords(first);
    assert.deepEqual(
      stored.divisions.map((d) => d.name),
      ["Women", "From A", "From B"],
    );
    await notice(
      first,
      "This tournament was changed in another window; its newest version is shown.",
    );
    await shown(first, ["Women", "From A", "From B"]);
    await shown(second, ["Women", "From A", "From B"]);
    assert.deepEqual(problems, []);
  });

  it("re-applies a change made before the window heard of the other's", async () => {
    session = await openPage(browser, { url: site.url });
    const { page: first, problems, openAnother } = session;
    await createTournament(first, { name: "Race Cup" });
    const second = await openAnother(site.url);
    await second.getByRole("button", { name: /Race Cup/ }).click();
    await sidebar(first, "Divisions").click();
    await sidebar(second, "Divisions").click();

    // Both change the tournament before either store event can arrive.
    await Promise.all([
      first.evaluate(() => {
        const field = document.querySelector('[aria-label="New division name"]');
        field.value = "From A";
        field.dispatchEvent(new Event("input", { bubbles: true }));
        field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
      }),
      second.evaluate(() => {
        const field = document.querySelector('[aria-label="New division name"]');
        field.value = "From B";
        field.dispatchEvent(new Event("input", { bubbles: true }));
        field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
      }),
    ]);
    await first.waitForFunction(
      (key) =>
        ["From A", "From B"].every((name) => (localStorage.getItem(key) ?? "").includes(name)),
      KEY,
    );
    const [stored] = await storedRecords(first);
    assert.deepEqual(stored.divisions.map((d) => d.name).sort(), ["From A", "From B"]);
    await shown(first, ["From A", "From B"]);
    await shown(second, ["From A", "From B"]);
    // Every write counted the list's version up, beside the list and in the
    // database both windows read alike; both windows' storage shows the newest.
    let versions = [];
    for (let look = 0; look < 40; look += 1) {
      versions = [await listVersions(first), await listVersions(second)];
      if (versions.every((v) => v.local === v.shared)) break;
      await first.waitForTimeout(50);
    }
    assert.ok(versions[0].shared >= 3, `versions ${JSON.stringify(versions)}`);
    assert.deepEqual(versions, [
      { local: versions[0].shared, shared: versions[0].shared },
      { local: versions[0].shared, shared: versions[0].shared },
    ]);
    assert.deepEqual(problems, []);
  });
});

describe("a reload in the middle of a burst of edits", () => {
  it("keeps every edit the screen showed", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;
    await createTournament(page, { name: "Burst Cup" });
    await sidebar(page, "Divisions").click();
    const names = Array.from({ length: 20 }, (_, i) => `Division ${i + 1}`);
    // The burst as fast as typing can go, one division per frame; once the
    // screen has drawn the last one, reload at once.
    const drawn = await page.evaluate(async (all) => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
      for (const name of all) {
        const field = document.querySelector('[aria-label="New division name"]');
        field.value = name;
        field.dispatchEvent(new Event("input", { bubbles: true }));
        field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
        await frame();
      }
      await frame();
      const text = document.querySelector("main").innerText;
      return all.filter((name) => text.includes(name)).length;
    }, names);
    assert.equal(drawn, names.length, "the screen showed every division");
    await page.reload();
    const [stored] = await storedRecords(page);
    assert.deepEqual(
      stored.divisions.map((d) => d.name),
      names,
    );
    assert.deepEqual(problems, []);
  });
});

describe("backups that repeat an identifier", () => {
  for (const [list, kind, id] of [
    ["divisions", "division", "d1"],
    ["teams", "team", "a"],
    ["pools", "pool", "p1"],
    ["matches", "pool match", "m1"],
    ["playoffMatches", "playoff match", "f1"],
  ]) {
    it(`are refused when their ${list} repeat one, and nothing is stored`, async () => {
      session = await openPage(browser, { url: site.url });
      const { page, problems } = session;
      await page.locator('#tournament-list[data-state="listed"]').waitFor();
      const before = await page.evaluate((key) => localStorage.getItem(key), KEY);
      await page
        .getByTestId("restore-file")
        .setInputFiles(backupFile(`${list}.tournament`, record({ repeat: [list] })));
      await notice(
        page,
        `This backup cannot be restored: more than one ${kind} has the id "${id}".`,
      );
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), KEY), before);
      assert.deepEqual(problems, []);
    });
  }

  it("already stored, still open and every screen renders them", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;
    const doubled = record({
      repeat: ["divisions", "teams", "pools", "matches", "playoffMatches", "poolMemberships"],
    });
    await page.evaluate(
      ([key, value]) => localStorage.setItem(key, value),
      [KEY, JSON.stringify({ format: "kovarra", schemaVersion: 1, tournaments: [doubled] })],
    );
    await page.reload();
    await page.getByRole("button", { name: /Doubled Open/ }).click();
    for (const label of [
      "Overview",
      "Divisions",
      "Teams",
      "Pools",
      "Schedule",
      "Score sheets",
      "Enter results",
      "Standings",
      "Playoffs",
    ]) {
      await sidebar(page, label).click();
      await page.getByRole("region", { name: label }).waitFor();
    }
    assert.deepEqual(problems, []);
  });
});

describe("backups too large for the browser's storage", () => {
  it("refuses a file larger than the storage could ever hold at once", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;
    await page.locator('#tournament-list[data-state="listed"]').waitFor();
    const file = join(folder, "huge.tournament");
    writeFileSync(file, `{"padding": "${"x".repeat(17 * 1024 * 1024)}"}`);
    await page.getByTestId("restore-file").setInputFiles(file);
    await notice(page, "This backup is too large for this browser's storage.");
    assert.deepEqual(await storedRecords(page), []);
    assert.deepEqual(problems, []);
  });

  it("reads a large file off the page and says when its record does not fit", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;
    await page.locator('#tournament-list[data-state="listed"]').waitFor();
    const big = record();
    big.id = "t-big";
    big.teams = Array.from({ length: 60000 }, (_, i) => ({
      id: `team-${i}`,
      divisionId: "d1",
      name: `Team ${i} with a rather long name to fill the store ${"·".repeat(40)}`,
    }));
    await page.getByTestId("restore-file").setInputFiles(backupFile("big.tournament", big));
    // The page stays answerable while the worker reads.
    await page.getByRole("button", { name: "Reading backup…" }).waitFor();
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    await notice(page, "This backup is too large for this browser's storage.");
    assert.deepEqual(await storedRecords(page), []);
    assert.deepEqual(problems, []);
  });
});
