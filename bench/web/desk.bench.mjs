#!/usr/bin/env node
// The web edition's desk on the large tournament, in Debian's Chromium: the
// built site served as scripts/serve serves it, the record put into the
// browser store before the page loads, and the real screens driven as an
// operator drives them. Each run opens a fresh window (its own store) and
// times, with performance.now() inside the page:
//   1. opening the record from the home list until the overview is painted;
//   2. one division setting ("Game minutes") until the record is written to
//      the store, and the longest task that change causes;
//   3. one typed score on the results screen of one division: the script
//      work of the keystroke and its painted frame, then the standings of
//      every division, reached from the sidebar, painted with the new score;
//   4. re-generating the whole schedule, from the click until the rows are
//      painted, less the time the confirmation question stayed open;
//   5. the standings of every division, reached from the overview, painted;
//   6. with every division shown: Teams, then Enter results, opened from the
//      sidebar until painted, and one typed score there (its script work and
//      the longest task it causes).
// Long lists are drawn as they scroll into view: "painted" is the first
// screenful of them.
// Prints the median and the largest of the runs against each target; the
// tasks over 50 ms are those a 'longtask' observer reports. With --trace DIR,
// one more run is traced: DIR gets a Chromium trace of each measure (open it
// in DevTools' Performance panel) and the main thread's time is split into
// script, style, layout, paint and garbage collection.
//
// Usage: node bench/web/desk.bench.mjs [tournament.json] [--runs N] [--trace DIR]
// Build the site first (npm run build); the fixture is made by
// bench/generate-large-tournament.mjs.

import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, openPage, startSite } from "../../e2e/web/harness.mjs";
import { installInstruments } from "./instruments.mjs";
import { PHASES, TRACE_CATEGORIES, tracePhases } from "./trace-phases.mjs";
import { loadCore, value } from "../../e2e/shared/wasm-core.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const generated = join(here, "..", "..", "desk", "src", "core", "generated");
const STORAGE_KEY = "kovarra:tournaments";
// A whole run of the large record stays well inside this.
const WAIT_MS = 60000;

function options(argv) {
  const chosen = { input: join(here, "..", "fixtures", "large-tournament.json"), runs: 5 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else if (argv[i] === "--trace") chosen.trace = resolve(argv[++i] ?? "");
    else chosen.input = argv[i];
  }
  if (!(chosen.runs >= 1)) throw new Error("--runs takes a count");
  return chosen;
}

// The browser store's text holding the backup file's record alone, written
// by the core as the desk writes it, and what the runs check against.
async function storeText(input) {
  const core = await loadCore();
  const recordText = value(core.parseTournamentExport(readFileSync(input, "utf8")));
  const record = JSON.parse(recordText);
  return {
    text: value(core.writeStoredTournaments(`[${recordText}]`)),
    name: record.name,
    divisions: record.divisions.length,
    matches: record.matches.length,
  };
}

// ---- Driving the page

const sidebar = (page, label) =>
  page.getByRole("navigation", { name: "Sections" }).getByRole("button", { name: label });

const divisionChooser = (page) =>
  page.getByRole("toolbar", { name: "Division tools" }).getByLabel("Division");

const standingsBlock = (divisionId) =>
  `main section[aria-labelledby="standings-division-${divisionId}"]`;

const ALL_STANDINGS = 'main section[aria-labelledby^="standings-division-"]';
const SCHEDULE_ROWS = 'ol[aria-label="Match schedule"] > li:not([aria-hidden])';
const TEAM_ROWS = "main li.team-row";
const RESULT_CARDS = "main article.result";

function settle(page, since = 0) {
  return page.evaluate((from) => window.kovarraBench.settle(from), since);
}

// Where a traced run keeps its traces; none when null.
let traceDir = null;

/**
 * Arms the page's clock for the next `eventType` event, runs `act` (which
 * causes it), waits for `until` and then for the page to settle. Resolves
 * with the page's times plus `longTask`, the longest task over 50 ms from the
 * event until the page was quiet again (0 when none). In a traced run, adds
 * `phases`: the main thread's time from the event until the page was quiet.
 */
