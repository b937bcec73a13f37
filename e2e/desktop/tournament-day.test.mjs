// A whole tournament day in the desktop program, end to end under Xvfb
// against its real SQLite file, run the way an operator runs it: clicks and
// typing on controls found by their name. The operator creates the event,
// sets up two divisions and their teams, generates pools and the court
// schedule, types every pool result, reads the standings (a three-way tie
// settled by a recorded draw, which must survive a restart of the program),
// plays both brackets through the final and the Bronze match and corrects a
// semifinal after the final; the database row then holds the day as played,
// and the page has raised no error.
//
// The event and what its day should show and keep are the web edition's
// (e2e/web/fixtures): the program runs in the same time zone, so the same
// local times and stored instants hold.
//
// The steps share one window and run in order; once one fails, the later ones
// are skipped, and the failed one reports what the window showed.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before, describe, it } from "node:test";
import {
  CORRECTION,
  EVENT,
  PLAYOFFS,
  POOL_PLAY,
  SCHEDULE,
  SCHEDULE_ROW,
  STANDINGS_HEADER,
  STORED_DIVISIONS,
  ZONE,
  playedPoolMatches,
  plannedScores,
  seededSemifinals,
  storedFinal,
  storedPoolMatches,
  tieDraws,
} from "../web/fixtures/spring-open-expected.mjs";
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
  createTournament,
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

const [OPEN, SENIOR] = EVENT.divisions;
const WAIT_MS = 10000;

let display;
let home;
let driver;
let session;
let broken = false;
/** The errors the page raised or logged, from every run of the program. */
const problems = [];

// What the day has shown so far, for the later steps.
const day = {
  /** "Division/Pool" -> the pool card's team names, in order. */
  pools: {},
  /** The schedule rows as read, with the teams of each match. */
  schedule: [],
  /** The order of the tie in Open's Pool A, ranks 1 to 3. */
  tieOrder: [],
  /** Each division's semifinal pairings, side A first. */
  seeded: {},
};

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

/**
 * One step of the day, skipped once an earlier step has failed. A step that
 * fails reports what the window showed and stops the day.
 */
function step(name, body) {
  it(name, async (t) => {
    if (broken) return t.skip("an earlier step of the day failed");
    try {
      await body(t);
    } catch (error) {
      broken = true;
      const shown = await session
        ?.run("return document.body.innerText;")
        .catch((failure) => `(the window could not be read: ${failure.message})`);
      t.diagnostic(`the window showed:\n${shown}`);
      throw error;
    }
  });
}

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
const CONTEXT_BAR = '[role=toolbar][aria-label="Division tools"]';

/** A division's block on a screen that shows every division. */
const division = (name) => [["main section", name]];

/** A pool's card in a division's block. */
const poolCard = (divisionName, poolName) => [...division(divisionName), ["article", poolName]];

function playoffCards(divisionName) {
  return {
    semifinals: [0, 1].map((n) => [...division(divisionName), ["article", "Semifinals", n]]),
    final: [...division(divisionName), ["article", "Finals"]],
    bronze: [...division(divisionName), ["article", "Third Place"]],
  };
}

/** Retries `check` until it passes, for at most the usual wait. */
async function eventually(check) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    try {
      return await check();
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}

/** Waits until the lines of `within` include every one of `wanted`. */
function linesInclude(within, ...wanted) {
  return eventually(async () => {
    const shown = (await lines(session, within)) ?? [];
    for (const line of wanted) assert.ok(shown.includes(line), `${line} among ${shown}`);
  });
}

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
    });
  } catch (error) {
    error.message += `\nthe store held: ${JSON.stringify(last)?.slice(0, 400)}`;
    throw error;
  }
}

// ---------------------------------------------------------------- playing

function poolScores(row) {
  return plannedScores(day.pools, row);
}

/** Types a playoff result and saves it; resolves once the card shows it. */
async function playMatch(card, [teamA, teamB], [scoreA, scoreB]) {
  await type(session, `${teamA} score`, String(scoreA), { within: card });
  await type(session, `${teamB} score`, String(scoreB), { within: card });
  await press(session, "Save result", { within: card });
  await eventually(async () =>
    assert.deepEqual(await lines(session, card), [
      teamA,
      String(scoreA),
      teamB,
      String(scoreB),
      "Update result",
    ]),
  );
}

