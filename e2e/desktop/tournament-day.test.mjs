// A whole tournament day in the desktop program, end to end under Xvfb
// against its real SQLite file: the day of e2e/shared/tournament-day.mjs, done
// the way an operator does it with clicks and typing on controls found by
// their name (e2e/desktop/operator.mjs). Opening the tournament again means
// restarting the program, and the store is the database row; last, the page
// has raised no error.
//
// The program runs in the web edition's time zone, so the same local times
// and stored instants hold.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before, it } from "node:test";
import { EVENT, ZONE } from "../shared/spring-open-expected.mjs";
import { eventually, tournamentDay } from "../shared/tournament-day.mjs";
import {
  closeHost,
  hostProcesses,
  makeHome,
  sqlite,
  startDisplay,
  startDriver,
  startHost,
  waitForList,
} from "./harness.mjs";
import {
  choose,
  fill,
  lines,
  names,
  press,
  pressAndAccept,
  tableRows,
  texts,
  type,
  valueOf,
  waitForText,
} from "./operator.mjs";

const WAIT_MS = 10000;

let display;
let home;
let driver;
let session;
/** The errors the page raised or logged, from every run of the program. */
const problems = [];

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  home.env.TZ = ZONE;
  driver = await startDriver(home);
});

after(async () => {
  try {
    if (session) await closeHost(driver, session);
    // A program whose session never opened ends with its driver.
    for (const pid of driver ? hostProcesses(driver) : []) process.kill(pid, "SIGKILL");
    await driver?.stop();
    home?.remove();
  } finally {
    await display?.stop();
  }
});

// ---------------------------------------------------------------- the program

/** Starts the program and has its page keep the errors it raises or logs. */
async function startProgram() {
  session = await startHost(driver);
  await session.run(`
    const kept = (window.e2eProblems = []);
    const logged = console.error.bind(console);
    console.error = (...parts) => {
      kept.push("console: " + parts.map(String).join(" "));
      logged(...parts);
    };
    addEventListener("error", (event) => kept.push("error: " + event.message));
    addEventListener("unhandledrejection", (event) => kept.push("rejection: " + event.reason));`);
}

/** Ends the program, keeping what its page raised. */
async function endProgram() {
  problems.push(...(await session.run("return window.e2eProblems;")));
  await closeHost(driver, session);
  session = undefined;
}

// ---------------------------------------------------------------- finding

const SECTIONS = 'nav[aria-label="Sections"]';

/** A division's block on a screen that shows every division. */
const division = (name) => [["main section", name]];

const PLAYOFF_CARDS = {
  semifinal: (n) => ["article", "Semifinals", n],
  final: () => ["article", "Finals"],
  bronze: () => ["article", "Third Place"],
};

/** The selector or path (operator.mjs's `within`) of a place of the shared day. */
function within(place) {
  const named = {
    page: "body",
    main: "main",
    aside: 'aside[aria-label="Tournament"]',
    contextBar: '[role=toolbar][aria-label="Division tools"]',
    dialog: "[role=dialog]",
    scheduleTools: 'main [role=toolbar][aria-label="Schedule tools"]',
    schedule: 'main ol[aria-label="Match schedule"]',
  };
  if (typeof place === "string") return named[place];
  if (place.group) return `main [role=group][aria-label="${place.group}"]`;
  if (place.region) return division(place.region);
  if (place.card) return [["main article", place.card]];
  if (place.pool) return [...division(place.division), ["article", place.pool]];
  if (place.playoff) return [...division(place.division), PLAYOFF_CARDS[place.playoff](place.n)];
  return division(place.division);
}

/** Runs `script` with the element `place` names as `scope` (null when it is not there). */
function inScope(place, script, ...args) {
  return session.run(
    `const scopeOf = (within) => {
       if (typeof within === "string") return document.querySelector(within);
       let scope = document.body;
       for (const [css, name, nth = 0] of within) {
         const label = (el) =>
           (el.getAttribute("aria-label") ??
             (el.getAttribute("aria-labelledby") ?? "")
               .split(/\\s+/)
               .map((id) => document.getElementById(id)?.textContent ?? "")
               .join(" ")).replace(/\\s+/g, " ").trim();
         scope = [...scope.querySelectorAll(css)].filter((el) => name == null || label(el) === name)[nth];
         if (!scope) return null;
       }
       return scope;
     };
     const scope = scopeOf(args[0]);
     const tidy = (text) => (text ?? "").replace(/\\s+/g, " ").trim();
     ${script}`,
    within(place),
    ...args,
  );
}

