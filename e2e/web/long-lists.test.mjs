// Long lists on a mid-size event (12 divisions of 12 teams, 432 matches, made
// by bench/generate-large-tournament.mjs): the screens draw the first items
// and the rest as they scroll into view. What must hold: every item is
// reached by scrolling, screen readers hear each item's place in the whole
// list, keyboard order runs on past the drawn items, a focused score box
// survives scrolling, and "Find a team" reaches a team far down the list.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, afterEach, before, describe, it } from "node:test";
import { axeViolations } from "./accessibility.mjs";
import { closePage, launchBrowser, openPage, screenshot, startSite } from "./harness.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const WAIT_MS = 30000;

let site;
let browser;
let session;
let backup;
let record;

before(async () => {
  const folder = mkdtempSync(join(tmpdir(), "kovarra-long-lists-"));
  backup = join(folder, "mid-size.tournament");
  execFileSync(
    process.execPath,
    [
      join(root, "bench/generate-large-tournament.mjs"),
      backup,
      "--divisions",
      "12",
      "--pools",
      "2",
    ],
    { stdio: "ignore" },
  );
  record = JSON.parse(readFileSync(backup, "utf8")).tournament;
  site = await startSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.stop();
});

afterEach(async (test) => {
  await closePage(session, test);
  session = undefined;
});

const sidebar = (page, label) =>
  page
    .getByRole("navigation", { name: "Sections" })
    .getByRole("button", { name: label, exact: true });

/** Restores the mid-size event, which opens it; resolves with the page. */
async function openEvent(viewport) {
  session = await openPage(browser, { url: site.url, viewport, timezoneId: "America/Chicago" });
  session.context.setDefaultTimeout(WAIT_MS);
  const { page } = session;
  await page.locator('#tournament-list[data-state="listed"]').waitFor();
  await page.getByTestId("restore-file").setInputFiles(backup);
  // A restored backup opens at once.
  await page.locator(".overview h1", { hasText: record.name }).waitFor();
  return page;
}

/** The places (aria-posinset) of the drawn items, and the list's size. */
function places(page, selector) {
  return page.locator(selector).evaluateAll((items) => ({
    drawn: items.map((item) => Number(item.getAttribute("aria-posinset"))),
    sizes: [...new Set(items.map((item) => item.getAttribute("aria-setsize")))],
  }));
}

/** Scrolls the last drawn item into view until the item at `place` is drawn. */
async function scrollTo(page, selector, place) {
  const wanted = page.locator(`${selector}[aria-posinset="${place}"]`);
  for (let step = 0; step < 200 && (await wanted.count()) === 0; step += 1) {
    await page.locator(selector).last().scrollIntoViewIfNeeded();
    await page.waitForTimeout(50);
  }
  return wanted;
}

/** The schedule with its played matches too (the event is fully played). */
async function showAllMatches(page) {
  await sidebar(page, "Schedule").click();
  await page
    .getByRole("toolbar", { name: "Schedule tools" })
    .getByLabel("Display")
    .selectOption("all");
}

const RESULTS = "main article.result";
const SHEETS = "main article.sheet";
const SCHEDULE = 'ol[aria-label="Match schedule"] > li:not([aria-hidden])';
const TEAMS = "main li.team-row";

