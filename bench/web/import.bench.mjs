#!/usr/bin/env node
// The registration import in Debian's Chromium, from file choice to review
// on screen: a 5,000-row CSV and a 5,000-row XLSX chosen in the import
// dialog of the built web edition, timed in the page from the file input's
// change event until the frame that shows the review's summary with every
// row has been painted (bench/web/instruments.mjs).
//
// The first choice of a session is timed in pages of their own (fresh
// contexts, the import module not yet compiled), each kind first, --first N
// times: once chosen the moment the dialog opens, and once after a second
// (a director takes at least that long to pick a file), the time the dialog
// has to get the module ready. Then later choices, alternating, in one page.
// Then the delimited reader of the import worker's WebAssembly module beside
// papaparse on the same text, each answering arrays of fields.
//
// Usage: node bench/web/import.bench.mjs [--runs N] [--first N]
// Needs the built site (npm run build) and the WebAssembly modules.

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import * as XLSX from "@e965/xlsx";
import { launchBrowser, openPage, startSite } from "../../e2e/web/harness.mjs";
import { installInstruments } from "./instruments.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..", "..");
const ROWS = 5000;
const WAIT_MS = 60_000;
const TARGETS = { csv: 150, xlsx: 600 };
/** How long a director takes at least between opening the dialog and choosing. */
const PICKING_MS = 1000;

function options(argv) {
  const chosen = { runs: 7, first: 3 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else if (argv[i] === "--first") chosen.first = Number(argv[++i]);
  }
  return chosen;
}

/** The 5,000-row registration list bench/import_bench.cc reads, as rows. */
function registrationRows() {
  const divisions = ["Mixed 3.5", "Men's 4.0", "Women 3.0", "Mixed 3,5", "Open"];
  const rows = [
    [
      "Division",
      "Player 1 First Name",
      "Player 1 Last Name",
      "Player 2 First Name",
      "Player 2 Last Name",
      "Email",
      "Phone",
    ],
  ];
  for (let i = 0; i < ROWS; i++) {
    rows.push([
      divisions[i % 5],
      `Ann${i}`,
      `Lee${i}`,
      `Bo${i}`,
      `Ng, ${i}`,
      `ann${i}@example.org`,
      `555-${i}`,
    ]);
  }
  return rows;
}