/** The cell of `place`'s table whose text is `name` exactly. */
const CELL = `const cell = scope && [...scope.querySelectorAll("th")].find((el) => tidy(el.textContent) === args[1]);`;

// ---------------------------------------------------------------- the store

/** The stored tournaments: each row's name, schema version and parsed payload. */
function storedRecords() {
  if (!existsSync(home.database)) return [];
  return sqlite(home.database, "SELECT name, schema_version, payload FROM tournaments").map(
    ([name, schemaVersion, payload]) => ({ name, schemaVersion, envelope: JSON.parse(payload) }),
  );
}

/** Waits until the one stored tournament passes `test`; returns its row. */
async function waitForStored(test) {
  let last;
  try {
    return await eventually(() => {
      const records = storedRecords();
      assert.equal(records.length, 1, "one tournament is stored");
      last = records[0].envelope.tournament;
      test(last);
      return records[0];
    }, WAIT_MS);
  } catch (error) {
    error.message += `\nthe store held: ${JSON.stringify(last)?.slice(0, 400)}`;
    throw error;
  }
}

// ---------------------------------------------------------------- the driver

const desktop = {
  edition: "the desktop program",
  reopening: "a restart",
  storedAs: { row: EVENT.name, schemaVersion: 1 },
  waitMs: WAIT_MS,
  start: startProgram,
  async report(t) {
    const shown = await session
      ?.run("return document.body.innerText;")
      .catch((failure) => `(the window could not be read: ${failure.message})`);
    t.diagnostic(`the window showed:\n${shown}`);
  },
  goTo: (section) => press(session, section, { within: SECTIONS }),
  press: (name, place = "main") => press(session, name, { within: within(place) }),
  fill: (label, value, place, { enter = false } = {}) =>
    fill(session, label, value, { enter, within: within(place) }),
  type: (label, text, place, { replace = false } = {}) =>
    type(session, label, text, { within: within(place), replace }),
  value: (label, place) => valueOf(session, label, { within: within(place) }),
  choose: (label, option, place) => choose(session, label, option, { within: within(place) }),
  lines: (place) => lines(session, within(place)),
  waitForText: (text) => waitForText(session, text),
  waitForHeading: (name, place = "main", { exact = false } = {}) =>
    eventually(async () => {
      const headings = await names(session, "h1, h2, h3, h4, h5, h6", { within: within(place) });
      const found = headings.some((heading) =>
        exact ? heading === name : heading.toLowerCase().includes(name.toLowerCase()),
      );
      assert.ok(found, `a heading ${name} among ${headings}`);
    }, WAIT_MS),
  waitForButton: (name, place) =>
    eventually(async () => {
      const buttons = await names(session, "button", { within: within(place) });
      assert.ok(buttons.includes(name), `a button ${name} among ${buttons}`);
    }, WAIT_MS),
  notice: (text) => waitForText(session, text),
  poolPickers: (place) => names(session, "select", { within: within(place) }),
  scheduleRows: () => texts(session, "li", { within: within("schedule") }),
  alerts: (place) => texts(session, "[role=alert]", { within: within(place) }),
  table: (place) => tableRows(session, within(place)),
  listItems: (place) => texts(session, "li", { within: within(place) }),
  describedBy: (name, place) =>
    inScope(
      place,
      `${CELL} return cell ? document.getElementById(cell.getAttribute("aria-describedby"))?.textContent ?? null : null;`,
      name,
    ),
  focused: (place) =>
    inScope(
      place,
      `const control = document.activeElement;
       if (!scope || !control || !scope.contains(control)) return null;
       return (control.getAttribute("aria-label") || control.innerText || "").trim();`,
    ),
  headerTitle: (name, place) =>
    inScope(place, `${CELL} return cell ? cell.getAttribute("title") : null;`, name),
  // The driver has no keyboard here (WebKitWebDriver answers key input with
  // "unsupported operation"), so the card's form is sent by its button,
  // which keeps its name while the card is edited, rather than by Enter.
  sendCard: async (place) => [
    await pressAndAccept(session, "Update result", { within: within(place) }),
  ],
  async stored(test = () => {}) {
    const row = await waitForStored(test);
    return {
      envelope: row.envelope,
      wrapping: { row: row.name, schemaVersion: row.schemaVersion },
    };
  },
  async reopen(name) {
    await endProgram();
    await startProgram();
    assert.match(await waitForList(session), new RegExp(name));
    await press(session, new RegExp(name), { within: "#tournament-list" });
  },
};

// ---------------------------------------------------------------- the day

tournamentDay(desktop, () => {
  it("raises no error in the page all day", async () => {
    if (session) await endProgram();
    assert.deepEqual(problems, []);
  });
});