/** Waits until the focus is on the control named `name` (its label or text). */
function focusOn(name) {
  return eventually(async () => {
    const focused = await session.run(`
      const element = document.activeElement;
      return (element?.getAttribute("aria-label") || element?.innerText || "").trim();`);
    assert.equal(focused, name, "the focused control");
  });
}

/** Both sides' team names as a not yet played card shows them. */
function waitForSides(card, sides) {
  return eventually(async () =>
    assert.deepEqual(((await lines(session, card)) ?? []).slice(0, 2), sides, "the card's teams"),
  );
}

/** Reads a pool's standings table: its heading row, then one list of cells per team. */
async function standings(divisionName, poolName) {
  const card = poolCard(divisionName, poolName);
  await linesInclude(card, "6 matches played");
  return tableRows(session, card);
}

// ---------------------------------------------------------------- the day

describe("a tournament day in the desktop program", () => {
  step("creates the tournament from the home screen", async () => {
    await startProgram();
    await waitForText(session, "Time to get pickling!");
    await createTournament(session, {
      name: EVENT.name,
      date: EVENT.date,
      courts: EVENT.courts,
      location: EVENT.location,
    });
    await linesInclude('aside[aria-label="Tournament"]', EVENT.name, "May 3, 2025");
  });

  step("sets up the two divisions and their settings", async () => {
    await press(session, "Divisions", { within: SECTIONS });
    for (const [index, { name, settings }] of EVENT.divisions.entries()) {
      await fill(session, "New division name", name, { enter: index === 0 });
      if (index > 0) await press(session, "+ Add division");
      // A new division is the current one: its card holds the settings.
      const card = `main [role=group][aria-label="${name}"]`;
      const timing = {
        "Start time": "2025-05-03T09:00",
        "Warm-up minutes": "2",
        "Game minutes": "13",
        "Minimum rest minutes": "15",
      };
      for (const [label, value] of Object.entries(timing)) {
        assert.equal(await valueOf(session, label, { within: card }), value, label);
      }
      for (const [label, value] of Object.entries(settings)) {
        await fill(session, label, value, { within: card });
        assert.equal(await valueOf(session, label, { within: card }), value, label);
      }
    }
    await linesInclude(`main [role=group][aria-label="${OPEN.name}"]`, "0 teams");
  });

  step("registers each division's teams", async () => {
    await press(session, "Open division →", {
      within: `main [role=group][aria-label="${OPEN.name}"]`,
    });
    for (const [index, { name, teams }] of EVENT.divisions.entries()) {
      if (index > 0) await choose(session, "Division", name, { within: CONTEXT_BAR });
      await linesInclude("main", name, "No teams in this division yet.");
      for (const team of teams) {
        await fill(session, "New team name", team, { enter: true });
        await linesInclude("main", team);
      }
      await linesInclude("main", name, `${teams.length} teams`);
    }
    await press(session, "Teams", { within: SECTIONS });
    for (const { name, teams } of EVENT.divisions) {
      await linesInclude(division(name), `${teams.length} teams`);
    }
  });

  step("generates the pools of both divisions", async () => {
    await press(session, "Pools →", { within: CONTEXT_BAR });
    await waitForText(session, "Ready to build pools");
    await press(session, "Generate all pools", { within: "main" });
    await waitForText(session, "Pools generated. (2 divisions.)");
    await eventually(async () =>
      assert.ok(
        (await names(session, "button", { within: CONTEXT_BAR })).includes("⤨ Re-randomize all"),
      ),
    );

    for (const [divisionName, poolNames] of [
      [OPEN.name, ["Pool A", "Pool B"]],
      [SENIOR.name, ["Pool A"]],
    ]) {
      for (const poolName of poolNames) {
        const card = poolCard(divisionName, poolName);
        await linesInclude(card, "4 teams");
        const pickers = await names(session, "select", { within: card });
        day.pools[`${divisionName}/${poolName}`] = pickers.map((label) =>
          label.replace(/^Move (.+) to pool$/, "$1"),
        );
      }
    }
    // Pools deal every team of a division once; a card lists its teams in
    // registration order.
    const open = [...day.pools["Open/Pool A"], ...day.pools["Open/Pool B"]];
    assert.deepEqual([...open].sort(), [...OPEN.teams].sort());
    for (const poolName of ["Pool A", "Pool B"]) {
      const teams = day.pools[`Open/${poolName}`];
      assert.deepEqual(
        teams,
        OPEN.teams.filter((team) => teams.includes(team)),
      );
    }
    assert.deepEqual(day.pools["Senior/Pool A"], SENIOR.teams);
  });

  step(
    "schedules every pool round on the courts and at the times the builder lays out",
    async () => {
      await press(session, "Schedule →", { within: CONTEXT_BAR });
      await waitForText(session, "No schedule yet");
      await waitForText(
        session,
        "Now that pools have been assigned for all divisions, it's time to generate matches.",
      );
      await press(session, "Generate schedule", {
        within: 'main [role=toolbar][aria-label="Schedule tools"]',
      });
      await waitForText(session, "Pool schedule generated.");

      const list = 'main ol[aria-label="Match schedule"]';
      const rows = await eventually(async () => {
        const shown = await texts(session, "li", { within: list });
        assert.equal(shown.length, SCHEDULE.length, "one row per pool match");
        return shown;
      });
      let previousTime = "";
      day.schedule = rows.map((text, index) => {
        const match = SCHEDULE_ROW.exec(text);
        assert.ok(match, `schedule row ${index + 1} reads ${JSON.stringify(text)}`);
        const [, time, date, court, divisionName, pool, round, teamA, teamB, status] = match;
        const expected = SCHEDULE[index];
        assert.deepEqual(
          { time, court: Number(court), division: divisionName, pool, round: Number(round) },
          {
            time: expected.time,
            court: expected.court,
            division: expected.division,
            pool: expected.pool,
            round: expected.round,
          },
          `schedule row ${index + 1}`,
        );
        assert.equal(
          date !== undefined,
          time !== previousTime,
          `row ${index + 1} shows its date when the time changes`,
        );
        assert.equal(status, "Scheduled");
        previousTime = time;
        return { ...expected, teamA, teamB };
      });

      // Within each pool every team plays once a round and meets every other
      // team once over the three rounds.
      for (const [key, teams] of Object.entries(day.pools)) {
        const matches = day.schedule.filter((row) => `${row.division}/${row.pool}` === key);
        const pairs = matches.map((row) => [row.teamA, row.teamB].sort().join(" & "));
        const everyPair = teams.flatMap((a, i) =>
          teams.slice(i + 1).map((b) => [a, b].sort().join(" & ")),
        );
        assert.deepEqual([...pairs].sort(), everyPair.sort(), `${key} plays each pairing once`);
        for (const round of [1, 2, 3]) {
          const playing = matches
            .filter((row) => row.round === round)
            .flatMap((row) => [row.teamA, row.teamB]);
          assert.deepEqual([...playing].sort(), [...teams].sort(), `${key} round ${round}`);
        }
      }
    },
  );

  step("takes every pool result typed into the score boxes", async () => {
    await press(session, "Enter results", { within: SECTIONS });
    for (const [index, row] of day.schedule.entries()) {
      const card = [["main article", `Court ${row.court} ${row.time}`]];
      await linesInclude(card, `${row.division} — ${row.pool} · Round ${row.round}`);
      const [scoreA, scoreB] = poolScores(row);
      const [boxA, boxB] = [`${row.teamA} score`, `${row.teamB} score`];
      await type(session, boxA, String(scoreA), { within: card });
      if (index === 0) {
        // Equal scores are refused on the card until one is changed.
        await type(session, boxB, String(scoreA), { within: card });
        await linesInclude(card, "A match must have one final winner.");
        await type(session, boxB, String(scoreB), { within: card, replace: true });
        await eventually(async () =>
          assert.equal((await names(session, "[role=alert]", { within: card })).length, 0),
        );
      } else {
        await type(session, boxB, String(scoreB), { within: card });
      }
      await linesInclude(card, "✓ Completed");
      assert.deepEqual(
        [
          await valueOf(session, boxA, { within: card }),
          await valueOf(session, boxB, { within: card }),
        ],
        [String(scoreA), String(scoreB)],
        `${row.teamA} against ${row.teamB}`,
      );
    }

    await press(session, "Schedule", { within: SECTIONS });
    await waitForText(session, "No scheduled matches remaining");
    await choose(session, "Display", "Show all", { within: "main" });
    await eventually(async () => {
      const rows = await texts(session, "li", { within: 'main ol[aria-label="Match schedule"]' });
      assert.equal(rows.filter((row) => row.endsWith("\nCompleted")).length, SCHEDULE.length);
    });
    // Every result is in the database row.
    await waitForStored((stored) =>
      assert.ok(stored.matches.every((match) => match.status === "completed")),
    );
  });

  step("ranks every pool, the three-way tie by a recorded draw", async () => {
    await press(session, "Standings", { within: SECTIONS });
    for (const [key, plan] of Object.entries(POOL_PLAY)) {
      const [divisionName, poolName] = key.split("/");
      const [header, ...rows] = await standings(divisionName, poolName);
      assert.deepEqual(header, STANDINGS_HEADER);
      const teams = day.pools[key];
      const expected = plan.standings.map(([place, ...figures], rank) => [
        String(rank + 1),
        place === undefined ? rows[rank][1] : teams[place],
        ...figures,
      ]);
      assert.deepEqual(rows, expected, `standings of ${key}`);
      if (plan.tied) {
        day.tieOrder = rows.slice(0, 3).map((row) => row[1]);
        assert.deepEqual([...day.tieOrder].sort(), plan.tied.map((place) => teams[place]).sort());
      }
    }
  });

  step("keeps everything, the tie's order included, through a restart", async () => {
    // The draw is stored under the tied teams' group.
    const before = await waitForStored((stored) =>
      assert.ok(tieDraws(stored, day.tieOrder).recorded, `a draw for ${day.tieOrder}`),
    );
    const { draws } = tieDraws(before.envelope.tournament, day.tieOrder);
    assert.deepEqual(
      [...draws].sort((a, b) => b - a),
      draws,
      "the higher draw ranks higher",
    );

    await endProgram();
    await startProgram();
    assert.match(await waitForList(session), new RegExp(EVENT.name));
    await press(session, new RegExp(EVENT.name), { within: "#tournament-list" });
    await press(session, "Standings", { within: SECTIONS });
    const [, ...rows] = await standings("Open", "Pool A");
    assert.deepEqual(
      rows.slice(0, 3).map((row) => row[1]),
      day.tieOrder,
    );
    const [after] = storedRecords();
    assert.deepEqual(after.envelope.tournament, before.envelope.tournament, "reopened as saved");
  });

  step("builds both brackets from the standings", async () => {
    await press(session, "Playoffs", { within: SECTIONS });
    await waitForText(session, "Pool play completed");
    await press(session, "Generate all brackets", { within: "main" });
    await waitForText(session, "Playoff brackets created (2 divisions).");

    const seeded = seededSemifinals(day.tieOrder, day.pools["Open/Pool B"]);
    for (const [divisionName, semifinals] of Object.entries(seeded)) {
      // The third-place caption is drawn in capitals.
      await linesInclude(division(divisionName), "Semifinals", "Finals", "BRONZE");
      const cards = playoffCards(divisionName);
      for (const [n, sides] of semifinals.entries()) await waitForSides(cards.semifinals[n], sides);
      await waitForSides(cards.final, ["Winner of Semifinals 1", "Winner of Semifinals 2"]);
      await waitForSides(cards.bronze, ["Loser of Semifinal 1", "Loser of Semifinal 2"]);
    }
    day.seeded = seeded;
  });

  step("plays both brackets through the final and the Bronze match", async () => {
    for (const [divisionName, semifinals] of Object.entries(day.seeded)) {
      const plan = PLAYOFFS[divisionName];
      const cards = playoffCards(divisionName);
      const winners = [];
      const losers = [];
      // Each saved result leaves the focus on the next open match of the bracket.
      for (const [n, sides] of semifinals.entries()) {
        const scores = plan.semifinals[n];
        await playMatch(cards.semifinals[n], sides, scores);
        winners.push(scores[0] > scores[1] ? sides[0] : sides[1]);
        losers.push(scores[0] > scores[1] ? sides[1] : sides[0]);
        await focusOn(`${n === 0 ? semifinals[1][0] : winners[0]} score`);
      }
      await playMatch(cards.final, winners, plan.final);
      await focusOn(`${losers[0]} score`);
      await playMatch(cards.bronze, losers, plan.bronze);
      await focusOn("Update result");
    }
  });

  step(
    "a semifinal corrected after the final asks first, then clears the final and the Bronze match",
    async () => {
      const cards = playoffCards(CORRECTION.division);
      const semifinal = cards.semifinals[0];
      await press(session, "Update result", { within: semifinal });
      const [boxA, boxB] = CORRECTION.sides.map((team) => `${team} score`);
      assert.deepEqual(
        [
          await valueOf(session, boxA, { within: semifinal }),
          await valueOf(session, boxB, { within: semifinal }),
        ],
        CORRECTION.was,
      );
      await type(session, boxA, CORRECTION.now[0], { within: semifinal, replace: true });
      await type(session, boxB, CORRECTION.now[1], { within: semifinal, replace: true });
      // The driver has no keyboard here (WebKitWebDriver answers key input
      // with "unsupported operation"), so the card's form is sent by its
      // button, which keeps its name while the card is edited, rather than
      // by Enter.
      assert.equal(
        await pressAndAccept(session, "Update result", { within: semifinal }),
        CORRECTION.question,
      );
      const [teamA, teamB] = CORRECTION.sides;
      const [scoreA, scoreB] = CORRECTION.now;
      await eventually(async () =>
        assert.deepEqual(await lines(session, semifinal), [
          teamA,
          scoreA,
          teamB,
          scoreB,
          "Update result",
        ]),
      );
      await eventually(async () =>
        assert.deepEqual(await lines(session, cards.final), [...CORRECTION.final, "Save result"]),
      );
      await eventually(async () =>
        assert.deepEqual(await lines(session, cards.bronze), [...CORRECTION.bronze, "Save result"]),
      );
      await playMatch(cards.final, CORRECTION.final, CORRECTION.replay.final);
      await playMatch(cards.bronze, CORRECTION.bronze, CORRECTION.replay.bronze);
      await waitForStored((stored) =>
        assert.deepEqual(
          storedFinal(stored, CORRECTION.division),
          CORRECTION.storedFinal,
          "the final holds only the result played by its present teams",
        ),
      );
    },
  );

  step("the database row holds the whole day as played", async () => {
    const [row] = storedRecords();
    assert.deepEqual(
      [row.name, row.schemaVersion, row.envelope.format, row.envelope.schemaVersion],
      [EVENT.name, 1, "meloran", 1],
    );
    const stored = row.envelope.tournament;
    assert.deepEqual(
      [stored.name, stored.date, stored.location, stored.courtCount],
      [EVENT.name, EVENT.date, EVENT.location, EVENT.courts],
    );
    assert.deepEqual(
      stored.divisions.map((d) => [
        d.name,
        d.poolCount,
        d.poolRoundCount,
        d.playoffTeamCount,
        d.startTime,
      ]),
      STORED_DIVISIONS,
    );
    assert.deepEqual(
      stored.divisions.map((d) =>
        stored.teams.filter((team) => team.divisionId === d.id).map((team) => team.name),
      ),
      EVENT.divisions.map((d) => d.teams),
    );
    assert.deepEqual(storedPoolMatches(stored), playedPoolMatches(day.schedule, day.pools));
    assert.deepEqual(
      stored.playoffMatches.map((match) => match.status),
      stored.playoffMatches.map(() => "completed"),
    );
    assert.equal(stored.playoffMatches.length, 8);
  });

  it("raises no error in the page all day", async () => {
    if (session) await endProgram();
    assert.deepEqual(problems, []);
  });
});
