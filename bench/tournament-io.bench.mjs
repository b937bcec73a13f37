#!/usr/bin/env node
// Opening a large tournament in the desk, side by side on the same text: the
// WebAssembly core's parseTournamentExport (read + validate + canonical
// write, in one call) against V8's own JSON.stringify(JSON.parse(text)), the
// least any JavaScript opening could cost. Then the desk session's snapshot,
// which the interface takes and stores after every change: the whole write
// (the first snapshot after opening) beside the snapshot after one small
// change, which writes and decodes only what changed, and the same with the
// text read whole (V8 joins the reused parts only when the string is read).
// Prints median and 90th percentile times and their ratio.
//
// Usage: node bench/tournament-io.bench.mjs [tournament.json] [--runs N] [--warmup N]
// The default input is bench/fixtures/large-tournament.json (made by
// bench/generate-large-tournament.mjs); the module is the one scripts/build-wasm
// copies into desk/src/core/generated/.

import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { isDeepStrictEqual } from "node:util";
import { fileURLToPath } from "node:url";
import { loadCore } from "../e2e/shared/wasm-core.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..");
const generated = join(root, "desk", "src", "core", "generated");

function options(argv) {
  const chosen = { input: join(here, "fixtures", "large-tournament.json"), runs: 30, warmup: 5 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else if (argv[i] === "--warmup") chosen.warmup = Number(argv[++i]);
    else chosen.input = argv[i];
  }
  if (!(chosen.runs >= 1) || !(chosen.warmup >= 0))
    throw new Error("--runs and --warmup take counts");
  return chosen;
}

// The value at fraction q of the sorted times (nearest rank).
function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}

// Times `run` after `warmup` untimed calls; returns sorted milliseconds.
function measure(run, warmup, runs) {
  for (let i = 0; i < warmup; i += 1) run();
  const times = [];
  const cpuStart = process.cpuUsage();
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  const cpu = process.cpuUsage(cpuStart);
  times.sort((a, b) => a - b);
  // The process's CPU time per run moves far less with a shared machine's load.
  times.cpu = (cpu.user + cpu.system) / 1000 / runs;
  return times;
}

// Times `run` after an untimed `prepare` before each call; returns sorted
// milliseconds, with the CPU time of the timed calls alone.
function measureAfter(prepare, run, warmup, runs) {
  for (let i = 0; i < warmup; i += 1) {
    prepare(i);
    run();
  }
  const times = [];
  let cpuTotal = 0;
  for (let i = 0; i < runs; i += 1) {
    prepare(i);
    const cpuStart = process.cpuUsage();
    const start = performance.now();
    run();
    times.push(performance.now() - start);
    const cpu = process.cpuUsage(cpuStart);
    cpuTotal += (cpu.user + cpu.system) / 1000;
  }
  times.sort((a, b) => a - b);
  times.cpu = cpuTotal / runs;
  return times;
}

// Times each entry's `run` after `warmup` untimed rounds, one call of each
// entry a round, the order rotating from round to round; returns the rows
// with their sorted milliseconds and CPU time per call.
function measureInterleaved(entries, warmup, runs) {
  for (let i = 0; i < warmup; i += 1) for (const { run } of entries) run();
  const times = entries.map(() => []);
  const cpu = entries.map(() => 0);
  for (let i = 0; i < runs; i += 1) {
    for (let k = 0; k < entries.length; k += 1) {
      const e = (i + k) % entries.length;
      const cpuStart = process.cpuUsage();
      const start = performance.now();
      entries[e].run();
      times[e].push(performance.now() - start);
      const used = process.cpuUsage(cpuStart);
      cpu[e] += (used.user + used.system) / 1000;
    }
  }
  return entries.map(({ name }, e) => {
    const sorted = times[e].sort((a, b) => a - b);
    sorted.cpu = cpu[e] / runs;
    return { name, times: sorted };
  });
}

const { input, runs, warmup } = options(process.argv.slice(2));
if (!existsSync(input)) {
  console.log(`No tournament to read at ${input}; skipping.`);
  console.log("Make it with: node bench/generate-large-tournament.mjs");
  process.exit(0);
}
const text = readFileSync(input, "utf8");
const core = await loadCore();
if (typeof core.parseTournamentExport !== "function") {
  console.error(
    "The WebAssembly core has no parseTournamentExport; rebuild it with scripts/build-wasm.",
  );
  process.exit(1);
}

// The path and the two values where `actual` first differs from `expected`.
function firstDifference(actual, expected, path = "") {
  if (isDeepStrictEqual(actual, expected)) return null;
  const bothObjects =
    actual && expected && typeof actual === "object" && typeof expected === "object";
  if (!bothObjects || Array.isArray(actual) !== Array.isArray(expected)) {
    return { path, actual, expected };
  }
  const actualKeys = Object.keys(actual);
  const expectedKeys = Object.keys(expected);
  if (actualKeys.join("\n") !== expectedKeys.join("\n")) {
    return { path: `${path} (keys)`, actual: actualKeys, expected: expectedKeys };
  }
  for (const key of expectedKeys) {
    const found = firstDifference(actual[key], expected[key], `${path}.${key}`);
    if (found) return found;
  }
  return { path, actual, expected };
}

