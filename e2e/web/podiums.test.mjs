// The day's end in the web edition: the "Final results" section with each
// division's first, second and third place, "Print results", and "Print
// brackets" on the playoffs screen, on a small event (two divisions of six
// teams, every pool match played by bench/generate-large-tournament.mjs)
// and on the large benchmark event (48 divisions). The two PDFs are checked
// with qpdf, pdffonts and pdftotext (every team name and score there, every
// word inside its page), rendered with pdftoppm into the artefacts folder,
// and both screens run through axe-core at 1280 and 390 pixels wide.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, describe, it } from "node:test";
import { axeViolations } from "./accessibility.mjs";
import {
  ARTIFACTS,
  captureDownload,
  closePage,
  launchBrowser,
  openPage,
  screenshot,
  startSite,
} from "./harness.mjs";

const NARROW = { width: 390, height: 844 };
const WAIT_MS = 60000;

let site;
let browser;
let session;
const events = {};

function generate(name, args) {
  const folder = mkdtempSync(join(tmpdir(), "kovarra-podiums-"));
  const path = join(folder, `${name}.tournament`);
  execFileSync(process.execPath, ["bench/generate-large-tournament.mjs", path, ...args], {
    stdio: "ignore",
  });
  return { path, record: JSON.parse(readFileSync(path, "utf8")).tournament };
}

