// The court board of the desktop program: a second window of the real
// program under Xvfb, opened for the open tournament the way the View menu's
// "Court board" item opens it (the program raises the same event on the
// desk's page; a menu item itself cannot be reached through WebDriver), one
// per tournament, following a result saved at the desk through the program's
// notice to every other window, refused any write, and closing without
// touching the desk.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { boardDay } from "../web/fixtures/board-day.mjs";
import { press } from "./operator.mjs";
import {
  closeHost,
  hostProcesses,
  makeHome,
  sqlite,
  startDisplay,
  startDriver,
  startHost,
} from "./harness.mjs";

let display;
let home;
let driver;

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  driver = await startDriver(home);
});

after(async () => {
  try {
    for (const pid of driver ? hostProcesses(driver) : []) process.kill(pid, "SIGKILL");
    await driver?.stop();
    home?.remove();
  } finally {
    await display?.stop();
  }
});

const OPEN_BOARD = `window.dispatchEvent(new CustomEvent("kovarra:open-board"));`;

/** Waits until the session sees `count` windows; answers their handles. */
async function windows(session, count) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const handles = await session.windowHandles();
    if (handles.length === count) return handles;
    if (Date.now() > deadline) throw new Error(`${handles.length} windows, not ${count}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

describe("the court board of the desktop program", () => {
  it("opens as a second window that follows the desk and never writes", async () => {
    const session = await startHost(driver);
    try {
      const record = boardDay({ courts: 8, now: Date.now(), name: "Hall Open" });
      await session.run(
        `await kovarraAutomation.repository.save(args[0]);
         await kovarraAutomation.refreshList();`,
        record,
      );
      await press(session, /Hall Open/);
      await session.waitFor(`return document.querySelector(".overview h1") ? true : null;`);
      const desk = await session.windowHandle();

      await session.run(OPEN_BOARD);
      const handles = await windows(session, 2);
      const board = handles.find((h) => h !== desk);
      // Asking again, from the menu or the button, shows the same window.
      await session.run(OPEN_BOARD);
      await press(session, "Court desk");
      await press(session, "Open court board");
      await new Promise((done) => setTimeout(done, 500));
      assert.equal((await session.windowHandles()).length, 2);

      await session.switchToWindow(board);
      const heading = await session.waitFor(
        `return document.querySelector("main.board h1")?.textContent || null;`,
        { what: "the board's heading" },
      );
      assert.equal(heading, "Court board · Hall Open");
      assert.match(await session.url(), /^kovarra:\/\/desk\/index\.html\?board=board-day$/);
      // The board's page may read the store but not write it.
      const refused = await session.evaluate(
        `return kovarraBridge.call("plugin:sql|execute",
           { db: "sqlite:meloran.db", query: "DELETE FROM tournaments", values: [] });`,
      );
      assert.equal(refused.failure, "the court board only reads");
      const before = sqlite(home.database, "SELECT id, updated_at, payload FROM tournaments");

      await session.switchToWindow(desk);
      await press(session, "Enter results");
      const match = record.matches.find((m) => m.id === "match-1-1");
      const [teamA, teamB] = [match.teamAId, match.teamBId].map(
        (id) => record.teams.find((t) => t.id === id).name,
      );
      await session.run(
        `const card = [...document.querySelectorAll("article")].find(
           (a) => a.innerText.includes(args[0]) && a.innerText.includes(args[1]));
         const boxes = [...card.querySelectorAll("input")];
         for (const [box, value] of [[boxes[0], "15"], [boxes[1], "13"]]) {
           box.focus();
           Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(box, value);
           box.dispatchEvent(new Event("input", { bubbles: true }));
           box.dispatchEvent(new Event("change", { bubbles: true }));
         }
         boxes[1].blur();`,
        teamA,
        teamB,
      );

      await session.switchToWindow(board);
      await session.waitFor(
        `return document.querySelector("section.strip")?.innerText.includes("15–13") || null;`,
        { what: "the desk's result on the board" },
      );
      const announced = await session.run(
        `return document.querySelector('[aria-live="polite"]').textContent;`,
      );
      assert.equal(announced, `Result: ${teamA} 15, ${teamB} 13. Open Doubles · Pool 1 · Round 1.`);
      const after = sqlite(home.database, "SELECT id, updated_at, payload FROM tournaments");
      assert.notDeepEqual(after, before, "the desk saved the result");
      // Reading again for a while writes nothing: the stored row stays as the desk left it.
      await session.run(`location.reload();`).catch(() => undefined);
      await session.waitFor(`return document.querySelector("main.board h1") ? true : null;`);
      await new Promise((done) => setTimeout(done, 1500));
      assert.deepEqual(
        sqlite(home.database, "SELECT id, updated_at, payload FROM tournaments"),
        after,
      );

      // Escape closes the board's window; the desk stays as it was.
      await session.run(
        `setTimeout(() => dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" })), 100);`,
      );
      await windows(session, 1);
      await session.switchToWindow(desk);
      await session.waitFor(`return document.querySelector("main") ? true : null;`);
    } finally {
      await closeHost(driver, session);
    }
  });
});
