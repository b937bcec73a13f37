#!/usr/bin/env node
// The competition engine through the WebAssembly core in node, on the large
// tournament: the same desk session commands that bench/engine_bench.cc times
// natively (generate the schedule, rank every pool with and without results,
// both reviews). Prints the median and 90th percentile of each.
//
// What is compared: the native benchmark times the command up to its answer
// as JSON text, so the first columns here time the command up to its answer
// as a JavaScript string (made in wasm memory and decoded). The desk then
// reads every answer with JSON.parse, which native code never does: the last
// column is that whole cost, what the desk pays per command, with no native
// counterpart.
//
// Then the live day, on the record halfway through it (bench/live-halfway.mjs,
// as bench/engine_bench.cc's live fixture): the Court desk's view (ready
// queue and projected finish) and the re-plan from now, computed in full by
// the question asked before it; compare them with BM_SessionCourtsView and
// BM_ReplanFromNow.
//
// Usage: node bench/engine.bench.mjs [tournament.json] [--runs N] [--warmup N]

import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath } from "node:url";
import { halfway } from "./live-halfway.mjs";
import { loadCore } from "../e2e/shared/wasm-core.mjs";

const here = dirname(fileURLToPath(import.meta.url));
// KOVARRA_BENCH_CORE_DIR points at another build of the module (to compare two).
const generated =
  process.env.KOVARRA_BENCH_CORE_DIR ?? join(here, "..", "desk", "src", "core", "generated");

function options(argv) {
  const chosen = { input: join(here, "fixtures", "large-tournament.json"), runs: 30, warmup: 5 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else if (argv[i] === "--warmup") chosen.warmup = Number(argv[++i]);
    else chosen.input = argv[i];
  }
  return chosen;
}

function time(run, { runs, warmup }) {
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
  const at = (q) => times[Math.min(times.length - 1, Math.ceil(q * times.length) - 1)];
  // The process's CPU time per run: on a shared machine it moves far less
  // with the load than the wall-clock times do.
  return { median: at(0.5), p90: at(0.9), cpu: (cpu.user + cpu.system) / 1000 / runs };
}

const chosen = options(process.argv.slice(2));
const core = await loadCore(generated);
const envelope = JSON.parse(readFileSync(chosen.input, "utf8"));
const tournamentText = JSON.stringify({ tournament: envelope.tournament });

const check = (name, text) => {
  const answer = JSON.parse(text);
  if (answer.error) throw new Error(`${name}: ${answer.error}`);
};

// Each command is timed as the native benchmark times it: on a session of
// its own, freshly opened (so no other command's changes are ranked), the
// session shows its section first (after the steps a row needs), and only
// the command's own run (answer text included) is timed; its answer is
// checked once, untimed.
const timeCommand = ([section, name, steps = []]) => {
  const session = new core.Session();
  check("open", session.run("open", tournamentText));
  for (const [stepSection, stepName] of steps) {
    session.run("navigateTo", JSON.stringify({ section: stepSection }));
    check(stepName, session.run(stepName, "{}"));
  }
  session.run("navigateTo", JSON.stringify({ section }));
  check(name, session.run(name, "{}"));
  const timed = time(() => session.run(name, "{}"), chosen);
  const parsed = time(() => JSON.parse(session.run(name, "{}")), chosen);
  session.delete();
  return { ...timed, parsed: parsed.median };
};

const rows = [
  ["generateSchedule (whole tournament)", ["schedule", "generateSchedule"]],
  ["standingsView (every pool)", ["standings", "standingsView"]],
  // Right after generating the schedule no pool has a result: every pool's
  // teams are tied and settled by their recorded draws.
  [
    "standingsView (every pool, before results)",
    ["standings", "standingsView", [["schedule", "generateSchedule"]]],
  ],
  ["reviewPools (every division)", ["pools", "reviewPools"]],
  ["reviewSchedule", ["schedule", "reviewSchedule"]],
];

console.log(
  `tournament: ${chosen.input}; ${chosen.runs} timed runs after ${chosen.warmup} warm-up calls`,
);
console.log(
  "\nWebAssembly session command                median ms   p90 ms   CPU ms/run   with JSON.parse",
);
for (const [label, command] of rows) {
  const { median, p90, cpu, parsed } = timeCommand(command);
  console.log(
    `${label.padEnd(41)} ${median.toFixed(2).padStart(9)} ${p90.toFixed(2).padStart(8)} ${cpu.toFixed(2).padStart(12)} ${parsed.toFixed(2).padStart(17)}`,
  );
}
console.log("(with JSON.parse: median ms of the run and the desk's JSON.parse of its answer)");

// The live day: one session opened on the record halfway through its day,
// on the Court desk, every command given that day's instant.
{
  const { record, now } = halfway(JSON.parse(JSON.stringify(envelope.tournament)));
  const session = new core.Session();
  check("open", session.run("open", JSON.stringify({ tournament: record })));
  session.run("navigateTo", JSON.stringify({ section: "courts" }));
  const args = JSON.stringify({ now });
  check("courtsView", session.run("courtsView", args));
  const preview = session.question("replanFromNow", args);
  if (!preview) throw new Error("replanFromNow: the re-plan moves nothing");
  const live = [
    ["courtsView (ready queue, projected finish)", () => session.run("courtsView", args)],
    ["replanFromNow question (the whole re-plan)", () => session.question("replanFromNow", args)],
  ];
  console.log(`\nThe live day: ${record.matches.length} matches, ${record.courtCount} courts`);
  console.log("WebAssembly live-day command                median ms   p90 ms   CPU ms/run");
  for (const [label, run] of live) {
    const { median, p90, cpu } = time(run, chosen);
    console.log(
      `${label.padEnd(41)} ${median.toFixed(2).padStart(9)} ${p90.toFixed(2).padStart(8)} ${cpu.toFixed(2).padStart(12)}`,
    );
  }
  session.delete();
}
