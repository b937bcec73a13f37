// Two windows of the real desktop program on one database: a tournament
// created in one window appears in the other's home list without a reload,
// because the program tells every other window of each write through its
// bridge.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { createTournament } from "./operator.mjs";
import {
  START_ADDRESS,
  closeHost,
  hostProcesses,
  makeHome,
  startDisplay,
  startDriver,
  startHost,
  waitForList,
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

// Counts, in the page, the notices of the program the window is sent.
const COUNT_NOTICES = `window.heardNotices = [];
  addEventListener("kovarra:store-changed", (event) => heardNotices.push(event.detail));`;

describe("two windows of the desktop program", () => {
  it("each hear of the other's writes", async () => {
    const session = await startHost(driver);
    try {
      const first = await session.windowHandle();
      const second = await session.newWindow();
      await session.switchToWindow(second);
      await session.navigate(START_ADDRESS);
      await waitForList(session);
      await session.run(COUNT_NOTICES);
      await session.switchToWindow(first);
      await session.run(COUNT_NOTICES);
      await createTournament(session, { name: "Window Cup" });

      await session.switchToWindow(second);
      await session.waitFor(
        `return document.querySelector("#tournament-list")?.innerText.includes("Window Cup") || null;`,
        { what: "the tournament made in the first window" },
      );
      const notices = await session.run(`return window.heardNotices;`);
      assert.ok(notices.length >= 1, "no notice reached the second window");
      assert.deepEqual(notices[0], { db: "sqlite:meloran.db" });

      // The first window was told of none of its own writes; of the second's, it is.
      await session.switchToWindow(first);
      assert.deepEqual(await session.run(`return window.heardNotices;`), []);
      await session.switchToWindow(second);
      await createTournament(session, { name: "Second Cup" });
      await session.switchToWindow(first);
      await session.waitFor(`return window.heardNotices.length > 0 || null;`, {
        what: "the notice of the second window's write",
      });
    } finally {
      await closeHost(driver, session);
    }
  });
});
