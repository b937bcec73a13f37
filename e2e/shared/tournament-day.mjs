// A whole tournament day, the same in both editions: the operator creates the
// event, sets up two divisions and their teams, generates pools and the court
// schedule, types every pool result, reads the standings (a three-way tie
// settled by a recorded draw and said so, which must survive the tournament
// being opened again), plays both brackets through the final and the Bronze
// match and corrects a semifinal after the final (which asks first and clears
// the final and the Bronze match, played again); the stored record then holds
// the day as played.
//
// The day says what to do and checks what the screens and the store show;
// each edition's driver does it through its own harness (a Playwright page
// for the web edition, WebDriver for the desktop program) and names the
// places of the screen it is asked about:
//
//   "page", "main", "aside" (the tournament's sidebar), "contextBar",
//   "dialog" (the create dialog), "scheduleTools", "schedule" (the list of
//   matches), { group } (a division's card on the Divisions screen),
//   { region } (a named part of the screen, such as "Teams"), { division }
//   (a division's block where every division shows), { division, pool }
//   (a pool's card in it), { card } (a result card by its court and time),
//   { division, playoff: "semifinal" | "final" | "bronze", n }.
//
// `driver.focused(place)` answers the name (label or text) of the focused
// control when it is inside `place`, else null.
//
// The steps share one window and run in order; once one fails, the later
// ones are skipped and the failed one reports what the window showed. A look
// (a check that changes nothing) fails alone and the day goes on.
import assert from "node:assert/strict";
import { describe } from "node:test";
import {
  CORRECTION,
  EVENT,
  PLAYOFFS,
  POOL_PLAY,
  SCHEDULE,
  SCHEDULE_ROW,
  STANDINGS_HEADER,
  STORED_DIVISIONS,
  playedPoolMatches,
  plannedScores,
  seededSemifinals,
  storedFinal,
  storedPoolMatches,
  tieDraws,
} from "./spring-open-expected.mjs";
import { stepKinds } from "./step-kinds.mjs";

const [OPEN, SENIOR] = EVENT.divisions;

/** The timings every new division starts with. */
const TIMING = {
  "Start time": "2025-05-03T09:00",
  "Warm-up minutes": "2",
  "Game minutes": "13",
  "Minimum rest minutes": "15",
};

/** What the day has shown so far, for the later steps. */
export function newDay() {
  return {
    /** "Division/Pool" -> the pool card's team names, in order. */
    pools: {},
    /** The schedule rows as read, with the teams of each match. */
    schedule: [],
    /** The order of the tie in Open's Pool A, ranks 1 to 3. */
    tieOrder: [],
    /** Each division's semifinal pairings, side A first. */
    seeded: {},
    /** The tournament as last stored, once the day is played. */
    stored: undefined,
  };
}

