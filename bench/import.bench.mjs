#!/usr/bin/env node
// The registration import through its WebAssembly module in node, on a
// 5,000-row registration list (the list bench/import_bench.cc reads
// natively): our delimited reader beside papaparse on the same text in the
// same run (each answering JavaScript arrays of fields), and the whole
// inspection of the text. Prints the median and 90th percentile of each,
// then, when the native benchmark is built, the same reader and inspection
// natively (build/native/bench/import_bench).
//
// Usage: node bench/import.bench.mjs [--runs N] [--warmup N]

import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath, pathToFileURL } from "node:url";
import Papa from "papaparse";
import { readDelimitedRecords } from "./delimited-records.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const generated = join(here, "..", "desk", "src", "core", "generated");

function options(argv) {
  const chosen = { runs: 30, warmup: 5 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else if (argv[i] === "--warmup") chosen.warmup = Number(argv[++i]);
  }
  return chosen;
}

function registrationList() {
  const divisions = ["Mixed 3.5", "Men's 4.0", "Women 3.0", '"Mixed 3,5"', "Open"];
  let out =
    "Division,Player 1 First Name,Player 1 Last Name,Player 2 First Name," +
    "Player 2 Last Name,Email,Phone\n";
  for (let i = 0; i < 5000; i++) {
    out += `${divisions[i % 5]},Ann${i},Lee${i},Bo${i},"Ng, ${i}",ann${i}@example.org,555-${i}\n`;
  }
  return out;
}

function measure(name, runs, warmup, work) {
  for (let i = 0; i < warmup; i++) work();
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    work();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  console.log(`${name.padEnd(34)} median ${at(0.5).toFixed(2)} ms   p90 ${at(0.9).toFixed(2)} ms`);
}

const { runs, warmup } = options(process.argv.slice(2));
const factory = join(generated, "kovarra-import.mjs");
if (!existsSync(factory)) throw new Error("no import module; build it with scripts/build-wasm");
const { default: createKovarraImport } = await import(pathToFileURL(factory).href);
const m = await createKovarraImport({
  wasmBinary: readFileSync(join(generated, "kovarra-import.wasm")),
});
const text = registrationList();

const ours = readDelimitedRecords(m, text, ",");
const theirs = Papa.parse(text, { delimiter: ",", skipEmptyLines: true }).data;
if (
  ours.length !== theirs.length ||
  ours.some((r, i) => r.join("\u0000") !== theirs[i].join("\u0000"))
)
  throw new Error("the readers disagree on the records");

console.log(`5,000-row registration list (${(text.length / 1024).toFixed(0)} KB), ${runs} runs`);
measure("reader, wasm (ours)", runs, warmup, () => readDelimitedRecords(m, text, ","));
measure("reader, papaparse", runs, warmup, () =>
  Papa.parse(text, { delimiter: ",", skipEmptyLines: true }),
);
measure("whole inspection, wasm", runs, warmup, () =>
  JSON.parse(m.inspectText(text, '{"divisions":[],"teams":[]}', "teams.csv")),
);

const native = join(here, "..", "build", "native", "bench", "import_bench");
if (existsSync(native)) {
  const report = execFileSync(native, ["--benchmark_filter=ReadDelimited|InspectImportText"], {
    encoding: "utf8",
  });
  for (const line of report.split("\n").filter((l) => l.startsWith("BM_"))) {
    const [name, time, unit] = line.split(/\s+/);
    console.log(`${`native ${name}`.padEnd(34)} ${time} ${unit} (wall, Google Benchmark)`);
  }
}