describe("long lists drawn as they scroll into view", () => {
  for (const [section, selector, what] of [
    ["Enter results", RESULTS, "result card"],
    ["Score sheets", SHEETS, "score sheet preview"],
  ]) {
    it(`draws the first ${what}s on ${section}, numbers each in the whole list and reaches the last by scrolling`, async () => {
      const page = await openEvent();
      await sidebar(page, section).click();
      await page.locator(selector).first().waitFor();
      const first = await places(page, selector);
      const total = Number(first.sizes[0]);
      assert.deepEqual(first.sizes.length, 1, "one list size on every card");
      assert.equal(total, record.matches.length, "every match is in the list");
      assert.ok(
        total > first.drawn.length,
        `${first.drawn.length} of ${total} cards drawn at first`,
      );
      assert.deepEqual(
        first.drawn,
        first.drawn.map((_, index) => index + 1),
        "cards drawn in order from the first",
      );
      const last = await scrollTo(page, selector, total);
      assert.equal(await last.count(), 1, "the last card is reached by scrolling");
      const all = await places(page, selector);
      assert.deepEqual(
        all.drawn,
        all.drawn.map((_, index) => index + 1),
        "no card skipped or repeated",
      );
      assert.equal(all.drawn.length, total);
      assert.deepEqual(session.problems, []);
    });
  }

  it("keeps keyboard order past the drawn cards and a focused score box across scrolling", async () => {
    const page = await openEvent();
    await sidebar(page, "Enter results").click();
    await page.locator(RESULTS).first().waitFor();
    const drawn = (await places(page, RESULTS)).drawn.length;
    // Tab from the last drawn card's last box lands in the next card.
    const lastBox = page.locator(`${RESULTS}[aria-posinset="${drawn}"] input.score`).last();
    await lastBox.focus();
    // Focusing it brought it into view; the cards after it are drawn ahead.
    await page.locator(`${RESULTS}[aria-posinset="${drawn + 1}"]`).waitFor({ state: "attached" });
    await page.keyboard.press("Tab");
    const next = await page.evaluate(
      () => document.activeElement?.closest("article.result")?.getAttribute("aria-posinset") ?? "",
    );
    assert.equal(next, String(drawn + 1), "Tab goes on to the card after the first drawn ones");

    // A box of the first card keeps focus while the list is scrolled far down and back.
    const box = page.locator(`${RESULTS}[aria-posinset="1"] input.score`).first();
    await box.focus();
    const label = await box.getAttribute("aria-label");
    const typed = `${await box.inputValue()}7`;
    const total = Number((await places(page, RESULTS)).sizes[0]);
    await scrollTo(page, RESULTS, total);
    await page.evaluate(() => window.scrollTo(0, 0));
    assert.equal(
      await page.evaluate(() => document.activeElement?.getAttribute("aria-label")),
      label,
    );
    await page.keyboard.type("7");
    assert.equal(await box.inputValue(), typed, "typing still reaches the focused box");
    assert.deepEqual(session.problems, []);
  });

  it("finds a team far down the list on Teams, Enter results and Schedule", async () => {
    const page = await openEvent();
    const team = record.teams.at(-1).name;
    const player = team.split(" / ")[1];
    const matchesOfTeam = record.matches.filter(
      (match) =>
        match.teamAId === record.teams.at(-1).id || match.teamBId === record.teams.at(-1).id,
    ).length;

    await sidebar(page, "Teams").click();
    await page.getByRole("searchbox", { name: "Find a team" }).fill(player);
    const row = page.locator(TEAMS, { hasText: team });
    await row.waitFor();
    await row.scrollIntoViewIfNeeded();
    assert.ok(await row.isVisible());
    assert.match(
      await page.getByRole("status").filter({ hasText: "shown" }).textContent(),
      /^\d+ of 144 shown$/,
    );

    for (const typed of [team.toUpperCase(), player]) {
      await sidebar(page, "Enter results").click();
      await page.getByRole("searchbox", { name: "Find a team" }).fill(typed);
      await page
        .getByRole("textbox", { name: `${team} score`, exact: true })
        .first()
        .waitFor();
      assert.equal(
        await page.locator(RESULTS).count(),
        await page.locator(RESULTS, { hasText: player }).count(),
      );
    }

    // The event is fully played, so the schedule opens on its empty panel;
    // Find still reaches the team's matches, played ones included.
    await sidebar(page, "Schedule").click();
    await page.getByRole("heading", { name: "No scheduled matches remaining" }).waitFor();
    for (const typed of [team, player]) {
      await page.getByRole("searchbox", { name: "Find a team" }).fill(typed);
      await page.locator(SCHEDULE, { hasText: team }).first().waitFor();
      assert.equal(
        await page.locator(SCHEDULE, { hasText: team }).count(),
        matchesOfTeam,
        `every match of the team found by "${typed}"`,
      );
      assert.equal(
        await page.getByRole("status").filter({ hasText: "shown" }).textContent(),
        `${await page.locator(SCHEDULE).count()} of ${record.matches.length} shown, completed matches included`,
      );
    }
    await page.getByRole("searchbox", { name: "Find a team" }).fill("");
    await page.getByRole("heading", { name: "No scheduled matches remaining" }).waitFor();

    await showAllMatches(page);
    await page.getByRole("searchbox", { name: "Find a team" }).fill(team);
    await page.locator(SCHEDULE, { hasText: team }).first().waitFor();
    assert.equal(
      await page.locator(SCHEDULE).count(),
      matchesOfTeam,
      "every match of the team, and only those",
    );
    assert.equal(
      await page.getByRole("status").filter({ hasText: "shown" }).textContent(),
      `${matchesOfTeam} of ${record.matches.length} shown`,
    );
    assert.deepEqual(session.problems, []);
  });

  it("leaves the windowed screens accessible at 1280 and 390 px wide", async () => {
    const page = await openEvent();
    for (const [section, ready] of [
      ["Teams", TEAMS],
      ["Pools", "main section.division"],
      ["Schedule", SCHEDULE],
      ["Enter results", RESULTS],
      ["Score sheets", SHEETS],
      ["Standings", "main section.block"],
    ]) {
      await page.setViewportSize({ width: 1280, height: 800 });
      if (section === "Schedule") await showAllMatches(page);
      else await sidebar(page, section).click();
      await page.locator(ready).first().waitFor();
      for (const size of [
        { width: 1280, height: 800 },
        { width: 390, height: 844 },
      ]) {
        await page.setViewportSize(size);
        await page.waitForFunction(
          (narrow) => matchMedia("(max-width: 650px)").matches === narrow,
          size.width <= 650,
        );
        await screenshot(page, `long-lists-${section}-${size.width}`);
        assert.deepEqual(await axeViolations(page), [], `${section} at ${size.width} px`);
      }
    }
    assert.deepEqual(session.problems, []);
  });
});
