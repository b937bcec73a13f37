// Setting up a tournament in the web edition, end to end in Chromium: the
// operator creates it, adds and renames divisions, adds teams, moves a team
// by dragging it (asked first once pools exist), deletes the tournament with
// two clicks (its backup downloaded first), restores it from that backup and
// finds it all again after a reload.
import assert from "node:assert/strict";
import { writeFileSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, describe, it } from "node:test";
import {
  captureDownload,
  closePage,
  launchBrowser,
  openPage,
  screenshot,
  startSite,
} from "./harness.mjs";
import { notice, sidebar, storedList } from "./steps.mjs";

const WIDE = { width: 1440, height: 960 };
const NARROW = { width: 390, height: 844 };

let site;
let browser;
let session;

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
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

/** Screenshots of the current screen at both widths, named after it. */
async function shoot(page, name) {
  await screenshot(page, `setup ${name} wide`);
  await page.setViewportSize(NARROW);
  await screenshot(page, `setup ${name} narrow`);
  await page.setViewportSize(WIDE);
}

describe("setting up a tournament in the web edition", () => {
  it("creates, edits, moves by dragging, deletes with a backup, restores and reloads", async () => {
    session = await openPage(browser, { url: site.url, viewport: WIDE });
    const { page, problems } = session;
    const questions = [];
    page.on("dialog", (dialog) => {
      questions.push(dialog.message());
      void dialog.accept();
    });

    // Home and the create dialog.
    await page.getByText("Time to get pickling!").waitFor();
    await shoot(page, "home empty");
    await page.getByRole("button", { name: "+ New tournament" }).click();
    const dialog = page.getByRole("dialog", { name: "Set up a tournament" });
    await dialog.getByLabel("Tournament name").fill("  Saturday Classic  ");
    await dialog.getByLabel("Date").fill("2025-05-03");
    await dialog.getByLabel("Courts").fill("4");
    await dialog.getByLabel("Location").fill("Community Courts");
    await shoot(page, "create dialog");
    await dialog.getByRole("button", { name: "Create tournament" }).click();
    await notice(page, "Tournament created.");
    await page.getByRole("main").getByRole("heading", { name: "Saturday Classic" }).waitFor();
    await shoot(page, "overview new");

    // Divisions: one by Enter, one by the button, then a rename.
    await sidebar(page, "Divisions").click();
    const newDivision = page.getByLabel("New division name");
    await newDivision.fill("Open");
    await newDivision.press("Enter");
    await notice(page, "Division added.");
    await newDivision.fill("Senior");
    await page.getByRole("button", { name: "+ Add division" }).click();
    const senior = page.getByRole("group", { name: "Senior" });
    await senior.getByRole("button", { name: "Rename" }).click();
    await senior.getByLabel("Division name").fill("  Seniors 50+ ");
    await senior.getByLabel("Division name").press("Enter");
    const seniors = page.getByRole("group", { name: "Seniors 50+" });
    await seniors.waitFor();
    // One pool for the seniors, so their pools can be generated with two teams.
    await seniors.click();
    await seniors.getByLabel("Number of pools").fill("1");
    await seniors.getByLabel("Number of pools").press("Enter");
    await shoot(page, "divisions");

    // Teams, added one division at a time.
    await seniors.getByRole("button", { name: "Open division →" }).click();
    const newTeam = page.getByLabel("New team name");
    for (const name of ["Gulls", "Herons"]) {
      await newTeam.fill(name);
      await newTeam.press("Enter");
    }
    await page.getByLabel("Division", { exact: true }).selectOption({ label: "Open" });
    for (const name of ["Aces", "Birdies", "Cobras"]) {
      await newTeam.fill(name);
      await page.getByRole("button", { name: "+ Add team" }).click();
    }
    await page.getByText("Cobras", { exact: true }).waitFor();
    await shoot(page, "teams one division");

    // Dragging between divisions without pools asks nothing.
    await page.getByLabel("Division", { exact: true }).selectOption({ label: "All" });
    const openGroup = page.getByRole("region", { name: "Open" });
    const seniorGroup = page.getByRole("region", { name: "Seniors 50+" });
    await openGroup.locator("li", { hasText: "Cobras" }).dragTo(seniorGroup);
    await notice(page, "Cobras moved to Seniors 50+.");
    assert.deepEqual(questions, []);
    await shoot(page, "teams all divisions");

    // With the seniors' pools generated, moving a team asks first and clears them.
    await sidebar(page, "Pools").click();
    await page.getByLabel("Division", { exact: true }).selectOption({ label: "Seniors 50+" });
    await page
      .getByRole("button", { name: /Generate pools/ })
      .first()
      .click();
    await page
      .getByText(/Pool A/)
      .first()
      .waitFor();
    await sidebar(page, "Teams").click();
    await openGroup.locator("li", { hasText: "Birdies" }).dragTo(seniorGroup);
    await notice(page, "Birdies moved to Seniors 50+.");
    assert.deepEqual(questions, [
      "Move Birdies to Seniors 50+? This will clear pools, matches, schedules, results, and playoffs for both divisions so they can be rebuilt.",
    ]);
    await page.waitForFunction(async () => {
      const list = JSON.parse(localStorage.getItem("kovarra:tournaments") ?? "{}");
      return list.tournaments?.[0]?.pools?.length === 0;
    });

    const list = await storedList(page);
    const saved = list.tournaments[0];
    assert.equal(saved.name, "Saturday Classic");
    assert.equal(saved.location, "Community Courts");
    assert.deepEqual(
      saved.divisions.map((d) => d.name),
      ["Open", "Seniors 50+"],
    );
    const divisionOf = (team) =>
      saved.divisions.find((d) => d.id === saved.teams.find((t) => t.name === team).divisionId)
        .name;
    assert.deepEqual(["Aces", "Birdies", "Cobras", "Gulls", "Herons"].map(divisionOf), [
      "Open",
      "Seniors 50+",
      "Seniors 50+",
      "Seniors 50+",
      "Seniors 50+",
    ]);

    // Two clicks delete; the first only arms, the second downloads the backup first.
    await sidebar(page, "Overview").click();
    await page.getByRole("button", { name: "Delete tournament" }).click();
    await page.getByRole("button", { name: "Confirm deletion" }).waitFor();
    await page.getByRole("button", { name: "Export", exact: true }).first().waitFor();
    assert.equal((await storedList(page)).tournaments.length, 1);
    await shoot(page, "overview armed");
    const backup = await captureDownload(page, () =>
      page.getByRole("button", { name: "Confirm deletion" }).click(),
    );
    assert.equal(backup.fileName, "saturday-classic.tournament");
    const envelope = JSON.parse(backup.text);
    assert.equal(envelope.format, "meloran");
    assert.equal(envelope.schemaVersion, 1);
    assert.deepEqual(envelope.tournament, saved);
    await page.getByText("Time to get pickling!").waitFor();
    assert.deepEqual((await storedList(page)).tournaments, []);
    // Focus lands on the tournament list.
    await page.waitForFunction(() => document.activeElement?.id === "tournaments-heading");

    // Restoring the backup brings it back, and a reload keeps it.
    const folder = mkdtempSync(join(tmpdir(), "kovarra-backup-"));
    const file = join(folder, backup.fileName);
    writeFileSync(file, backup.text);
    await page.getByTestId("restore-file").setInputFiles(file);
    await notice(page, "Tournament restored.");
    await page.getByRole("main").getByRole("heading", { name: "Saturday Classic" }).waitFor();
    // The restored tournament's heading takes the focus, not the page body.
    await page.waitForFunction(() => {
      const focused = document.activeElement;
      return Boolean(focused?.closest("main")) && /^H[12]$/.test(focused.tagName);
    });
    assert.deepEqual((await storedList(page)).tournaments[0], saved);

    await page.reload();
    await page.getByRole("button", { name: /Saturday Classic/ }).click();
    await sidebar(page, "Teams").click();
    await page.getByRole("region", { name: "Seniors 50+" }).getByText("Herons").waitFor();
    assert.equal(await page.getByRole("region", { name: "Open" }).locator("li").count(), 1);

    // A file that is not a backup says so and leaves the store alone.
    await page.getByRole("button", { name: "‹ All tournaments" }).click();
    const junk = join(folder, "notes.txt");
    writeFileSync(junk, "not a backup");
    await page.getByTestId("restore-file").setInputFiles(junk);
    await notice(page, "That file is not valid JSON.");
    assert.equal((await storedList(page)).tournaments.length, 1);
    await shoot(page, "home listed");

    assert.deepEqual(problems, []);
  });
});
