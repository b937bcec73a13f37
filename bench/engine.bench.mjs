#!/usr/bin/env node
// The competition engine through the WebAssembly core in node, on the large
// tournament: the same desk session commands that bench/engine_bench.cc times
// natively (generate the schedule, rank every pool, both reviews). Prints the
// median and 90th percentile of each.
//
// Usage: node bench/engine.bench.mjs [tournament.json] [--runs N] [--warmup N]

import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath, pathToFileURL } from "node:url";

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

async function loadCore() {
  const factory = join(generated, "kovarra-core.mjs");
  if (!existsSync(factory))
    throw new Error("no WebAssembly core; build it with scripts/build-wasm");
  const { default: createKovarraCore } = await import(pathToFileURL(factory).href);
  return createKovarraCore({ wasmBinary: readFileSync(join(generated, "kovarra-core.wasm")) });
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
const core = await loadCore();
const envelope = JSON.parse(readFileSync(chosen.input, "utf8"));
const session = new core.Session();
const opened = JSON.parse(session.run("open", JSON.stringify({ tournament: envelope.tournament })));
if (opened.error) throw new Error(opened.error);

// Each command is timed as the native benchmark times it: the session shows
// its section first, and only the command's own run (answer text included)
// is timed; its answer is checked once, untimed.
const command = (section, name) => {
  session.run("navigateTo", JSON.stringify({ section }));
  const answer = JSON.parse(session.run(name, "{}"));
  if (answer.error) throw new Error(`${name}: ${answer.error}`);
  return () => session.run(name, "{}");
};

const rows = [
  ["generateSchedule (whole tournament)", ["schedule", "generateSchedule"]],
  ["standings (every pool)", ["standings", "standings"]],
  ["reviewPools (every division)", ["pools", "reviewPools"]],
  ["reviewSchedule", ["schedule", "reviewSchedule"]],
];

console.log(
  `tournament: ${chosen.input}; ${chosen.runs} timed runs after ${chosen.warmup} warm-up calls`,
);
console.log("\nWebAssembly session command               median ms   p90 ms   CPU ms/run");
for (const [label, [section, name]] of rows) {
  const { median, p90, cpu } = time(command(section, name), chosen);
  console.log(
    `${label.padEnd(40)} ${median.toFixed(2).padStart(9)} ${p90.toFixed(2).padStart(8)} ${cpu.toFixed(2).padStart(12)}`,
  );
}
session.delete();
