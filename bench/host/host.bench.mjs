// The desktop program's benchmark, on a virtual display:
//  - start: from starting the process to the first list result of the home
//    screen (the bridge's answer to the list, shown in the next frame),
//    against a bare WebKitGTK window showing a static page, run alternately;
//  - resident memory one second after that, of the program and of all its
//    processes (WebKit's web and network processes included);
//  - a save of the large benchmark record through the page's repository and
//    through the bridge alone, in the real window (automation session).
// Usage: node bench/host/host.bench.mjs RUNS FIXTURE
import { spawn } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { resolve } from "node:path";
import {
  HOST_BINARY,
  closeHost,
  makeHome,
  startDisplay,
  startDriver,
  startHost,
} from "../../e2e/desktop/harness.mjs";

const runs = Number(process.argv[2] ?? 7);
const fixture = process.argv[3] ?? "bench/fixtures/large-tournament.json";
const BARE = resolve("build/bench-host/bare-window");
const SAVE_RUNS = 15;
const SAVE_STATEMENT =
  "INSERT INTO tournaments (id, name, updated_at, schema_version, payload) VALUES (?, ?, ?, ?, ?) " +
  "ON CONFLICT(id) DO UPDATE SET name = excluded.name, updated_at = excluded.updated_at, " +
  "schema_version = excluded.schema_version, payload = excluded.payload";

// The record's canonical text, as the core's session writes it.
async function canonicalText(fileText) {
  const generated = resolve("desk/src/core/generated");
  const { default: create } = await import(`${generated}/kovarra-core.mjs`);
  const core = await create({ wasmBinary: readFileSync(`${generated}/kovarra-core.wasm`) });
  const outcome = core.parseTournamentExport(fileText);
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.value;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(1)} ms`;
const mb = (kb) => `${(kb / 1024).toFixed(0)} MB`;

// Every process below `root`, itself included.
function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // ended while we looked
    }
  }
  const tree = [];
  const visit = (pid) => {
    tree.push(pid);
    for (const child of children.get(pid) ?? []) visit(child);
  };
  visit(root);
  return tree;
}

function memory(pid, field) {
  const file = field === "Pss" ? `/proc/${pid}/smaps_rollup` : `/proc/${pid}/status`;
  try {
    const match = readFileSync(file, "utf8").match(new RegExp(`^${field}:\\s+(\\d+) kB`, "m"));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

// Starts a program and waits for the line that says it is ready; then
// samples its memory a second later and ends it.
async function timeStart(binary, env, ready) {
  const started = performance.now();
  const child = spawn(binary, [], { env, stdio: ["ignore", "pipe", "ignore"] });
  const exited = new Promise((done) => child.once("exit", done));
  let buffered = "";
  const readyAt = await new Promise((done, fail) => {
    child.stdout.on("data", (chunk) => {
      buffered += chunk;
      if (ready.test(buffered)) done(performance.now() - started);
    });
    child.once("exit", (code) => fail(new Error(`${binary} ended (${code}) before it was ready`)));
    setTimeout(() => fail(new Error(`${binary} not ready after 30 s`)), 30000).unref();
  });
  await new Promise((done) => setTimeout(done, 1000));
  const tree = processTree(child.pid);
  const sample = {
    own: memory(child.pid, "VmRSS"),
    rss: tree.reduce((sum, pid) => sum + memory(pid, "VmRSS"), 0),
    pss: tree.reduce((sum, pid) => sum + memory(pid, "Pss"), 0),
    processes: tree.length,
  };
  child.kill("SIGTERM");
  await exited;
  return { readyAt, ...sample };
}

const display = await startDisplay();
try {
  const host = [];
  const bare = [];
  for (let i = 0; i < runs; i++) {
    // A fresh home each time: the first start creates and migrates the database.
    const home = makeHome(display.display);
    try {
      host.push(
        await timeStart(
          HOST_BINARY,
          { ...home.env, G_MESSAGES_DEBUG: "Kovarra" },
          /bridge: plugin:sql\|select answered/,
        ),
      );
      bare.push(await timeStart(BARE, home.env, /^loaded$/m));
    } finally {
      home.remove();
    }
  }
  const report = (name, samples) =>
    console.log(
      `${name.padEnd(34)} median ${ms(median(samples.map((s) => s.readyAt)))}` +
        ` (min ${ms(Math.min(...samples.map((s) => s.readyAt)))}, max ${ms(Math.max(...samples.map((s) => s.readyAt)))});` +
        ` RSS ${mb(median(samples.map((s) => s.own)))} own, ${mb(median(samples.map((s) => s.rss)))}` +
        ` in ${samples[0].processes} processes (PSS ${mb(median(samples.map((s) => s.pss)))})`,
    );
  console.log(`start, ${runs} runs each, alternating:`);
  report("Kovarra, start to first list", host);
  report("bare WebKitGTK window, to loaded", bare);

  const home = makeHome(display.display);
  const driver = await startDriver(home);
  try {
    const session = await startHost(driver);
    const envelope = JSON.parse(readFileSync(fixture, "utf8"));
    const record = envelope.tournament;
    const payload = JSON.stringify(envelope);
    const recordText = await canonicalText(readFileSync(fixture, "utf8"));
    const result = await session.run(
      `const [record, payload, runs, statement, recordText] = args;
       const repository = window.kovarraAutomation.repository;
       const timed = async (run) => {
         const times = [];
         for (let i = 0; i < runs + 2; i++) {
           const start = performance.now();
           await run();
           if (i >= 2) times.push(performance.now() - start);
         }
         return times;
       };
       const save = await timed(() => repository.save(record));
       const written = await timed(() =>
         repository.save(window.kovarraAutomation.written(recordText)));
       const bridge = await timed(() => window.kovarraBridge.call("plugin:sql|execute", {
         db: "sqlite:meloran.db", query: statement,
         values: [record.id, record.name, record.updatedAt, 1, payload] }));
       const listStart = performance.now();
       const listed = await repository.list();
       return { save, written, bridge, list: performance.now() - listStart, listed: listed.length };`,
      record,
      payload,
      SAVE_RUNS,
      SAVE_STATEMENT,
      recordText,
    );
    console.log(
      `save of the large record (${(payload.length / 1e6).toFixed(2)} MB payload), ${SAVE_RUNS} runs:`,
    );
    console.log(
      `  repository.save (validate, envelope, bridge)  median ${ms(median(result.save))}`,
    );
    console.log(
      `  repository.save of the session's own text (envelope, bridge; as the desk saves)  median ${ms(median(result.written))}`,
    );
    console.log(
      `  bridge alone (plugin:sql|execute)             median ${ms(median(result.bridge))}`,
    );
    console.log(
      `  repository.list of it (bridge, read back)     ${ms(result.list)} for ${result.listed} record`,
    );
    await closeHost(driver, session);
  } finally {
    await driver.stop();
    home.remove();
  }
} finally {
  await display.stop();
}