/** Retries `check` until it passes, for at most `waitMs`. */
export async function eventually(check, waitMs) {
  const deadline = Date.now() + waitMs;
  for (;;) {
    try {
      return await check();
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}

const spaced = (text) => text.replace(/\s+/g, " ").trim();

/**
 * The day in the edition `driver` drives. `driver.edition` names it ("the web
 * edition"); `driver.reopening` names how the tournament is opened again ("a
 * reload"); `driver.storedAs` is what the store's own wrapping of the record
 * holds (its file or row name). `lastSteps(kinds, day)` adds the edition's own
 * steps after the common ones.
 */
export function tournamentDay(driver, lastSteps = () => {}) {
  const day = newDay();
  const { step, look } = stepKinds((t) => driver.report(t));
  const wait = (check) => eventually(check, driver.waitMs);
  const shoot = (screen) => driver.shoot?.(screen);

  /** Waits until the lines of `place` include every one of `wanted`. */
  const linesInclude = (place, ...wanted) =>
    wait(async () => {
      const shown = (await driver.lines(place)) ?? [];
      for (const line of wanted) assert.ok(shown.includes(line), `${line} among ${shown}`);
    });

  const pool = (division, name) => ({ division, pool: name });
  const playoffCards = (division) => ({
    semifinals: [0, 1].map((n) => ({ division, playoff: "semifinal", n })),
    final: { division, playoff: "final" },
    bronze: { division, playoff: "bronze" },
  });

  /** Types a playoff result and saves it; resolves once the card shows it. */
  async function playMatch(card, [teamA, teamB], [scoreA, scoreB]) {
    await driver.type(`${teamA} score`, String(scoreA), card);
    await driver.type(`${teamB} score`, String(scoreB), card);
    await driver.press("Save result", card);
    await wait(async () =>
      assert.deepEqual(await driver.lines(card), [
        teamA,
        String(scoreA),
        teamB,
        String(scoreB),
        "Update result",
      ]),
    );
  }

  /** Waits until the focus is on the control of `place` named `name` (its label or text). */
  const focusOn = (place, name) =>
    wait(async () => assert.equal(await driver.focused(place), name, "the focused control"));

  /** Both sides' team names as a not yet played card shows them. */
  const waitForSides = (card, sides) =>
    wait(async () =>
      assert.deepEqual(((await driver.lines(card)) ?? []).slice(0, 2), sides, "the card's teams"),
    );

  /** A pool's standings table, once it counts all six matches: heading row, then one per team. */
  async function standings(divisionName, poolName) {
    const card = pool(divisionName, poolName);
    await linesInclude(card, "6 matches played");
    return driver.table(card);
  }

  describe(`a tournament day in ${driver.edition}`, () => {
    step("creates the tournament from the home screen", async () => {
      await driver.start();
      await driver.waitForText("Time to get pickling!");
      await shoot("home-empty");

      await driver.press("+ New tournament", "page");
      await driver.fill("Tournament name", EVENT.name, "dialog");
      await driver.fill("Date", EVENT.date, "dialog");
      await driver.fill("Courts", String(EVENT.courts), "dialog");
      await driver.fill("Location", EVENT.location, "dialog");
      await shoot("create-dialog");
      await driver.press("Create tournament", "dialog");
      await driver.notice("Tournament created.");

      await driver.waitForHeading(EVENT.name, "aside");
      await linesInclude("aside", EVENT.name, "May 3, 2025");
      await driver.waitForHeading(EVENT.name, "main");
    });

    step("sets up the two divisions and their settings", async () => {
      await driver.goTo("Divisions");
      for (const [index, { name, settings }] of EVENT.divisions.entries()) {
        await driver.fill("New division name", name, "main", { enter: index === 0 });
        if (index > 0) await driver.press("+ Add division");
        await driver.notice("Division added.");
        // A new division is the current one: its card holds the settings.
        const card = { group: name };
        for (const [label, value] of Object.entries(TIMING)) {
          assert.equal(await driver.value(label, card), value, label);
        }
        for (const [label, value] of Object.entries(settings)) {
          await driver.fill(label, value, card, { leave: true });
          assert.equal(await driver.value(label, card), value, label);
        }
      }
      await linesInclude({ group: OPEN.name }, "0 teams");
      await shoot("divisions");
    });

    step("registers each division's teams", async () => {
      await driver.press("Open division →", { group: OPEN.name });
      for (const [index, { name, teams }] of EVENT.divisions.entries()) {
        if (index > 0) await driver.choose("Division", name, "contextBar");
        await linesInclude("main", name, "No teams in this division yet.");
        for (const team of teams) {
          await driver.fill("New team name", team, "main", { enter: true });
          await linesInclude("main", team);
        }
        await linesInclude({ region: "Teams" }, `${teams.length} teams`);
      }
      await driver.goTo("Teams");
      for (const { name, teams } of EVENT.divisions) {
        await linesInclude({ division: name }, `${teams.length} teams`);
      }
      await shoot("teams");
    });

    step("generates the pools of both divisions", async () => {
      await driver.press("Pools →", "contextBar");
      await driver.waitForHeading("Ready to build pools");
      await driver.press("Generate all pools");
      await driver.notice("Pools generated. (2 divisions.)");
      await driver.waitForButton("⤨ Re-randomize all", "contextBar");

      for (const [divisionName, poolNames] of [
        [OPEN.name, ["Pool A", "Pool B"]],
        [SENIOR.name, ["Pool A"]],
      ]) {
        for (const poolName of poolNames) {
          const card = pool(divisionName, poolName);
          await linesInclude(card, "4 teams");
          day.pools[`${divisionName}/${poolName}`] = (await driver.poolPickers(card)).map((label) =>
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
      await shoot("pools");
    });

    step(
      "schedules every pool round on the courts and at the times the builder lays out",
      async () => {
        await driver.press("Schedule →", "contextBar");
        await driver.waitForHeading("No schedule yet");
        await driver.waitForText(
          "Now that pools have been assigned for all divisions, it's time to generate matches.",
        );
        await driver.press("Generate schedule", "scheduleTools");
        await driver.notice("Pool schedule generated.");

        const rows = await wait(async () => {
          const shown = await driver.scheduleRows();
          assert.equal(shown.length, SCHEDULE.length, "one row per pool match");
          return shown;
        });
        let previousTime = "";
        day.schedule = rows.map((text, index) => {
          const match = SCHEDULE_ROW.exec(text);
          assert.ok(match, `schedule row ${index + 1} reads ${JSON.stringify(text)}`);
          const [, time, date, court, divisionName, poolName, round, teamA, teamB, status] = match;
          const expected = SCHEDULE[index];
          assert.deepEqual(
            {
              time,
              court: Number(court),
              division: divisionName,
              pool: poolName,
              round: Number(round),
            },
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

        // Within each pool every team plays once a round and meets every
        // other team once over the three rounds.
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
        await shoot("schedule");

        await driver.press("Score sheets →", "contextBar");
        await shoot("score-sheets");
      },
    );

    step("takes every pool result typed into the score boxes", async () => {
      await driver.goTo("Enter results");
      for (const [index, row] of day.schedule.entries()) {
        const card = { card: `Court ${row.court} ${row.time}` };
        await linesInclude(card, `${row.division} — ${row.pool} · Round ${row.round}`);
        const [scoreA, scoreB] = plannedScores(day.pools, row);
        const [boxA, boxB] = [`${row.teamA} score`, `${row.teamB} score`];
        await driver.type(boxA, String(scoreA), card);
        if (index === 0) {
          // Equal scores are refused on the card until one is changed.
          await driver.type(boxB, String(scoreA), card);
          await wait(async () =>
            assert.deepEqual(await driver.alerts(card), ["A match must have one final winner."]),
          );
          await driver.type(boxB, String(scoreB), card, { replace: true });
          await wait(async () => assert.deepEqual(await driver.alerts(card), []));
        } else {
          await driver.type(boxB, String(scoreB), card);
        }
        await linesInclude(card, "✓ Completed");
        assert.deepEqual(
          [await driver.value(boxA, card), await driver.value(boxB, card)],
          [String(scoreA), String(scoreB)],
          `${row.teamA} against ${row.teamB}`,
        );
      }
      await shoot("results");

      await driver.goTo("Schedule");
      await driver.waitForHeading("No scheduled matches remaining");
      await driver.choose("Display", "Show all", "main");
      await wait(async () => {
        const rows = await driver.scheduleRows();
        assert.equal(rows.filter((row) => row.endsWith("\nCompleted")).length, SCHEDULE.length);
      });
      // Every result is stored.
      await driver.stored((stored) =>
        assert.ok(stored.matches.every((match) => match.status === "completed")),
      );
    });

    step("ranks every pool, the three-way tie by a recorded draw", async () => {
      await driver.goTo("Standings");
      for (const [key, plan] of Object.entries(POOL_PLAY)) {
        const [divisionName, poolName] = key.split("/");
        const card = pool(divisionName, poolName);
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
          // Each tied row says what placed it, and its team cell is described by that line.
          const [first, second, third] = day.tieOrder;
          const draw = "by a recorded draw, level on every tie-break.";
          assert.deepEqual((await driver.listItems(card)).map(spaced), [
            `${first} Ahead of ${second} ${draw}`,
            `${second} Ahead of ${third} ${draw}`,
            `${third} Behind ${second} ${draw}`,
          ]);
          assert.equal(
            spaced((await driver.describedBy(first, card)) ?? ""),
            `Ahead of ${second} ${draw}`,
          );
        }
        // The "+/-" heading keeps its words and is explained beside the table.
        assert.match(
          (await driver.headerTitle("+/-", card)) ?? "",
          /^\+\/- is the average points margin per game/,
        );
      }
      await shoot("standings");
    });

    step(`keeps everything, the tie's order included, through ${driver.reopening}`, async () => {
      // The draw is stored under the tied teams' group.
      const before = await driver.stored((stored) =>
        assert.ok(tieDraws(stored, day.tieOrder).recorded, `a draw for ${day.tieOrder}`),
      );
      const { draws } = tieDraws(before.envelope.tournament, day.tieOrder);
      assert.deepEqual(
        [...draws].sort((a, b) => b - a),
        draws,
        "the higher draw ranks higher",
      );

      await driver.reopen(EVENT.name);
      await driver.goTo("Standings");
      const [, ...rows] = await standings("Open", "Pool A");
      assert.deepEqual(
        rows.slice(0, 3).map((row) => row[1]),
        day.tieOrder,
      );
      const after = await driver.stored();
      assert.deepEqual(
        after.envelope.tournament,
        before.envelope.tournament,
        "the reopened tournament is the one saved",
      );
    });

    step("builds both brackets from the standings", async () => {
      await driver.goTo("Playoffs");
      await driver.waitForHeading("Pool play completed");
      await driver.press("Generate all brackets");
      await driver.notice("Playoff brackets created (2 divisions).");

      const seeded = seededSemifinals(day.tieOrder, day.pools["Open/Pool B"]);
      for (const [divisionName, semifinals] of Object.entries(seeded)) {
        const block = { division: divisionName };
        for (const column of ["Semifinals", "Finals"]) {
          await driver.waitForHeading(column, block, { exact: true });
        }
        // The third-place caption is drawn in capitals.
        await linesInclude(block, "BRONZE");
        const cards = playoffCards(divisionName);
        for (const [n, sides] of semifinals.entries()) {
          await waitForSides(cards.semifinals[n], sides);
        }
        await waitForSides(cards.final, ["Winner of Semifinals 1", "Winner of Semifinals 2"]);
        await waitForSides(cards.bronze, ["Loser of Semifinal 1", "Loser of Semifinal 2"]);
      }
      day.seeded = seeded;
      await shoot("playoffs-bracket");
    });

    look("the context bar offers to regenerate the brackets and to export", async () => {
      for (const name of ["↻ Regenerate all brackets", "Export"]) {
        await driver.waitForButton(name, "contextBar");
      }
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
          if (n === 0) await focusOn(cards.semifinals[1], `${semifinals[1][0]} score`);
          else await focusOn(cards.final, `${winners[0]} score`);
        }
        await playMatch(cards.final, winners, plan.final);
        await focusOn(cards.bronze, `${losers[0]} score`);
        await playMatch(cards.bronze, losers, plan.bronze);
        await focusOn(cards.bronze, "Update result");
      }
      await shoot("playoffs-played");
    });

    step(
      "a semifinal corrected after the final asks first, then clears the final and the Bronze match",
      async () => {
        const cards = playoffCards(CORRECTION.division);
        const semifinal = cards.semifinals[0];
        await driver.press("Update result", semifinal);
        const [boxA, boxB] = CORRECTION.sides.map((team) => `${team} score`);
        assert.deepEqual(
          [await driver.value(boxA, semifinal), await driver.value(boxB, semifinal)],
          CORRECTION.was,
        );
        await driver.type(boxA, CORRECTION.now[0], semifinal, { replace: true });
        await driver.type(boxB, CORRECTION.now[1], semifinal, { replace: true });
        const asked = await driver.sendCard(semifinal, boxB);
        const [teamA, teamB] = CORRECTION.sides;
        const [scoreA, scoreB] = CORRECTION.now;
        await wait(async () =>
          assert.deepEqual(await driver.lines(semifinal), [
            teamA,
            scoreA,
            teamB,
            scoreB,
            "Update result",
          ]),
        );
        assert.deepEqual(asked, [CORRECTION.question]);
        await wait(async () =>
          assert.deepEqual(await driver.lines(cards.final), [...CORRECTION.final, "Save result"]),
        );
        await wait(async () =>
          assert.deepEqual(await driver.lines(cards.bronze), [...CORRECTION.bronze, "Save result"]),
        );
        await shoot("playoffs-corrected");

        await playMatch(cards.final, CORRECTION.final, CORRECTION.replay.final);
        await playMatch(cards.bronze, CORRECTION.bronze, CORRECTION.replay.bronze);
        await driver.stored((stored) =>
          assert.deepEqual(
            storedFinal(stored, CORRECTION.division),
            CORRECTION.storedFinal,
            "the final holds only the result played by its present teams",
          ),
        );
      },
    );

    step("the store holds the whole day as played", async () => {
      const { envelope, wrapping } = await driver.stored();
      assert.deepEqual(wrapping, driver.storedAs);
      assert.deepEqual([envelope.format, envelope.schemaVersion], ["meloran", 1]);
      const stored = envelope.tournament;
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
      day.stored = stored;
    });

    lastSteps({ step, look }, day);
  });
}