// Sanity, untimed: the core's record is the file's tournament, value for
// value. A difference is reported and fails the run, after the timings.
const outcome = core.parseTournamentExport(text);
if (!outcome.ok) {
  console.error(`The core refused the tournament: ${outcome.error}`);
  process.exit(1);
}
const difference = firstDifference(JSON.parse(outcome.value), JSON.parse(text).tournament);
if (difference) {
  console.error(
    "SANITY CHECK FAILED: the core's text does not read back as the file's tournament.",
  );
  console.error(`  first difference at ${difference.path}`);
  console.error(`  core: ${JSON.stringify(difference.actual)}`);
  console.error(`  file: ${JSON.stringify(difference.expected)}\n`);
  process.exitCode = 1;
} else {
  const same = outcome.value === JSON.stringify(JSON.parse(text).tournament);
  console.log(`sanity: the core's record equals the file's${same ? ", byte for byte" : ""}\n`);
}

let sink = 0;
const bytes = new TextEncoder().encode(text);
// The three are timed in turns, one call of each a round (in a rotating
// order), so that each sees the same machine load and the same heap: timed
// one after another in blocks, V8's median moved by a millisecond and more
// between runs with whether its collections of earlier parses fell inside
// its block's timed calls.
const rows = measureInterleaved(
  [
    {
      name: "wasm parseTournamentExport (read + validate + canonical write)",
      run: () => {
        sink += core.parseTournamentExport(text).value.length;
      },
    },
    {
      name: "wasm parseTournamentExportBytes (the same, bytes in and out)",
      run: () => {
        sink += core.parseTournamentExportBytes(bytes).value.length;
      },
    },
    {
      name: "V8 JSON.stringify(JSON.parse(text))",
      run: () => {
        sink += JSON.stringify(JSON.parse(text)).length;
      },
    },
  ],
  warmup,
  runs,
);

// The desk session's snapshots of the same record.
const session = new core.Session();
const openArgs = JSON.stringify({ tournament: JSON.parse(text).tournament });
const openSession = () => {
  const answer = JSON.parse(session.run("open", openArgs));
  if (answer.error) throw new Error(answer.error);
};
openSession();
const changeGameMinutes = (i) => {
  const answer = JSON.parse(
    session.run(
      "changeDivisionSetting",
      JSON.stringify({ field: "gameMinutes", value: 13 + (i % 2) }),
    ),
  );
  if (answer.error) throw new Error(answer.error);
};
rows.push(
  {
    name: "wasm Session.snapshot, the whole write (first after open)",
    times: measureAfter(openSession, () => (sink += session.snapshot().length), warmup, runs),
  },
  {
    name: "wasm Session.snapshot after one change (a division's game minutes)",
    times: measureAfter(changeGameMinutes, () => (sink += session.snapshot().length), warmup, runs),
  },
  {
    name: "the same, and the text read whole",
    times: measureAfter(
      changeGameMinutes,
      () => {
        const snapshot = session.snapshot();
        sink += snapshot.charCodeAt(snapshot.length >> 1);
      },
      warmup,
      runs,
    ),
  },
);
// Sanity, untimed: after the changes the snapshot is, byte for byte, what a
// fresh session writes of the same record.
{
  const after = session.snapshot();
  const fresh = new core.Session();
  fresh.run("open", JSON.stringify({ tournament: JSON.parse(after) }));
  if (fresh.snapshot() !== after || JSON.stringify(JSON.parse(after)) !== after) {
    console.error("SANITY CHECK FAILED: the snapshot after changes is not the canonical text.");
    process.exitCode = 1;
  }
  fresh.delete();
  session.delete();
}
if (sink <= 0) throw new Error("the timed calls wrote nothing");

const size = bytes.length;
console.log(`tournament: ${input} (${size} bytes, ${(size / 1024 / 1024).toFixed(2)} MiB)`);
console.log(`node ${process.version}; ${warmup} warm-up calls, ${runs} timed runs each\n`);

const cells = rows.map(({ name, times }) => [
  name,
  quantile(times, 0.5).toFixed(2),
  quantile(times, 0.9).toFixed(2),
  times[0].toFixed(2),
  times.cpu.toFixed(2),
]);
const header = ["", "median ms", "p90 ms", "min ms", "CPU ms/run"];
const widths = header.map((h, i) => Math.max(h.length, ...cells.map((row) => row[i].length)));
const line = (row) =>
  row.map((cell, i) => (i === 0 ? cell.padEnd(widths[i]) : cell.padStart(widths[i]))).join("  ");
console.log(line(header));
console.log(widths.map((w) => "-".repeat(w)).join("  "));
for (const row of cells) console.log(line(row));

const [wasm, wasmBytes, v8] = rows.map(({ times }) => times);
const ratio = (times, q) => (quantile(times, q) / quantile(v8, q)).toFixed(2);
// The fastest runs are the ones no collection or other process disturbed:
// their ratio moves least from run to run.
const fastest = (times) => (times[0] / v8[0]).toFixed(2);
console.log(
  `\nratio wasm / V8: ${ratio(wasm, 0.5)} at the median, ${ratio(wasm, 0.9)} at p90, ${fastest(wasm)} at the fastest`,
);
console.log(
  `ratio wasm (bytes) / V8: ${ratio(wasmBytes, 0.5)} at the median, ${ratio(wasmBytes, 0.9)} at p90, ${fastest(wasmBytes)} at the fastest`,
);