const csvField = (f) => (/[",\n]/.test(f) ? `"${f.replaceAll('"', '""')}"` : f);

function writeFixtures() {
  const dir = mkdtempSync(join(tmpdir(), "kovarra-import-bench-"));
  const rows = registrationRows();
  const csv = rows.map((r) => r.map(csvField).join(",")).join("\n") + "\n";
  const csvPath = join(dir, "registrations.csv");
  writeFileSync(csvPath, csv);
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "Registrations");
  const xlsxPath = join(dir, "registrations.xlsx");
  writeFileSync(xlsxPath, XLSX.write(book, { type: "buffer", bookType: "xlsx" }));
  return { dir, csv, csvPath, xlsxPath };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function createTournament(page) {
  await page.getByRole("button", { name: "+ New tournament" }).click();
  const create = page.getByRole("dialog", { name: "Set up a tournament" });
  await create.getByLabel("Tournament name").fill("Import Bench");
  await create.getByLabel("Date").fill("2025-05-03");
  await create.getByRole("button", { name: "Create tournament" }).click();
  await page
    .getByRole("navigation", { name: "Sections" })
    .getByRole("button", { name: "Divisions" })
    .click();
}

/**
 * One choice of `file` in a freshly opened dialog, `pickingMs` after it
 * opened; resolves with the page's times.
 */
async function chooseTimed(page, file, pickingMs = 0) {
  await page.getByRole("button", { name: "↥ Import roster" }).first().click();
  const dialog = page.getByRole("dialog", { name: "Import Teams/Divisions" });
  if (pickingMs > 0) await page.waitForTimeout(pickingMs);
  await page.evaluate(
    ([rows]) =>
      window.kovarraBench.arm("change", { selector: '[role="dialog"] details.card', rows }),
    [ROWS],
  );
  await dialog.getByLabel("Choose file").setInputFiles(file);
  const times = await page.evaluate((wait) => window.kovarraBench.result(wait), WAIT_MS);
  const count = await dialog.locator("details.card summary .count").first().innerText();
  if (count !== String(ROWS)) throw new Error(`the review shows ${count} rows, not ${ROWS}`);
  await dialog.getByRole("button", { name: "Cancel" }).click();
  await dialog.waitFor({ state: "detached" });
  return times;
}

/**
 * Our reader (the import worker's WebAssembly module) and papaparse on the
 * same text, in a page of the site's origin; each run answers arrays of fields.
 */
async function readersInPage(page, text, runs) {
  const generated = join(root, "desk/src/core/generated");
  const served = {
    "page.html": [join(here, "import-readers.html"), "text/html"],
    "papaparse.js": [join(root, "node_modules/papaparse/papaparse.min.js"), "text/javascript"],
    "kovarra-import.mjs": [join(generated, "kovarra-import.mjs"), "text/javascript"],
    "delimited-records.mjs": [join(here, "..", "delimited-records.mjs"), "text/javascript"],
    "kovarra-import.wasm": [join(generated, "kovarra-import.wasm"), "application/wasm"],
  };
  await page.route("**/bench-import/*", (route) => {
    const [file, contentType] = served[new URL(route.request().url()).pathname.split("/").pop()];
    return route.fulfill({ body: readFileSync(file), contentType });
  });
  await page.goto(`${site.url}bench-import/page.html`);
  return page.evaluate(
    async ([input, count]) => {
      const { default: create } = await import("/bench-import/kovarra-import.mjs");
      const { readDelimitedRecords } = await import("/bench-import/delimited-records.mjs");
      const m = await create({ locateFile: () => "/bench-import/kovarra-import.wasm" });
      const Papa = window.Papa;
      const time = (work) => {
        for (let i = 0; i < 3; i++) work();
        const times = [];
        for (let i = 0; i < count; i++) {
          const start = performance.now();
          work();
          times.push(performance.now() - start);
        }
        return times.sort((a, b) => a - b)[Math.floor(count / 2)];
      };
      const ours = readDelimitedRecords(m, input, ",");
      const theirs = Papa.parse(input, { delimiter: ",", skipEmptyLines: true }).data;
      if (ours.length !== theirs.length || ours[1].join() !== theirs[1].join())
        throw new Error("the readers disagree");
      return {
        ours: time(() => readDelimitedRecords(m, input, ",")),
        papaparse: time(() => Papa.parse(input, { delimiter: ",", skipEmptyLines: true })),
      };
    },
    [text, runs],
  );
}

const chosen = options(process.argv.slice(2));
const fixtures = writeFixtures();
const site = await startSite();
let browser;
try {
  browser = await launchBrowser();
  const load = () => loadavg()[0].toFixed(1);
  console.log(
    `Chromium ${browser.version()}, ${cpus().length} processors, load ${load()}; ` +
      `${ROWS} rows, CSV ${(fixtures.csv.length / 1024).toFixed(0)} KB`,
  );
  const newSession = async () => {
    const opened = await openPage(browser, { url: "about:blank" });
    opened.context.setDefaultTimeout(WAIT_MS);
    await opened.context.addInitScript(installInstruments, { key: "kovarra-bench", text: "" });
    await opened.page.goto(site.url);
    await createTournament(opened.page);
    return opened;
  };
  const paths = { csv: fixtures.csvPath, xlsx: fixtures.xlsxPath };
  const firsts = {};
  for (const kind of ["csv", "xlsx"]) {
    for (const picking of [0, PICKING_MS]) {
      const times = [];
      for (let i = 0; i < chosen.first; i++) {
        const fresh = await newSession();
        times.push((await chooseTimed(fresh.page, paths[kind], picking)).total);
        await fresh.close();
      }
      firsts[`${kind} ${picking}`] = times;
    }
  }
  console.log(`first choices timed (load ${load()})`);
  const session = await newSession();
  const { page } = session;
  const results = { csv: [], xlsx: [] };
  for (let i = 0; i < chosen.runs; i++) {
    results.csv.push((await chooseTimed(page, fixtures.csvPath)).total);
    results.xlsx.push((await chooseTimed(page, fixtures.xlsxPath)).total);
    console.log(`run ${i + 1}/${chosen.runs} done (load ${load()})`);
  }
  const figure = (ms) => ms.toFixed(1).padStart(7);
  const verdict = (ms, kind) => (ms < TARGETS[kind] ? "pass" : "FAIL");
  console.log(
    `\nfile choice to review on screen, ms; first choices in fresh pages, ${chosen.first} each ` +
      `(median, max), later ones in one page (the page's first choice left out)\n`,
  );
  for (const kind of ["csv", "xlsx"]) {
    const at = (picking) => {
      const times = firsts[`${kind} ${picking}`];
      const worst = Math.max(...times);
      return `${figure(median(times))} ${figure(worst)} ${verdict(worst, kind)}`;
    };
    const later = results[kind].slice(1);
    const mid = median(later.length ? later : results[kind]);
    console.log(
      `${kind.padEnd(5)} first, chosen at once ${at(0)}   after ${PICKING_MS} ms ${at(PICKING_MS)}` +
        `   later: median ${figure(mid)}  max ${figure(Math.max(...later))} ` +
        `${verdict(mid, kind)}   target < ${TARGETS[kind]}`,
    );
  }
  // A context of its own: the desk's offline worker would answer this page's requests.
  const readersContext = await browser.newContext();
  const readers = await readersInPage(await readersContext.newPage(), fixtures.csv, 30);
  await readersContext.close();
  console.log(
    `\ndelimited reader on the same text, median of 30 (ms): ours (WebAssembly) ` +
      `${readers.ours.toFixed(1)}, papaparse ${readers.papaparse.toFixed(1)}`,
  );
  await session.close();
} finally {
  await browser?.close();
  await site.stop();
  rmSync(fixtures.dir, { recursive: true, force: true });
}
