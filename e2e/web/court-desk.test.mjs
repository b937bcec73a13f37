// A live morning on the Court desk in the web edition, end to end in
// Chromium, driven as an operator drives it, keyboard first: the three
// divisions' first match sent with N, started with G on its court card,
// its result entered by its match code (code, Enter, two scores, Enter), a
// court taken out of service with O, the day re-planned from now after the
// previewed question, and the Juniors final sent to a chosen court from
// Ready now. The stored record is checked after every step; axe-core checks
// the screen at 1280 and 390 pixels, where the courts stand one under the
// other. The page's clock is set to the morning and moved on by the test.
//
// The steps share one window and run in order; once one fails, the later ones
// are skipped, and the failed one reports what the window showed.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { axeViolations } from "./accessibility.mjs";
import { launchBrowser, openPage, reportPage, screenshot, startSite } from "./harness.mjs";
import { notice, sidebar, storedList } from "./steps.mjs";
import { stepKinds } from "../shared/step-kinds.mjs";
import { MINUTE, ZONE, firstStart, installClock, liveMorning } from "./fixtures/live-morning.mjs";

const WIDE = { width: 1280, height: 800 };
const NARROW = { width: 390, height: 844 };

let site;
let browser;
let session;
let page;
let event;
const questions = [];
const inaccessible = [];
// What the morning has done so far, for the later steps.
const day = {};

before(async () => {
  event = await liveMorning();
  site = await startSite();
  browser = await launchBrowser();
  session = await openPage(browser, { viewport: WIDE, timezoneId: ZONE });
  page = session.page;
  // Five minutes before the first planned start.
  await session.context.addInitScript(installClock, firstStart(event.tournament) - 5 * MINUTE);
  page.on("dialog", (dialog) => {
    questions.push(dialog.message());
    void dialog.accept();
  });
  await page.goto(site.url);
});

after(async () => {
  try {
    await session?.close();
    await browser?.close();
  } finally {
    await site?.stop();
  }
});

const { step } = stepKinds((t) => reportPage(session, t));

function courtCard(number) {
  return page.locator(`#court-card-${number}`);
}

