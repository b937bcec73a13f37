// A live morning on the Court desk in the desktop program, end to end under
// Xvfb against its real SQLite file: the web edition's morning
// (e2e/web/court-desk.test.mjs) on the same event. The event's backup is
// restored through the file chooser; the first ready match is sent with N
// and started with G on its court card, its result entered by its match
// code (code, Enter, two scores, Enter), a court taken out of service with
// O, the day re-planned from now after its previewed question, and the
// Juniors final sent to a chosen court. The database row is checked after
// every step, and the page raises no error. The page's clock is set to the
// morning and moved on by the test (the desk reads Date.now through its
// clock port). Keys reach the page as the keyboard events they make.
//
// The steps share one window and run in order; once one fails, the later ones
// are skipped, and the failed one reports what the window showed.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe } from "node:test";
import {
  MINUTE,
  ZONE,
  firstStart,
  installClock,
  liveMorning,
} from "../web/fixtures/live-morning.mjs";
import {
  closeHost,
  hostProcesses,
  makeHome,
  sqlite,
  startDisplay,
  startDriver,
  startHost,
} from "./harness.mjs";
import { choose, fill, press, pressAndAccept, waitForText } from "./operator.mjs";
import { stepKinds } from "../shared/step-kinds.mjs";

let display;
let home;
let driver;
let session;
let event;
const day = {};

before(async () => {
  event = await liveMorning();
  display = await startDisplay();
  home = makeHome(display.display);
  home.env.TZ = ZONE;
  driver = await startDriver(home);
});

after(async () => {
  try {
    if (session) await closeHost(driver, session);
    for (const pid of driver ? hostProcesses(driver) : []) process.kill(pid, "SIGKILL");
    await driver?.stop();
    home?.remove();
  } finally {
    await display?.stop();
  }
});

const { step } = stepKinds(async (t) => {
  const shown = await session
    ?.run("return document.body.innerText;")
    .catch((failure) => `(the window could not be read: ${failure.message})`);
  t.diagnostic(`the window showed:
${shown}`);
});