async function measure(page, name, eventType, until, act) {
  await page.evaluate(
    ([type, wanted]) => window.kovarraBench.arm(type, wanted),
    [eventType, until],
  );
  const browser = page.context().browser();
  if (traceDir) await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  await act();
  const times = await page.evaluate((wait) => window.kovarraBench.result(wait), WAIT_MS);
  times.longTask = await settle(page, times.start);
  if (traceDir) {
    const quiet = await page.evaluate(() => performance.now());
    const trace = (await browser.stopTracing()).toString("utf8");
    writeFileSync(join(traceDir, `${name}.json`), trace);
    times.phases = tracePhases(trace, eventType, quiet - times.start);
  }
  return times;
}

function storedRecord(page) {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key)).tournaments[0], STORAGE_KEY);
}

function check(condition, what) {
  if (!condition) throw new Error(`check failed: ${what}`);
}

/** Opens a fresh window on the home list of a store holding the record. */
async function openDesk(browser, site, store) {
  // The record's times are Central (the fixture's zone), as bench/engine.bench.mjs reads them.
  const session = await openPage(browser, { timezoneId: "America/Chicago" });
  session.context.setDefaultTimeout(WAIT_MS);
  await session.context.addInitScript(installInstruments, { key: STORAGE_KEY, text: store.text });
  session.page.on("dialog", (dialog) => void dialog.accept());
  await session.page.goto(site.url);
  await session.page.locator(".tournament-card", { hasText: store.name }).waitFor();
  await settle(session.page);
  return session;
}

const openRecord = (page, store, name) =>
  measure(page, name, "click", { selector: ".overview h1" }, () =>
    page.locator(".tournament-card", { hasText: store.name }).click(),
  );

/** The standings of one division before any change: what run() checks against. */
async function standingsBefore(browser, site, store) {
  const session = await openDesk(browser, site, store);
  try {
    const { page } = session;
    await page.locator(".tournament-card", { hasText: store.name }).click();
    await sidebar(page, "Standings").click();
    const divisionId = await divisionChooser(page).locator("option").nth(1).getAttribute("value");
    const block = page.locator(standingsBlock(divisionId));
    await block.waitFor();
    return { divisionId, text: await block.textContent() };
  } finally {
    await session.close();
  }
}

/** One run of every measure, in a fresh window; resolves with its times. */
async function run(browser, site, store, before) {
  const session = await openDesk(browser, site, store);
  const { page, problems } = session;
  const times = {};
  try {
    // 1. The home list to the overview.
    times.open = await openRecord(page, store, "open");
    check((await page.locator(".overview h1").textContent()) === store.name, "overview's name");

    // 2. One division setting to the store.
    await sidebar(page, "Divisions").click();
    const card = page.locator('[data-division-id][aria-current="true"]');
    const gameMinutes = card.getByLabel("Game minutes");
    const divisionId = await card.getAttribute("data-division-id");
    const minutes = Number(await gameMinutes.inputValue()) + 1;
    await settle(page);
    await gameMinutes.fill(String(minutes));
    times.setting = await measure(page, "setting", "change", { written: STORAGE_KEY }, () =>
      gameMinutes.press("Tab"),
    );
    const saved = (await storedRecord(page)).divisions.find((d) => d.id === divisionId);
    check(saved.gameMinutes === minutes, `stored game minutes ${saved.gameMinutes} = ${minutes}`);
    check(times.setting.save !== null, "the save marked where its work starts");
    times.bareSetItem = await page.evaluate(
      (key) => window.kovarraBench.bareSetItem(key),
      STORAGE_KEY,
    );

    // 3. One typed score on one division's results, then the standings.
    await sidebar(page, "Enter results").click();
    await divisionChooser(page).selectOption(before.divisionId);
    const result = page.locator("article.result").first();
    await result.waitFor();
    await settle(page);
    const boxes = result.locator("input.score");
    const scores = [await boxes.nth(0).inputValue(), await boxes.nth(1).inputValue()];
    const side = Number(scores[1]) <= Number(scores[0]) ? 1 : 0;
    const typed = ["1", "2", "3"].find((s) => !scores.includes(s));
    const matchId = (await result.locator("header > span").first().getAttribute("id")).slice(6);
    times.score = await measure(page, "score", "input", { selector: "article.result" }, () =>
      boxes.nth(side).fill(typed),
    );
    const match = (await storedRecord(page)).matches.find((m) => m.id === matchId);
    check(String(side ? match.scoreB : match.scoreA) === typed, "stored score");
    times.scoreStandings = await measure(
      page,
      "score-standings",
      "click",
      { selector: standingsBlock(before.divisionId), differsFrom: before.text },
      () => sidebar(page, "Standings").click(),
    );

    // 5. The standings of every division, from the overview.
    await sidebar(page, "Overview").click();
    await page.locator(".overview h1").waitFor();
    await settle(page);
    times.standings = await measure(
      page,
      "standings",
      "click",
      { selector: ALL_STANDINGS, count: Math.min(store.divisions, 2) },
      () => sidebar(page, "Standings").click(),
    );

    // 6. Every division shown: Teams, Enter results, one typed score.
    await divisionChooser(page).selectOption({ label: "All" });
    await sidebar(page, "Overview").click();
    await page.locator(".overview h1").waitFor();
    await settle(page);
    times.teams = await measure(page, "teams", "click", { selector: TEAM_ROWS }, () =>
      sidebar(page, "Teams").click(),
    );
    await sidebar(page, "Overview").click();
    await page.locator(".overview h1").waitFor();
    await settle(page);
    times.results = await measure(page, "results", "click", { selector: RESULT_CARDS }, () =>
      sidebar(page, "Enter results").click(),
    );
    const allBoxes = page.locator(RESULT_CARDS).first().locator("input.score");
    const shownScores = [await allBoxes.nth(0).inputValue(), await allBoxes.nth(1).inputValue()];
    const allTyped = ["4", "5", "6"].find((s) => !shownScores.includes(s));
    await settle(page);
    times.allScore = await measure(page, "all-score", "input", { selector: RESULT_CARDS }, () =>
      allBoxes.nth(0).fill(allTyped),
    );

    // 4. The whole schedule, re-generated (it discards the results: last).
    await sidebar(page, "Schedule").click();
    const regenerate = page.getByRole("button", { name: "Re-generate schedule" });
    await regenerate.waitFor();
    await settle(page);
    times.schedule = await measure(page, "schedule", "click", { selector: SCHEDULE_ROWS }, () =>
      regenerate.click(),
    );
    times.schedule.rows = await page.locator(SCHEDULE_ROWS).count();
    check(times.schedule.question > 0, "the confirmation question was asked");

    check(problems.length === 0, `no page errors: ${problems.join("; ")}`);
    return times;
  } finally {
    await session.close();
  }
}

