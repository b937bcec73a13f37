// The court board of the desktop program on the large record, in the real
// windows on a virtual display (automation session): the record made live
// as bench/web/board.bench.mjs makes it, the board window opened as the View
// menu's "Court board" opens it, and from the two scores typed at the desk
// (both typed in one task; the desk's save, the program's notice to the board window, the board's
// reading of the store and its repaint) to the board's frame painted with
// the result, on the machine's one clock. The board's repaint script comes
// from its own measure.
// Usage: node bench/host/board.bench.mjs RUNS FIXTURE
import { readFileSync } from "node:fs";
import {
  closeHost,
  makeHome,
  startDisplay,
  startDriver,
  startHost,
} from "../../e2e/desktop/harness.mjs";
import { press } from "../../e2e/desktop/operator.mjs";
import { loadCore } from "../../e2e/shared/wasm-core.mjs";
import { liveRecord } from "../live-halfway.mjs";

const runs = Number(process.argv[2] ?? 5);
const fixture = process.argv[3] ?? "bench/fixtures/large-tournament.json";

const core = await loadCore();
const parsed = core.parseTournamentExport(readFileSync(fixture, "utf8"));
if (!parsed.ok) throw new Error(parsed.error);
const now = Date.now();
const { record, onCourt } = liveRecord(JSON.parse(parsed.value), now);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const display = await startDisplay();
const home = makeHome(display.display);
const driver = await startDriver(home);
const latency = [];
const repaint = [];
try {
  const session = await startHost(driver);
  try {
    await session.run(
      `await kovarraAutomation.repository.save(args[0]); await kovarraAutomation.refreshList();`,
      record,
    );
    await press(session, new RegExp(record.name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")));
    await session.waitFor(`return document.querySelector(".overview h1") ? true : null;`);
    const desk = await session.windowHandle();
    await session.run(`window.dispatchEvent(new CustomEvent("kovarra:open-board"));`);
    let board;
    for (;;) {
      board = (await session.windowHandles()).find((h) => h !== desk);
      if (board) break;
      await new Promise((done) => setTimeout(done, 100));
    }
    await session.switchToWindow(board);
    await session.waitFor(`return document.querySelector("main.board article") ? true : null;`);
    await session.switchToWindow(desk);
    await press(session, "Enter results");
    for (let run = 0; run < runs; run += 1) {
      const match = onCourt[run % onCourt.length];
      const [teamA, teamB] = [match.teamAId, match.teamBId].map(
        (id) => record.teams.find((t) => t.id === id).name,
      );
      await session.switchToWindow(board);
      const before = await session.run(
        `return performance.getEntriesByName("kovarra:board-painted").at(-1)?.startTime ?? -1;`,
      );
      await session.switchToWindow(desk);
      const typed = await session.run(
        `const find = document.querySelector('input[aria-label="Find a team"]');
         const set = (box, value) => {
           box.focus();
           Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(box, value);
           box.dispatchEvent(new Event("input", { bubbles: true }));
           box.dispatchEvent(new Event("change", { bubbles: true }));
         };
         set(find, args[0]);
         await new Promise((done) => setTimeout(done, 300));
         const card = [...document.querySelectorAll("article.result")].find(
           (a) => a.querySelector('[id$="' + args[3] + '"]'));
         const boxes = [...card.querySelectorAll("input.score")];
         const at = performance.timeOrigin + performance.now();
         set(boxes[0], "15");
         set(boxes[1], String(17 + args[2]));
         boxes[1].blur();
         return at;`,
        teamA,
        teamB,
        run,
        match.id,
      );
      await session.switchToWindow(board);
      const times = await session.waitFor(
        `const painted = performance.getEntriesByName("kovarra:board-painted").at(-1);
         if (!painted || painted.startTime <= ${before}) return null;
         if (!document.querySelector("section.strip")?.textContent.includes("15–${17 + run}")) return null;
         return { painted: performance.timeOrigin + painted.startTime,
                  repaint: performance.getEntriesByName("kovarra:board-repaint").at(-1).duration };`,
        { timeoutMs: 30000, intervalMs: 10, what: "the result on the board" },
      );
      latency.push(times.painted - typed);
      repaint.push(times.repaint);
      await session.switchToWindow(desk);
    }
  } finally {
    await closeHost(driver, session);
  }
} finally {
  await driver.stop();
  home.remove();
  await display.stop();
}
console.log(`court board, desktop program: ${record.matches.length} matches, ${runs} results`);
console.log(
  `  result typed at the desk → board painted: median ${median(latency).toFixed(1)} ms, ` +
    `largest ${Math.max(...latency).toFixed(1)} ms (target 250 ms; the board is polled every 10 ms)`,
);
console.log(
  `  board repaint script: median ${median(repaint).toFixed(1)} ms, ` +
    `largest ${Math.max(...repaint).toFixed(1)} ms (target 16 ms)`,
);
