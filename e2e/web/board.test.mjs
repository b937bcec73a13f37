// The court board in the web edition: a window of the same site opened from
// the desk, following the desk's results through the browser store's change
// notice, writing nothing to the store over an hour of its own clock, paging
// 24 courts twelve at a time, legible across a hall (names at 40 px or more
// on a 1080 px screen, never cut inside a word), and clean under axe-core.
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, describe, it } from "node:test";
import { axeViolations } from "./accessibility.mjs";
import {
  closePage,
  launchBrowser,
  openPage,
  screenshot,
  startSite,
  waitForWorker,
} from "./harness.mjs";
import { backupText, boardDay } from "./fixtures/board-day.mjs";
import { notice, sidebar } from "./steps.mjs";

const HALL = { width: 1920, height: 1080 };
const folder = mkdtempSync(join(tmpdir(), "kovarra-board-"));

let site;
let browser;
const sessions = [];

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
  for (const session of sessions.splice(0)) await closePage(session, t);
});

/** Restores a day of `courts` courts at the desk; the desk shows it. */
async function restoreDay(page, courts, now = Date.now()) {
  const record = boardDay({ courts, now, id: `day-${courts}`, name: `Board Open ${courts}` });
  const file = join(folder, `day-${courts}.tournament`);
  writeFileSync(file, backupText(record));
  await page.locator('#tournament-list[data-state="listed"]').waitFor();
  await page.getByTestId("restore-file").setInputFiles(file);
  await notice(page, "Tournament restored.");
  return record;
}

const boardHeading = (page, name) =>
  page.getByRole("heading", { level: 1, name: `Court board · ${name}` });

/** What the store holds, every key of it. */
const storeText = (page) => page.evaluate(() => JSON.stringify({ ...localStorage }));

/** The team names on show with their font sizes in pixels and whether any is cut. */
function names(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll(".court .team, .strip .line")].map((element) => {
      const style = getComputedStyle(element);
      const box = element.getBoundingClientRect();
      return {
        text: element.textContent.trim(),
        size: parseFloat(style.fontSize),
        inside: box.bottom <= innerHeight + 0.5 && box.right <= innerWidth + 0.5,
      };
    }),
  );
}

