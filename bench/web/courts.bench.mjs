#!/usr/bin/env node
// The Court desk on the large tournament halfway through its day, in
// Debian's Chromium: the built site served as scripts/serve serves it, the
// record put into the browser store before the page loads, the page's clock
// set to the middle of the day, and the real screen driven as an operator
// drives it. The record is the large event (bench/fixtures, 24 courts, 3,456
// matches) with its first half of matches (in planned order) decided and the
// next 24 on court, one on each court. Each run opens a fresh window and
// times, with performance.now() inside the page, from the event until the
// frame showing its outcome is painted:
//   1. opening the Court desk from the overview (24 court cards, Ready now);
//   2. N: the first ready match sent to the first free court;
//   3. "Take back" of that match;
//   4. a court out of service, and back in service;
//   5. a result entered on a court card (Enter in its second box);
//   6. "Re-plan from now", less the time its question stayed open.
// Then, with the screen left open, the script time the page spends per
// second (Chromium's own counter, over a minute: its 24 running clocks and
// the view read again once a minute), in the last run.
//
// With --screenshots DIR, the first run also photographs the opened screen
// at 1280 and at 390 pixels wide into DIR.
//
// Usage: node bench/web/courts.bench.mjs [tournament.json] [--runs N] [--screenshots DIR]
// Build the site first (npm run build); the fixture is made by
// bench/generate-large-tournament.mjs.

import { readFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, openPage, startSite } from "../../e2e/web/harness.mjs";
import { installClock } from "../../e2e/web/fixtures/live-morning.mjs";
import { installInstruments } from "./instruments.mjs";
import { halfway } from "../live-halfway.mjs";
import { loadCore, value } from "../../e2e/shared/wasm-core.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const STORAGE_KEY = "kovarra:tournaments";
const WAIT_MS = 60000;
const IDLE_SECONDS = 60;

function options(argv) {
  const chosen = { input: join(here, "..", "fixtures", "large-tournament.json"), runs: 5 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else if (argv[i] === "--screenshots") chosen.screenshots = resolve(argv[++i] ?? "");
    else chosen.input = argv[i];
  }
  if (!(chosen.runs >= 1)) throw new Error("--runs takes a count");
  return chosen;
}

async function prepare(input) {
  const core = await loadCore();
  const recordText = value(core.parseTournamentExport(readFileSync(input, "utf8")));
  const { record, now } = halfway(JSON.parse(recordText));
  return {
    text: value(core.writeStoredTournaments(`[${JSON.stringify(record)}]`)),
    name: record.name,
    courts: record.courtCount,
    matches: record.matches.length,
    now,
  };
}

// ---- Driving the page

const sidebar = (page, label) =>
  page.getByRole("navigation", { name: "Sections" }).getByRole("button", { name: label });

const settle = (page, since = 0) =>
  page.evaluate((from) => window.kovarraBench.settle(from), since);

async function measure(page, eventType, until, act) {
  await page.evaluate(
    ([type, wanted]) => window.kovarraBench.arm(type, wanted),
    [eventType, until],
  );
  await act();
  const times = await page.evaluate((wait) => window.kovarraBench.result(wait), WAIT_MS);
  times.longTask = await settle(page, times.start);
  return times;
}

const counts = (page) => page.locator(".counts").textContent();
const changedCounts = async (page) => ({ selector: ".counts", differsFrom: await counts(page) });

async function openDesk(browser, site, store) {
  const session = await openPage(browser, { timezoneId: "America/Chicago" });
  session.context.setDefaultTimeout(WAIT_MS);
  await session.context.addInitScript(installInstruments, { key: STORAGE_KEY, text: store.text });
  await session.context.addInitScript(installClock, store.now);
  session.page.on("dialog", (dialog) => void dialog.accept());
  await session.page.goto(site.url);
  await session.page.locator(".tournament-card", { hasText: store.name }).click();
  await session.page.locator(".overview h1").waitFor();
  await settle(session.page);
  return session;
}