/** The stored record once `check` holds for it. */
async function storedWhen(check, what) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const rows = sqlite(home.database, "SELECT payload FROM tournaments");
    const record = rows.map(([payload]) => JSON.parse(payload).tournament)[0];
    if (record && check(record)) return record;
    if (Date.now() > deadline) assert.fail(`the stored record should show ${what}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

function matchOf(record, id) {
  return [...record.matches, ...record.playoffMatches].find((m) => m.id === id);
}

/** A key pressed where the focus is, as the keyboard raises it. */
function key(name) {
  return session.run(
    `const target = document.activeElement ?? document.body;
     target.dispatchEvent(new KeyboardEvent("keydown", { key: args[0], bubbles: true, cancelable: true }));
     await new Promise((next) => setTimeout(next, 50));`,
    name,
  );
}

/** Where the focus is: its accessible name and the court card it is in. */
function focused() {
  return session.run(`
    const element = document.activeElement;
    return {
      name: element?.getAttribute("aria-label") || element?.textContent?.trim() || "",
      court: element?.closest("[data-court]")?.getAttribute("data-court") ?? "",
    };`);
}

function courtText(number, part) {
  return session.run(
    `return document.querySelector("#court-card-" + args[0] + " " + args[1])?.innerText ?? "";`,
    number,
    part,
  );
}

async function waitForCourt(number, part, text) {
  await session.waitFor(
    `return (document.querySelector("#court-card-" + args[0] + " " + args[1])?.innerText ?? "").includes(args[2]) || null;`.replace(
      /args\[(\d)\]/g,
      (_, i) => JSON.stringify([number, part, text][Number(i)]),
    ),
    { what: `court ${number} ${part} showing ${text}` },
  );
}

describe("the Court desk on a live morning, in the desktop program", () => {
  step("restores the event and opens the Court desk", async () => {
    session = await startHost(driver);
    await session.run(`
      const kept = (window.e2eProblems = []);
      addEventListener("error", (event) => kept.push("error: " + event.message));
      addEventListener("unhandledrejection", (event) => kept.push("rejection: " + event.reason));`);
    await session.execute(
      `(${installClock.toString()})(arguments[0]);`,
      firstStart(event.tournament) - 5 * MINUTE,
    );
    const file = join(home.home, "harbor-live-morning.tournament");
    writeFileSync(file, event.text);
    const chooser = await session.findElement('input[type="file"]');
    await session.sendKeys(chooser, file);
    await waitForText(session, "Tournament restored.");
    await press(session, "Court desk", { within: "nav" });
    await waitForText(session, "Ready now");
    const courts = await session.run(`return document.querySelectorAll("[data-court]").length;`);
    assert.equal(courts, 3);
  });

  step("N sends the first ready match to the first free court", async () => {
    day.first = await session.run(
      `return document.querySelector("[data-ready-match]").getAttribute("data-ready-match");`,
    );
    day.firstCode = await session.run(
      `return document.querySelector("[data-ready-match] .code").textContent.trim();`,
    );
    await session.run(`document.querySelector("#section-heading").focus();`);
    await key("n");
    await waitForCourt(1, ".deck", day.firstCode);
    const record = await storedWhen((r) => matchOf(r, day.first).liveCourtNumber === 1, "on deck");
    assert.ok(matchOf(record, day.first).calledAt);
    assert.deepEqual(await focused(), { name: "Start", court: "1" });
  });

  step("G starts it on court; the focus stays on the card", async () => {
    await key("g");
    await waitForCourt(1, ".now", day.firstCode);
    await storedWhen((r) => matchOf(r, day.first).onCourtAt, "on court");
    assert.equal((await focused()).court, "1");
    await session.run(`window.kovarraTestClock.advance(16 * 60000);`);
    await session.waitFor(
      `return document.querySelector("#court-card-1 .running.amber") ? true : null;`,
      {
        what: "the running time in amber",
      },
    );
  });

  step("a result goes in by its code: code, Enter, two scores, Enter", async () => {
    await fill(session, "Match code", day.firstCode.toLowerCase(), { enter: true });
    const landed = await focused();
    assert.equal(landed.court, "1");
    assert.match(landed.name, / score$/);
    await session.run(`
      const set = (box, text) => {
        box.focus();
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(box, text);
        box.dispatchEvent(new InputEvent("input", { bubbles: true, data: text, inputType: "insertText" }));
      };
      set(document.querySelector("#court-card-1 input[data-side='A']"), "11");
      set(document.querySelector("#court-card-1 input[data-side='B']"), "7");
      document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));`);
    const record = await storedWhen(
      (r) => matchOf(r, day.first).status === "completed",
      "the result",
    );
    const done = matchOf(record, day.first);
    assert.deepEqual([done.scoreA, done.scoreB], [11, 7]);
    assert.ok(done.resultAt);
    await waitForCourt(1, ".previous", "11 – 7");
    assert.match(await courtText(1, ".now"), /Nothing on court/);
  });

  step("O takes court 3 out of service", async () => {
    await session.run(`document.querySelector("#court-card-3").focus();`);
    await key("o");
    await waitForCourt(3, ".badge", "Out of service");
    const record = await storedWhen((r) => r.courtsOutOfService?.includes(3), "court 3 out");
    assert.deepEqual(record.courtsOutOfService, [3]);
    assert.equal((await focused()).court, "3");
  });

  step(
    "re-planning from now asks once with its preview, then moves the waiting matches",
    async () => {
      await session.run(`window.kovarraTestClock.advance(40 * 60000);`);
      const plan = (r) =>
        r.matches.map((m) => `${m.id} ${m.courtNumber} ${m.scheduledStartTime}`).join();
      const before = plan(await storedWhen(() => true, "the record"));
      const question = await pressAndAccept(session, "Re-plan from now");
      assert.match(question, /^Re-planning moves \d+ match(es)?; .+\.$/);
      await waitForText(session, "Re-planned from now:");
      const record = await storedWhen((r) => plan(r) !== before, "the new plan");
      const waiting = record.matches.filter((m) => m.status === "scheduled" && !m.calledAt);
      assert.ok(waiting.length > 0);
      assert.ok(waiting.every((m) => m.courtNumber !== 3));
    },
  );

  step("the Juniors final goes to a chosen court from Ready now", async () => {
    const final = event.tournament.playoffMatches[0];
    const row = `[data-ready-match="${final.id}"]`;
    const shown = await session.run(`return Boolean(document.querySelector(args[0]));`, row);
    if (!shown) await press(session, /^Show all/);
    const label = await session.run(
      `return document.querySelector(args[0] + " select").getAttribute("aria-label");`,
      row,
    );
    await choose(session, label, "Court 2", { within: row });
    await press(session, /^Send /, { within: row });
    await waitForCourt(2, ".deck", "Finals");
    const record = await storedWhen(
      (r) => matchOf(r, final.id).liveCourtNumber === 2,
      "the final on deck",
    );
    assert.ok(matchOf(record, final.id).calledAt);
  });

  step("the page raised no error", async () => {
    assert.deepEqual(await session.run("return window.e2eProblems;"), []);
  });
});