// ---- Report

// Each row: what it times (`time` of one run), the run's measure that the
// long-task and traced columns come from (`of`), and its target, which the
// median must stay under (`atMost`: may reach).
// The main thread's own time for a saved change's save: the queued save's
// work, which starts after the changed screen was painted: taking the
// record's copy, and writing it once the store holds the lock (the waits for
// the lock and the list's version between them are not the main thread's).
// Beside it, the change event's own script (the command and the screen's
// update) with it.
const saveWork = (t) => t.setting.save;
const savedChangeWork = (t) => t.setting.script + t.setting.save;

// A mid-size event (up to 1,000 matches) saves a change under 16 ms.
const measures = (store) => [
  {
    label: "1. Open record: home list → overview painted",
    of: "open",
    time: (t) => t.open.total,
    target: 300,
  },
  {
    label: '2. "Game minutes" change → record in store',
    of: "setting",
    time: (t) => t.setting.total,
    target: store.matches <= 1000 ? 16 : 50,
  },
  {
    label: "   longest task caused by that change",
    time: (t) => t.setting.longTask,
    target: 50,
    atMost: true,
    longTask: true,
  },
  {
    label: "   main thread: its save's work",
    time: saveWork,
  },
  {
    label: "     taking the record's copy",
    time: (t) => t.setting.saveTake,
  },
  {
    label: "     writing the list, lock held",
    time: (t) => t.setting.saveWrite,
  },
  {
    label: "   main thread: change's script + its save's work",
    time: savedChangeWork,
  },
  {
    label: "   its save from first mark to write, waits included",
    time: (t) => t.setting.saveWall,
  },
  {
    label: "   bare setItem of the same list text, made by the page",
    time: (t) => t.bareSetItem.fresh,
  },
  {
    label: "   bare setItem of the storage's own string of it",
    time: (t) => t.bareSetItem.own,
  },
  {
    label: "   its save's main thread ÷ bare setItem (×)",
    time: (t) => saveWork(t) / t.bareSetItem.fresh,
    // A target for the large event, whose list text takes a setItem long
    // enough to compare with; a mid-size one is held to its 16 ms instead.
    target: store.matches <= 1000 ? undefined : 1.3,
    atMost: true,
  },
  {
    label: "   change's script + its save ÷ bare setItem (×)",
    time: (t) => savedChangeWork(t) / t.bareSetItem.fresh,
  },
  {
    label: "3. Typed score: script work of the keystroke",
    of: "score",
    time: (t) => t.score.script,
    target: 16,
    atMost: true,
  },
  {
    label: "   typed score: its frame painted",
    time: (t) => t.score.total,
  },
  {
    label: "   then Standings → new standings painted",
    of: "scoreStandings",
    time: (t) => t.scoreStandings.total,
  },
  {
    label: "6. All divisions: Teams opened → painted",
    of: "teams",
    time: (t) => t.teams.total,
    target: 200,
  },
  {
    label: "   Enter results opened → painted",
    of: "results",
    time: (t) => t.results.total,
    target: 200,
  },
  {
    label: "   typed score: script work of the keystroke",
    of: "allScore",
    time: (t) => t.allScore.script,
    target: 16,
    atMost: true,
  },
  {
    label: "   typed score: longest task it causes",
    time: (t) => t.allScore.longTask,
    target: 50,
    atMost: true,
    longTask: true,
  },
  {
    label: "4. Re-generate schedule → rows painted",
    of: "schedule",
    time: (t) => t.schedule.total - t.schedule.question,
    target: 150,
  },
  {
    label: "5. Standings of all divisions painted",
    of: "standings",
    time: (t) => t.standings.total,
    target: 200,
  },
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const ms = (v) => (v === null || v === undefined ? "—" : v.toFixed(1));
// A long task is one over 50 ms; 0 stands for none.
const longTask = (v) => (v > 0 ? v.toFixed(0) : "<50");

function table(head, rows) {
  const widths = head.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) =>
    cells.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join("  ");
  console.log(line(head));
  for (const row of rows) console.log(line(row));
}