before(async () => {
  mkdirSync(ARTIFACTS, { recursive: true });
  events.small = generate("small", ["--divisions", "2", "--pools", "1"]);
  events.large = generate("large", []);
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

/** Restores an event, which opens it; resolves with the page. */
async function openEvent({ path, record }) {
  session = await openPage(browser, { url: site.url, timezoneId: "America/Chicago" });
  session.context.setDefaultTimeout(WAIT_MS);
  const { page } = session;
  await page.locator('#tournament-list[data-state="listed"]').waitFor();
  await page.getByTestId("restore-file").setInputFiles(path);
  await page.locator(".overview h1", { hasText: record.name }).waitFor();
  return page;
}

const sidebar = (page, label) =>
  page
    .getByRole("navigation", { name: "Sections" })
    .getByRole("button", { name: label, exact: true });

const region = (page, name) => page.getByRole("main").getByRole("region", { name, exact: true });

async function noViolations(page, where) {
  assert.deepEqual(await axeViolations(page), [], where);
}

/** Builds every bracket from the playoffs screen. */
async function generateBrackets(page, count) {
  await sidebar(page, "Playoffs").click();
  await page.getByRole("button", { name: "Generate all brackets", exact: true }).click();
  await page
    .getByRole("status")
    .filter({ hasText: `Playoff brackets created (${count} divisions).` })
    .waitFor();
}

/** Plays a division's bracket through its score boxes: side A wins 11 to 6. */
async function playBracket(page, divisionName) {
  const block = region(page, divisionName);
  const saves = block.getByRole("button", { name: "Save result", exact: true });
  for (let left = await saves.count(); left > 0; left = await saves.count()) {
    const card = block
      .getByRole("article")
      .filter({ has: page.getByRole("button", { name: "Save result", exact: true }) });
    const first = card.first();
    const boxes = first.getByRole("textbox");
    await boxes.nth(0).pressSequentially("11");
    await boxes.nth(1).pressSequentially("6");
    const done = await block.locator("article.completed").count();
    await first.getByRole("button", { name: "Save result", exact: true }).click();
    await assertEventually(async () =>
      assert.ok((await block.locator("article.completed").count()) > done),
    );
  }
}

async function assertEventually(check) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    try {
      return await check();
    } catch (failure) {
      if (Date.now() > deadline) throw failure;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
}

/** Every word of a PDF with its box, and the page boxes (pdftotext -bbox). */
function placedWords(path) {
  const xml = execFileSync("pdftotext", ["-bbox", path, "-"]).toString();
  const pages = [...xml.matchAll(/<page width="([\d.]+)" height="([\d.]+)">/g)].map((m) => ({
    width: Number(m[1]),
    height: Number(m[2]),
  }));
  const words = [];
  let page = -1;
  for (const line of xml.split("\n")) {
    if (line.includes("<page ")) page += 1;
    const m = line.match(
      /<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)<\/word>/,
    );
    if (m) words.push({ page, x0: +m[1], y0: +m[2], x1: +m[3], y1: +m[4], text: m[5] });
  }
  return { pages, words };
}

/** Checks a downloaded PDF with the tools and renders its first page; resolves with its text. */
async function checkedPdf(file, name, { width, height, pages }) {
  const path = await file.download.path();
  execFileSync("qpdf", ["--check", path]);
  const fonts = execFileSync("pdffonts", [path]).toString().trim().split("\n").slice(2);
  assert.equal(fonts.filter((line) => / yes /.test(line)).length, 5, "five faces embedded");
  const placed = placedWords(path);
  assert.equal(placed.pages.length, pages);
  for (const box of placed.pages) assert.deepEqual(box, { width, height });
  const off = placed.words.filter((w) => {
    const box = placed.pages[w.page];
    return w.x0 < 0 || w.y0 < 0 || w.x1 > box.width || w.y1 > box.height;
  });
  assert.deepEqual(off, [], "every word inside its page");
  execFileSync("pdftoppm", ["-png", "-r", "70", "-f", "1", "-l", "1", path, join(ARTIFACTS, name)]);
  return execFileSync("pdftotext", ["-raw", path, "-"]).toString().replace(/\s+/g, " ");
}

/** The day's counts as they read: "36 matches played", … */
async function dayCounts(page) {
  await page.locator(".count").first().waitFor();
  return page
    .locator(".count")
    .evaluateAll((items) =>
      items.map(
        (item) => `${item.querySelector("dd").textContent} ${item.querySelector("dt").textContent}`,
      ),
    );
}

/** A division's places on the final results screen: [label, team] three times. */
async function podium(page, divisionName) {
  return region(page, divisionName)
    .getByRole("listitem")
    .evaluateAll((items) =>
      items.map((item) => [
        item.querySelector(".label").textContent.trim(),
        item.querySelector(".team").textContent.trim(),
      ]),
    );
}

describe("final results and printed brackets", { timeout: 600000 }, () => {
  it("shows the podiums as the brackets decide them and prints both documents", async () => {
    const { record } = events.small;
    const page = await openEvent(events.small);
    const [first, second] = [...record.divisions]
      .sort((a, b) => a.startTime.localeCompare(b.startTime))
      .map((d) => d.name);

    await sidebar(page, "Final results").click();
    await page.getByRole("heading", { name: "All Divisions", level: 2 }).waitFor();
    assert.deepEqual(await dayCounts(page), ["36 matches played", "12 teams", "2 divisions"]);
    for (const name of [first, second]) {
      assert.deepEqual(await podium(page, name), [
        ["First", "to be decided"],
        ["Second", "to be decided"],
        ["Third", "to be decided"],
      ]);
    }
    await noViolations(page, "final results before playoffs");

    await generateBrackets(page, 2);
    await playBracket(page, first);
    await screenshot(page, "podiums-playoffs-played");
    const brackets = await captureDownload(page, () =>
      page.getByRole("button", { name: "▤ Print brackets" }).click(),
    );
    assert.match(brackets.fileName, /-brackets\.pdf$/);
    await page.getByRole("status").filter({ hasText: "Brackets PDF downloaded." }).waitFor();
    const bracketText = await checkedPdf(brackets, "podiums-brackets", {
      width: 792,
      height: 612,
      pages: 2,
    });
    for (const team of record.teams) assert.ok(bracketText.includes(team.name), team.name);
    // Six matches played at 11–6 in the first division.
    assert.equal(bracketText.match(/\b11\b/g)?.length, 6);

    await sidebar(page, "Final results").click();
    const places = await podium(page, first);
    assert.deepEqual(
      places.map(([label]) => label),
      ["First", "Second", "Third"],
    );
    for (const [, team] of places) {
      assert.ok(
        record.teams.some((t) => t.name === team),
        `${team} is a team`,
      );
    }
    assert.deepEqual(await podium(page, second), [
      ["First", "to be decided"],
      ["Second", "to be decided"],
      ["Third", "to be decided"],
    ]);
    await noViolations(page, "final results at 1280");
    await screenshot(page, "podiums-small-1280");
    const results = await captureDownload(page, () =>
      page.getByRole("button", { name: "▤ Print results" }).click(),
    );
    assert.match(results.fileName, /-results\.pdf$/);
    const resultsText = await checkedPdf(results, "podiums-results", {
      width: 612,
      height: 792,
      pages: 1,
    });
    for (const [, team] of places) assert.ok(resultsText.includes(team), team);
    assert.ok(resultsText.includes("FINAL RESULTS"));

    await page.setViewportSize(NARROW);
    await page.getByRole("button", { name: "Go to Playoffs" }).waitFor();
    await noViolations(page, "final results at 390");
    await screenshot(page, "podiums-small-390");
    await page.getByRole("button", { name: "Go to Playoffs" }).click();
    await page.getByRole("button", { name: "▤ Print brackets" }).waitFor();
    await noViolations(page, "playoffs at 390");
    assert.deepEqual(session.problems, []);
  });

  it("stays usable on the large event and prints its 48 brackets", async () => {
    const page = await openEvent(events.large);
    await generateBrackets(page, 48);
    await noViolations(page, "playoffs of 48 divisions");
    const brackets = await captureDownload(
      page,
      () => page.getByRole("button", { name: "▤ Print brackets" }).click(),
      { timeout: WAIT_MS },
    );
    const text = await checkedPdf(brackets, "podiums-large-brackets", {
      width: 792,
      height: 612,
      pages: 48,
    });
    // Every division's page, each with its eight seeds.
    for (const d of events.large.record.divisions) {
      assert.ok(text.includes(d.name.replace(" — ", " - ")), d.name);
    }
    assert.equal(text.match(/Pool [A-D] #\d/g)?.length, 48 * 8);

    await sidebar(page, "Final results").click();
    assert.deepEqual(await dayCounts(page), ["3456 matches played", "1152 teams", "48 divisions"]);
    assert.equal(await page.locator("section.podium").count(), 48);
    await noViolations(page, "final results of 48 divisions");
    await screenshot(page, "podiums-large-1280");
    await page.setViewportSize(NARROW);
    await noViolations(page, "final results of 48 divisions at 390");
    await screenshot(page, "podiums-large-390");
    assert.deepEqual(session.problems, []);
  });
});