/** The stored record once `check` holds for it (saves land after the screen). */
async function storedWhen(check, what) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const list = await storedList(page);
    const record = list?.tournaments?.find((t) => t.name === event.tournament.name);
    if (record && check(record)) return record;
    if (Date.now() > deadline) assert.fail(`the stored record should show ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

function matchOf(record, id) {
  return [...record.matches, ...record.playoffMatches].find((m) => m.id === id);
}

/** The accessible name of what holds the focus, and the court card it is in. */
function focused() {
  return page.evaluate(() => {
    const element = document.activeElement;
    return {
      name: element?.getAttribute("aria-label") || element?.textContent?.trim() || "",
      court: element?.closest("[data-court]")?.getAttribute("data-court") ?? "",
    };
  });
}

async function checkAccessibility(label) {
  for (const viewport of [WIDE, NARROW]) {
    await page.setViewportSize(viewport);
    await page.locator("#court-card-1").waitFor();
    for (const line of await axeViolations(page))
      inaccessible.push(`${label} at ${viewport.width}: ${line}`);
    await screenshot(page, `court-desk-${label}-${viewport.width}`);
  }
  await page.setViewportSize(WIDE);
}

describe("the Court desk on a live morning", () => {
  step("restores the event and opens the Court desk", async () => {
    await page.getByTestId("restore-file").setInputFiles({
      name: "harbor-live-morning.tournament",
      mimeType: "application/json",
      buffer: Buffer.from(event.text),
    });
    await notice(page, "Tournament restored.");
    await sidebar(page, "Court desk").click();
    await page.getByRole("heading", { name: "All Divisions" }).waitFor();
    assert.equal(await page.locator("[data-court]").count(), 3);
    const counts = await page.locator(".counts").textContent();
    assert.match(counts, /^\d+ to do · \d+ ready · 0 on deck · 0 on court · \d+ done$/);
    assert.match(await page.locator(".finish").textContent(), /Mixed 3\.5/);
    await checkAccessibility("morning");
  });

  step("N sends the first ready match to the first free court", async () => {
    const first = page.locator("[data-ready-match]").first();
    day.first = await first.getAttribute("data-ready-match");
    day.firstCode = (await first.locator(".code").textContent()).trim();
    await page.locator("#section-heading").focus();
    await page.keyboard.press("n");
    await courtCard(1).locator(".deck").getByText(day.firstCode).waitFor();
    const record = await storedWhen((r) => matchOf(r, day.first).liveCourtNumber === 1, "on deck");
    assert.ok(matchOf(record, day.first).calledAt);
    assert.equal(matchOf(record, day.first).onCourtAt, undefined);
    // The focus followed the match to its court, on its Start button.
    assert.deepEqual(await focused(), { name: "Start", court: "1" });
  });

  step("G starts it on court; the focus stays on the card", async () => {
    await page.keyboard.press("g");
    await courtCard(1).locator(".now").getByText(day.firstCode).waitFor();
    const record = await storedWhen((r) => matchOf(r, day.first).onCourtAt, "on court");
    assert.equal(matchOf(record, day.first).liveCourtNumber, 1);
    assert.equal((await focused()).court, "1");
    await page.evaluate(() => window.kovarraTestClock.advance(16 * 60000));
    // The running time turns amber past the division's 15 minutes.
    await courtCard(1).locator(".running.amber").waitFor();
    await checkAccessibility("on-court");
  });

  step("a result goes in by its code: code, Enter, two scores, Enter", async () => {
    const box = page.getByLabel("Match code").first();
    await box.click();
    await page.keyboard.type(day.firstCode.toLowerCase());
    await page.keyboard.press("Enter");
    const landed = await focused();
    assert.equal(landed.court, "1");
    assert.match(landed.name, / score$/);
    await page.keyboard.type("11");
    await page.keyboard.press("Tab");
    await page.keyboard.type("7");
    await page.keyboard.press("Enter");
    const record = await storedWhen(
      (r) => matchOf(r, day.first).status === "completed",
      "the result",
    );
    const done = matchOf(record, day.first);
    assert.deepEqual([done.scoreA, done.scoreB], [11, 7]);
    assert.ok(done.resultAt);
    await courtCard(1).locator(".previous").getByText("11 – 7").waitFor();
    assert.equal(await courtCard(1).locator(".now .empty").count(), 1);
    assert.equal((await focused()).court, "1");
  });

  step("a code no match has gets the core's sentence and changes nothing", async () => {
    const before = JSON.stringify(await storedList(page));
    await page.getByLabel("Match code").first().fill("ZZZZ");
    await page.getByLabel("Match code").first().press("Enter");
    await notice(page, "No match has the code ZZZZ.");
    assert.equal(JSON.stringify(await storedList(page)), before);
  });

  step("O takes court 3 out of service, and nothing can be sent there", async () => {
    await courtCard(3).focus();
    await page.keyboard.press("o");
    await courtCard(3).locator(".badge").getByText("Out of service").waitFor();
    const record = await storedWhen((r) => r.courtsOutOfService?.includes(3), "court 3 out");
    assert.deepEqual(record.courtsOutOfService, [3]);
    assert.equal((await focused()).court, "3");
    const choices = await page
      .locator("[data-ready-match] select")
      .first()
      .locator("option")
      .allTextContents();
    assert.deepEqual(choices, ["Court 1", "Court 2"]);
  });

  step(
    "re-planning from now asks once with its preview, then moves the waiting matches",
    async () => {
      await page.evaluate(() => window.kovarraTestClock.advance(40 * 60000));
      const asked = questions.length;
      const plan = (r) => r.matches.map((m) => `${m.id} ${m.courtNumber} ${m.scheduledStartTime}`);
      const before = plan(await storedWhen(() => true, "the record"));
      await page.getByRole("button", { name: "Re-plan from now" }).click();
      await notice(page, "Re-planned from now:");
      assert.equal(questions.length, asked + 1);
      assert.match(questions.at(-1), /^Re-planning moves \d+ match(es)?; .+\.$/);
      const record = await storedWhen((r) => plan(r).join() !== before.join(), "the new plan");
      // Nothing waiting is planned on the court out of service.
      const waiting = record.matches.filter((m) => m.status === "scheduled" && !m.calledAt);
      assert.ok(waiting.length > 0);
      assert.ok(waiting.every((m) => m.courtNumber !== 3));
    },
  );

  step("the Juniors final goes to a chosen court from Ready now", async () => {
    const final = event.tournament.playoffMatches[0];
    const row = page.locator(`[data-ready-match="${final.id}"]`);
    if ((await row.count()) === 0) await page.getByRole("button", { name: /^Show all/ }).click();
    await row.locator("select").selectOption("2");
    await row.getByRole("button", { name: /^Send / }).click();
    await courtCard(2).locator(".deck").getByText("Finals").waitFor();
    const record = await storedWhen(
      (r) => matchOf(r, final.id).liveCourtNumber === 2,
      "the final on deck",
    );
    assert.ok(matchOf(record, final.id).calledAt);
    await checkAccessibility("final-on-deck");
  });

  step("Enter results jumps to a match by its code, and its two scores save it", async () => {
    const row = page.locator("[data-ready-match]").first();
    const matchId = await row.getAttribute("data-ready-match");
    const code = (await row.locator(".code").textContent()).trim();
    await sidebar(page, "Enter results").click();
    const box = page.getByLabel("Match code");
    await box.fill(code);
    await box.press("Enter");
    await page.locator(`article[data-match-id="${matchId}"]`).waitFor();
    assert.match((await focused()).name, / score$/);
    await page.keyboard.type("11");
    await page.keyboard.press("Tab");
    await page.keyboard.type("4");
    await page.keyboard.press("Enter");
    const record = await storedWhen(
      (r) => matchOf(r, matchId).status === "completed",
      "the result",
    );
    assert.deepEqual([matchOf(record, matchId).scoreA, matchOf(record, matchId).scoreB], [11, 4]);
  });

  step("a team marked here on Teams puts the matches of absent teams apart", async () => {
    const team = event.tournament.teams.find((t) => t.name === "Lee / Ng");
    await sidebar(page, "Teams").click();
    await page.getByLabel("Lee / Ng is here").check();
    await storedWhen((r) => r.teams.find((t) => t.id === team.id).checkedInAt, "the check-in");
    await sidebar(page, "Court desk").click();
    await page.getByRole("heading", { name: /^Waiting for check-in/ }).waitFor();
    assert.match(await page.locator(".waiting").textContent(), /waiting for: /);
    // Undone from the Court desk's own check-in list.
    await page.getByText("Check-in", { exact: true }).click();
    await page.getByLabel("Lee / Ng is here").uncheck();
    await storedWhen((r) => !r.teams.find((t) => t.id === team.id).checkedInAt, "no check-in");
    await page
      .getByRole("heading", { name: /^Waiting for check-in/ })
      .waitFor({ state: "detached" });
    await checkAccessibility("check-in-open");
  });

  step("at 390 pixels the courts stand one under the other", async () => {
    await page.setViewportSize(NARROW);
    // The narrow layout follows the window's size a frame or two later.
    await page
      .waitForFunction(() => document.documentElement.scrollWidth <= innerWidth, null, {
        timeout: 5000,
      })
      .catch(() => undefined);
    const boxes = await page
      .locator("[data-court]")
      .evaluateAll((cards) => cards.map((card) => card.getBoundingClientRect().toJSON()));
    for (let i = 1; i < boxes.length; i += 1) {
      assert.ok(boxes[i].top >= boxes[i - 1].bottom, `court ${i + 1} stands under court ${i}`);
    }
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= 390, `the page is ${wide} pixels wide`);
    await page.setViewportSize(WIDE);
  });

  step("axe-core found nothing, and the page raised no error", async () => {
    assert.deepEqual(inaccessible, []);
    assert.deepEqual(session.problems, []);
  });
});