function print(runs, list) {
  console.log("\npass: the median meets the target; long task: the longest over 50 ms, any run\n");
  table(
    ["measure", "median ms", "max ms", "target", "result", "long task"],
    list.map((m) => {
      const values = runs.map(m.time);
      const mid = median(values);
      const shown = m.longTask ? longTask : ms;
      const pass = m.atMost ? mid <= m.target : mid < m.target;
      return [
        m.label,
        shown(mid),
        shown(Math.max(...values)),
        m.target === undefined ? "—" : `${m.atMost ? "≤" : "<"} ${m.target}`,
        m.target === undefined ? "" : pass ? "pass" : "FAIL",
        m.of ? longTask(Math.max(...runs.map((t) => t[m.of].longTask))) : "",
      ];
    }),
  );
  const rows = [...new Set(runs.map((t) => t.schedule.rows))].join(", ");
  const asked = median(runs.map((t) => t.schedule.question));
  console.log(
    `\nschedule rows painted: ${rows}; the question stayed open ${ms(asked)} ms (left out)`,
  );
}

function printPhases(traced, dir, list) {
  console.log(`\nTraced run (traces in ${dir}): main thread ms from the event until quiet\n`);
  table(
    ["measure", ...PHASES],
    list
      .filter((m) => m.of)
      .map((m) => {
        const phases = traced[m.of].phases;
        return [m.label, ...PHASES.map((p) => (phases ? phases[p].toFixed(0) : "—"))];
      }),
  );
}

const chosen = options(process.argv.slice(2));
if (!existsSync(chosen.input)) {
  console.log(
    `No tournament at ${chosen.input}; make it with bench/generate-large-tournament.mjs.`,
  );
  process.exit(1);
}
const store = await storeText(chosen.input);
const site = await startSite();
let browser;
try {
  browser = await launchBrowser();
  const load = () => loadavg()[0].toFixed(1);
  console.log(
    `Chromium ${browser.version()}, ${cpus().length} processors, load ${load()}; ` +
      `${store.name}: ${store.divisions} divisions, ${store.matches} matches, ` +
      `${(store.text.length / 1e6).toFixed(2)} MB stored`,
  );
  const before = await standingsBefore(browser, site, store);
  const runs = [];
  for (let i = 0; i < chosen.runs; i += 1) {
    runs.push(await run(browser, site, store, before));
    console.log(`run ${i + 1}/${chosen.runs} done (load ${load()})`);
  }
  print(runs, measures(store));
  if (chosen.trace) {
    mkdirSync(chosen.trace, { recursive: true });
    traceDir = chosen.trace;
    printPhases(await run(browser, site, store, before), traceDir, measures(store));
  }
} finally {
  await browser?.close();
  await site.stop();
}
