#!/usr/bin/env node
// The court board of the web edition on the large tournament, in Debian's
// Chromium: the record made live (on each of its 24 courts the last planned
// match put on court, the results before it given their instants), a desk
// window and a board window of one site, and:
//   1. from a result saved at the desk (the end of the store's write in the
//      desk's window) to the board's frame painted with it, both read on the
//      machine's one clock (performance.timeOrigin + the entry's time);
//   2. the script of the board's repaint after that change (reading the
//      board view and updating the page, the fitting of changed cards
//      included), from the board's own measure;
//   3. an idle board's share of one core over 30 s (Chromium's task
//      duration, all threads of the page's main loop);
//   4. the board's JavaScript heap after garbage collection, before and
//      after one and two hours of its own clock (pages turning, clocks
//      read again).
// Usage: node bench/web/board.bench.mjs [tournament.json] [--runs N]
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, openPage, startSite } from "../../e2e/web/harness.mjs";
import { loadCore } from "../../e2e/shared/wasm-core.mjs";
import { liveRecord } from "../live-halfway.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const STORAGE_KEY = "kovarra:tournaments";
const HALL = { width: 1920, height: 1080 };
const MINUTE = 60000;

function options(argv) {
  const chosen = { input: join(here, "..", "fixtures", "large-tournament.json"), runs: 5 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else chosen.input = argv[i];
  }
  return chosen;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(1)} ms`;

const chosen = options(process.argv.slice(2));
const core = await loadCore();
const parsed = core.parseTournamentExport(readFileSync(chosen.input, "utf8"));
if (!parsed.ok) throw new Error(parsed.error);
const { record, onCourt } = liveRecord(JSON.parse(parsed.value), Date.now());
const stored = core.writeStoredTournaments(`[${JSON.stringify(record)}]`);
if (!stored.ok) throw new Error(stored.error);

const site = await startSite();
const browser = await launchBrowser();
const results = { latency: [], repaint: [] };
try {
  for (let run = 0; run < chosen.runs; run += 1) {
    const session = await openPage(browser, { viewport: HALL, timezoneId: "America/Chicago" });
    const { context, page: desk } = session;
    context.setDefaultTimeout(60000);
    await context.addInitScript(
      ({ key, text }) => {
        if (localStorage.getItem(key) === null) localStorage.setItem(key, text);
        const setItem = Storage.prototype.setItem;
        window.kovarraWrites = [];
        Storage.prototype.setItem = function (k, v) {
          const result = setItem.call(this, k, v);
          window.kovarraWrites.push(performance.timeOrigin + performance.now());
          return result;
        };
      },
      { key: STORAGE_KEY, text: stored.value },
    );
    desk.on("dialog", (dialog) => void dialog.accept());
    await desk.goto(site.url);
    await desk.locator(".tournament-card", { hasText: record.name }).click();
    await desk.locator(".overview h1").waitFor();
    const board = await context.newPage();
    await board.goto(`${site.url}index.html?board=${record.id}`);
    await board.locator("main.board article").first().waitFor();

    const match = onCourt[run % onCourt.length];
    await desk
      .getByRole("navigation", { name: "Sections" })
      .getByRole("button", { name: "Enter results" })
      .click();
    await desk
      .getByRole("toolbar", { name: "Division tools" })
      .getByLabel("Division")
      .selectOption(match.divisionId);
    const team = record.teams.find((t) => t.id === match.teamAId).name;
    await desk.getByLabel("Find a team").fill(team);
    const card = desk.locator(`article.result:has([id$="${match.id}"])`);
    await card.waitFor();
    const boxes = card.locator("input.score");
    await boxes.nth(0).fill("15");
    await board.waitForTimeout(500);
    const writesBefore = await desk.evaluate(() => window.kovarraWrites.length);
    const paintedBefore = await board.evaluate(
      () => performance.getEntriesByName("kovarra:board-painted").at(-1)?.startTime ?? -1,
    );
    await boxes.nth(1).fill(String(17 + run));
    await board.waitForFunction(
      (was) =>
        (performance.getEntriesByName("kovarra:board-painted").at(-1)?.startTime ?? -1) > was &&
        document.querySelector("section.strip")?.textContent.includes("15–"),
      paintedBefore,
    );
    const written = await desk.evaluate((n) => window.kovarraWrites[n], writesBefore);
    const { painted, repaint } = await board.evaluate(() => ({
      painted:
        performance.timeOrigin +
        performance.getEntriesByName("kovarra:board-painted").at(-1).startTime,
      repaint: performance.getEntriesByName("kovarra:board-repaint").at(-1).duration,
    }));
    results.latency.push(painted - written);
    results.repaint.push(repaint);

    if (run === 0) {
      // An idle board: 30 s of its own timers (a page every 12 s, clocks each minute).
      await desk.close();
      const cdp = await context.newCDPSession(board);
      await cdp.send("Performance.enable");
      const task = async () =>
        (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration")
          .value;
      const t0 = await task();
      const w0 = Date.now();
      await board.waitForTimeout(30000);
      results.idle = ((await task()) - t0) / ((Date.now() - w0) / 1000);
      await cdp.detach();
    }
    await session.close();
  }

  // The heap over an hour of the board's clock, in a window of its own.
  {
    const session = await openPage(browser, { viewport: HALL });
    const { context } = session;
    await context.addInitScript(
      ({ key, text }) => {
        if (localStorage.getItem(key) === null) localStorage.setItem(key, text);
      },
      { key: STORAGE_KEY, text: stored.value },
    );
    await context.clock.install({ time: Date.now() });
    const board = await context.newPage();
    await board.goto(`${site.url}index.html?board=${record.id}`);
    await board.locator("main.board article").first().waitFor();
    const cdp = await context.newCDPSession(board);
    const heap = async () => {
      await cdp.send("HeapProfiler.collectGarbage");
      return (await cdp.send("Runtime.getHeapUsage")).usedSize;
    };
    await board.clock.runFor(5 * MINUTE);
    const before = await heap();
    await board.clock.runFor(60 * MINUTE);
    const after = await heap();
    await board.clock.runFor(60 * MINUTE);
    const later = await heap();
    results.heap = { before, after, later };
    await session.close();
  }
} finally {
  await browser.close();
  await site.stop();
}

console.log(
  `court board, web edition: ${record.matches.length} matches, ${record.courtCount} courts`,
);
console.log(
  `  result saved at the desk → board painted: median ${ms(median(results.latency))}, ` +
    `largest ${ms(Math.max(...results.latency))} (target 250 ms)`,
);
console.log(
  `  board repaint script: median ${ms(median(results.repaint))}, ` +
    `largest ${ms(Math.max(...results.repaint))} (target 16 ms)`,
);
console.log(`  idle board: ${(results.idle * 100).toFixed(2)} % of a core (target 1 %)`);
console.log(
  `  heap after GC: ${(results.heap.before / 1e6).toFixed(2)} MB, after an hour of its clock ` +
    `${(results.heap.after / 1e6).toFixed(2)} MB, after two ${(results.heap.later / 1e6).toFixed(2)} MB`,
);