describe("the court board of the web edition", () => {
  it("opens from the desk and shows a result the desk saves, writing nothing itself", async () => {
    const session = await openPage(browser, { url: site.url, viewport: HALL });
    sessions.push(session);
    const { page: desk, context, problems } = session;
    const record = await restoreDay(desk, 8);
    await sidebar(desk, "Court desk").click();
    const [board] = await Promise.all([
      context.waitForEvent("page"),
      desk.getByRole("button", { name: "Open court board" }).click(),
    ]);
    await boardHeading(board, record.name).waitFor();
    assert.equal(await board.title(), `Court board · ${record.name}`);
    await board.getByRole("article", { name: "Court 1", exact: true }).waitFor();
    // Pressing again brings the same window forward: one board per tournament.
    await desk.getByRole("button", { name: "Open court board" }).click();
    assert.equal(context.pages().length, 2);

    const onCourt = record.matches.find((m) => m.id === "match-1-1");
    const [teamA, teamB] = [onCourt.teamAId, onCourt.teamBId].map(
      (id) => record.teams.find((t) => t.id === id).name,
    );
    const court1 = board.getByRole("article", { name: "Court 1", exact: true });
    assert.match(await court1.innerText(), /On court\s+\d+ min/);
    assert.equal(await board.locator("[aria-live]").count(), 1);
    assert.equal(await board.locator('[aria-live="polite"]').innerText(), "");

    await sidebar(desk, "Enter results").click();
    const card = desk.getByRole("article").filter({ hasText: teamA }).filter({ hasText: teamB });
    await card.getByRole("textbox", { name: `${teamA} score`, exact: true }).fill("15");
    await card.getByRole("textbox", { name: `${teamB} score`, exact: true }).fill("13");
    await card.getByRole("textbox", { name: `${teamB} score`, exact: true }).press("Tab");
    // The board hears of the store's change and shows the result on its strip.
    const strip = board.getByRole("region", { name: "Latest results" });
    await strip.getByText("15–13").waitFor();
    assert.match(await strip.innerText(), new RegExp(teamA.replace(/[/]/g, "\\/")));
    const announced = await board.locator('[aria-live="polite"]').innerText();
    assert.equal(announced, `Result: ${teamA} 15, ${teamB} 13. Open Doubles · Pool 1 · Round 1.`);
    // The court is free of it: the match on deck is next there.
    await court1.getByText("On court").waitFor({ state: "detached" });

    // The board is read only: however long it stays open, the store holds
    // exactly what the desk wrote.
    const stored = await storeText(desk);
    await board.reload();
    await boardHeading(board, record.name).waitFor();
    await board.waitForTimeout(300);
    assert.equal(await storeText(board), stored);

    // Escape closes the board; the page may be gone before the key press settles.
    const closed = board.waitForEvent("close");
    await board.keyboard.press("Escape").catch(() => undefined);
    await closed;
    assert.ok(!desk.isClosed(), "closing the board leaves the desk");
    assert.deepEqual(problems, []);
  });

  it("pages 24 courts every 12 seconds and writes nothing over an hour of its clock", async () => {
    const session = await openPage(browser, { url: site.url, viewport: HALL });
    sessions.push(session);
    const { page: desk, context, problems } = session;
    const now = Date.now();
    const record = await restoreDay(desk, 24, now);
    await desk.close();
    const stored = await (async () => {
      const probe = await context.newPage();
      const text = await probe.goto(site.url).then(() => storeText(probe));
      await probe.close();
      return text;
    })();

    await context.clock.install({ time: now });
    const board = await context.newPage();
    await board.goto(`${site.url}index.html?board=${record.id}`);
    await boardHeading(board, record.name).waitFor();
    const courts = board.getByRole("region", { name: /^Courts \d+–\d+ of 24$/ });
    const shownPage = async () => (await courts.getAttribute("aria-label")) ?? "";
    const first = await shownPage();
    assert.equal(await board.getByRole("article").count(), 12);
    await board.clock.runFor(12_000);
    await board.waitForFunction((was) => {
      const region = document.querySelector("section.courts");
      return region && region.getAttribute("aria-label") !== was;
    }, first);
    const second = await shownPage();
    assert.notEqual(second, first);
    assert.deepEqual(
      new Set([first, second]),
      new Set(["Courts 1–12 of 24", "Courts 13–24 of 24"]),
    );
    await board
      .getByRole("article", {
        name: second.startsWith("Courts 13") ? "Court 13" : "Court 1",
        exact: true,
      })
      .waitFor();

    const clockBefore = await board.locator("header .clock").innerText();
    await board.clock.runFor(60 * 60 * 1000);
    const clockAfter = await board.locator("header .clock").innerText();
    assert.notEqual(clockAfter, clockBefore, "the board's clock followed the hour");
    assert.equal(await storeText(board), stored, "the store is byte for byte as it was");
    assert.deepEqual(problems, []);
  });

  it("starts with the network off, served by the offline worker", async () => {
    const session = await openPage(browser, { url: site.url, viewport: HALL });
    sessions.push(session);
    const { page: desk, context, problems } = session;
    await waitForWorker(desk);
    const record = await restoreDay(desk, 4);
    await context.setOffline(true);
    const board = await context.newPage();
    await board.goto(`${site.url}index.html?board=${record.id}`);
    await boardHeading(board, record.name).waitFor();
    await board.getByRole("article", { name: "Court 4", exact: true }).waitFor();
    assert.deepEqual(problems, []);
  });

  for (const courts of [8, 16, 24]) {
    it(`is legible and clean under axe-core with ${courts} courts`, async () => {
      const session = await openPage(browser, { url: site.url, viewport: HALL });
      sessions.push(session);
      const { page: desk, context, problems } = session;
      const record = await restoreDay(desk, courts);
      const board = await context.newPage();
      await board.goto(`${site.url}index.html?board=${record.id}`);
      await boardHeading(board, record.name).waitFor();
      await board.getByRole("article", { name: "Court 1", exact: true }).waitFor();
      await board.evaluate(
        () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
      );
      await screenshot(board, `board ${courts} courts`);
      assert.equal(
        await board.getByRole("article").count(),
        Math.min(courts, courts > 16 ? 12 : 16),
      );
      const shown = await names(board);
      assert.ok(shown.length >= courts, "every court names its teams");
      for (const name of shown) {
        assert.ok(name.size >= 40, `${name.text} is ${name.size} px`);
        assert.ok(name.inside, `${name.text} runs off the screen`);
      }
      // Wrapping and shrinking fit the teams on court whole on every card
      // (only on-deck lines may end in an ellipsis), but where a single word
      // is wider than the card.
      const cards = await board.evaluate(() =>
        [...document.querySelectorAll(".court .body")].map((body) => ({
          step: Number(body.dataset.clip),
          longest: Math.max(
            0,
            ...[...body.querySelectorAll(".team:not(.lesser)")].flatMap((team) =>
              team.textContent.split(/\s+/).map((word) => word.length),
            ),
          ),
        })),
      );
      for (const card of cards.filter((c) => c.longest <= 12)) assert.ok(card.step <= 2);
      assert.deepEqual(await axeViolations(board), []);
      assert.deepEqual(problems, []);
    });
  }
});