async function photograph(page, folder) {
  mkdirSync(folder, { recursive: true });
  for (const width of [1280, 390]) {
    await page.setViewportSize({ width, height: width > 400 ? 800 : 844 });
    await settle(page);
    await page.screenshot({ path: join(folder, `court-desk-large-${width}.png`), fullPage: true });
    await page.screenshot({ path: join(folder, `court-desk-large-${width}-window.png`) });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

async function run(browser, site, store, { idle, screenshots }) {
  const session = await openDesk(browser, site, store);
  const { page, problems } = session;
  const t = {};
  try {
    t.open = await measure(page, "click", { selector: "[data-court]", count: store.courts }, () =>
      sidebar(page, "Court desk").click(),
    );
    if ((await page.locator("[data-court] .running").count()) !== store.courts)
      throw new Error("every court should have a match on court");
    if (screenshots) await photograph(page, screenshots);

    await page.locator("#section-heading").focus();
    await settle(page);
    t.send = await measure(page, "keydown", await changedCounts(page), () =>
      page.keyboard.press("n"),
    );
    const sent = page.locator("[data-court] .deck .start").first();
    const court = await sent.evaluate((el) => el.closest("[data-court]").dataset.court);
    await settle(page);
    t.takeBack = await measure(page, "click", await changedCounts(page), () =>
      page.locator(`#court-card-${court} .deck`).getByRole("button", { name: "Take back" }).click(),
    );

    const last = page.locator(`#court-card-${store.courts}`);
    await settle(page);
    t.outOfService = await measure(
      page,
      "click",
      { selector: `#court-card-${store.courts} .badge` },
      () => last.locator(".service").click(),
    );
    await settle(page);
    t.backInService = await measure(
      page,
      "click",
      { selector: `#court-card-${store.courts} .service`, differsFrom: "Back in service" },
      () => last.locator(".service").click(),
    );

    const first = page.locator("#court-card-1");
    await first.locator("input[data-side='A']").fill("11");
    await first.locator("input[data-side='B']").fill("7");
    await settle(page);
    t.result = await measure(page, "keydown", await changedCounts(page), () =>
      first.locator("input[data-side='B']").press("Enter"),
    );

    await settle(page);
    t.replan = await measure(
      page,
      "click",
      {
        selector: "[data-testid=notice]",
        differsFrom: await page
          .locator("[data-testid=notice]")
          .first()
          .textContent()
          .catch(() => ""),
      },
      () => page.getByRole("button", { name: "Re-plan from now" }).click(),
    );

    // Left open: what the running clocks (and the view read again) cost.
    if (!idle) return t;
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Performance.enable");
    const script = async () =>
      (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "ScriptDuration")
        .value;
    await settle(page);
    const before = await script();
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    t.idleScript = (((await script()) - before) * 1000) / IDLE_SECONDS;

    if (problems.length > 0) throw new Error(`page errors: ${problems.join("; ")}`);
    return t;
  } finally {
    await session.close();
  }
}

// ---- Report

const MEASURES = [
  ["1. Court desk opened → 24 cards painted", (t) => t.open.total, 200],
  ["2. N: next ready sent → painted", (t) => t.send.total, 50],
  ["3. Take back → painted", (t) => t.takeBack.total, 50],
  ["4. Court out of service → painted", (t) => t.outOfService.total, 50],
  ["   back in service → painted", (t) => t.backInService.total, 50],
  ["5. Result entered on a court card → painted", (t) => t.result.total, 50],
  [
    "6. Re-plan from now → painted (less the question)",
    (t) => t.replan.total - t.replan.question,
    50,
  ],
  [
    "   longest task of any action (0: none over 50 ms)",
    (t) => Math.max(t.send.longTask, t.takeBack.longTask, t.result.longTask, t.replan.longTask),
    undefined,
  ],
  ["7. Screen left open: script ms per second", (t) => t.idleScript, 1],
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const chosen = options(process.argv.slice(2));
const store = await prepare(chosen.input);
console.log(
  `Court desk on ${store.matches} matches, ${store.courts} courts; ${chosen.runs} runs; ` +
    `${cpus().length} cores, load ${loadavg()
      .map((l) => l.toFixed(1))
      .join(" ")}`,
);
const site = await startSite();
const browser = await launchBrowser();
const runs = [];
try {
  for (let i = 0; i < chosen.runs; i += 1)
    runs.push(
      await run(browser, site, store, {
        idle: i === chosen.runs - 1,
        screenshots: i === 0 ? chosen.screenshots : undefined,
      }),
    );
} finally {
  await browser.close();
  await site.stop();
}
let failed = false;
for (const [label, time, target] of MEASURES) {
  const values = runs.filter((t) => time(t) !== undefined && !Number.isNaN(time(t))).map(time);
  const mid = median(values);
  const ok = target === undefined || mid < target;
  if (!ok) failed = true;
  console.log(
    `${label.padEnd(52)} median ${mid.toFixed(1).padStart(7)}  max ${Math.max(...values)
      .toFixed(1)
      .padStart(7)}` + (target === undefined ? "" : `  target < ${target}  ${ok ? "ok" : "OVER"}`),
  );
}
if (failed) console.log("Some medians are over their targets (OVER above).");
