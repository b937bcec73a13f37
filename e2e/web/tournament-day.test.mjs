// A whole tournament day in the web edition, end to end in Chromium, run the
// way an operator runs it: clicks, typing and keys on controls found by their
// role and their name. The operator creates the event, sets up two divisions
// and their teams, generates pools and the court schedule, types every pool
// result, reads the standings (a three-way tie settled by a recorded draw,
// which must survive a reload), plays both brackets through the final and the
// Bronze match, corrects a semifinal after the final (which asks first and
// clears the final and the Bronze match, played again), then deletes the
// tournament (its backup downloads first) and restores it from that backup.
// Every screen is photographed at a laptop's width and at a phone's.
//
// The event (fixtures/spring-open.json) and what its day should show and keep
// (fixtures/spring-open-expected.mjs) are shared with the desktop edition's
// day.
//
// Last, re-randomizing the pools asks its question and starts pool play over.
//
// With KOVARRA_WEB_OFFLINE=1 the host is stopped as soon as the offline
// worker has installed: the whole day runs with no network.
//
// The steps share one window and run in order; once one fails, the later ones
// are skipped, and the failed one reports what the window showed.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { axeViolations } from "./accessibility.mjs";
import {
  captureDownload,
  launchBrowser,
  openPage,
  reportPage,
  screenshot,
  startSite,
  TIMEOUT_MS,
  waitForWorker,
} from "./harness.mjs";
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
} from "./fixtures/spring-open-expected.mjs";

const [OPEN, SENIOR] = EVENT.divisions;

const WIDE = { width: 1280, height: 800 };
const NARROW = { width: 390, height: 844 };
let site;
let browser;
let session;
let page;
/** The confirmation questions the page asked; each was accepted. */
const questions = [];
/** What the narrow window scrolls sideways for or cuts off, screen by screen. */
const cramped = [];
/** What axe-core finds on each screen, at each width. */
const inaccessible = [];
let broken = false;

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
  /** The tournament as the last backup read held it. */
  backup: undefined,
};

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
  session = await openPage(browser, { url: site.url, viewport: WIDE, timezoneId: ZONE });
  page = session.page;
  if (process.env.KOVARRA_WEB_OFFLINE === "1") {
    // The whole day with the network off from the first load after install.
    await waitForWorker(page);
    await site.stop();
  }
  page.on("dialog", (dialog) => {
    questions.push(dialog.message());
    void dialog.accept();
  });
});

after(async () => {
  try {
    await session?.close();
    await browser?.close();
  } finally {
    await site?.stop();
  }
});

/**
 * One step of the day, skipped once an earlier step has failed. A step that
 * fails reports what the window showed and stops the day; a look (a check
 * that changes nothing) fails alone and the day goes on.
 */
function step(name, body, { look = false } = {}) {
  it(name, async (t) => {
    if (broken) return t.skip("an earlier step of the day failed");
    try {
      await body(t);
    } catch (error) {
      if (!look) broken = true;
      await reportPage(session, t);
      throw error;
    }
  });
}

function look(name, body) {
  step(name, body, { look: true });
}

// ---------------------------------------------------------------- finding

function sidebar(label) {
  return page
    .getByRole("navigation", { name: "Sections" })
    .getByRole("button", { name: label, exact: true });
}

function contextBar() {
  return page.getByRole("toolbar", { name: "Division tools" });
}

function main() {
  return page.getByRole("main");
}

/** A division's block on a screen that shows every division. */
function division(name) {
  return main().getByRole("region", { name, exact: true });
}

/** Waits until the notice says `text`. */
function notice(text) {
  return page.getByRole("status").filter({ hasText: text }).waitFor();
}

/** Retries `check` until it passes, for at most the page's usual wait. */
async function eventually(check) {
  const deadline = Date.now() + TIMEOUT_MS;
  for (;;) {
    try {
      return await check();
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}

/** The visible lines of text of an element. */
async function lines(locator) {
  return (await locator.innerText())
    .split("\n")
    .map((line) => line.trim())
    .filter(Boolean);
}

/** Types into a box after selecting what it holds, as an operator retypes. */
async function retype(box, text) {
  await box.click();
  await box.press("ControlOrMeta+a");
  await box.pressSequentially(text);
}

// ---------------------------------------------------------------- pictures

async function settle(size) {
  await page.setViewportSize(size);
  const narrow = size.width <= 650;
  await page.waitForFunction(
    (wanted) => matchMedia("(max-width: 650px)").matches === wanted,
    narrow,
  );
  const open = (await page.getByRole("complementary", { name: "Tournament" }).count()) > 0;
  if (!open) return;
  const frame = narrow
    ? page.getByRole("navigation", { name: "Previous and next" })
    : page.getByRole("navigation", { name: "Sections" });
  await frame.waitFor();
}

/**
 * The controls and texts drawn past the window's right edge, where an
 * overflow box hides them instead of the page scrolling sideways: each as its
 * tag and name or text.
 */
function controlsPastTheEdge() {
  return page.evaluate(() => {
    const edge = document.documentElement.clientWidth;
    const found = [];
    for (const element of document.querySelectorAll(
      "button, input, select, textarea, a, h1, h2, h3, p, td, th",
    )) {
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      if (box.width === 0 || box.height === 0 || style.visibility === "hidden") continue;
      if (box.right > edge + 0.5) {
        const name =
          element.getAttribute("aria-label") ||
          element.labels?.[0]?.innerText ||
          element.innerText ||
          "";
        found.push(
          `<${element.tagName.toLowerCase()}> ${JSON.stringify(name.trim().slice(0, 40))}`,
        );
      }
    }
    return found;
  });
}

/**
 * Photographs the current screen in the wide and in the narrow window, as
 * day-{screen}-{width}.png, notes what the page scrolls sideways for or cuts
 * off at the right edge and what axe-core finds, and leaves the window wide.
 */
async function shoot(screen) {
  for (const size of [WIDE, NARROW]) {
    await settle(size);
    // From the top, so the sticky sidebar and the fixed bars sit where an
    // operator who opens the screen sees them.
    await page.evaluate(() => window.scrollTo(0, 0));
    await screenshot(page, `day ${screen} ${size.width}`);
    const overflow = await page.evaluate(
      () => document.documentElement.scrollWidth - document.documentElement.clientWidth,
    );
    if (overflow > 0) cramped.push(`${screen}: ${overflow}px wider than a ${size.width}px window`);
    for (const control of await controlsPastTheEdge()) {
      cramped.push(`${screen}: ${control} runs past the right edge of a ${size.width}px window`);
    }
    for (const violation of await axeViolations(page)) {
      inaccessible.push(`${screen} at ${size.width}px: ${violation}`);
    }
  }
  await settle(WIDE);
}

// ---------------------------------------------------------------- reading

/** Downloads the backup through the sidebar's "Export" and reads it. */
async function exportBackup() {
  const file = await captureDownload(page, () =>
    page
      .getByRole("complementary", { name: "Tournament" })
      .getByRole("button", { name: "Export" })
      .click(),
  );
  return { ...file, envelope: JSON.parse(file.text) };
}

/** The table of a pool's standings card: one list of cells per row. */
async function standingsTable(divisionName, poolName) {
  const card = division(divisionName).getByRole("article", { name: poolName, exact: true });
  const rows = await card.getByRole("row").allInnerTexts();
  return rows.map((row) => row.split("\t").map((cell) => cell.trim()));
}

/** A pool's teams by their places on its card. */
function teamsOf(poolKey) {
  const teams = day.pools[poolKey];
  assert.ok(teams, `no pool ${poolKey}`);
  return teams;
}

/** The score each side of a pool match gets, from the pool's plan. */
function poolScores(row) {
  return plannedScores(day.pools, row);
}

function playoffCards(divisionName) {
  const block = division(divisionName);
  return {
    semifinals: [0, 1].map((n) => block.getByRole("article", { name: "Semifinals" }).nth(n)),
    final: block.getByRole("article", { name: "Finals", exact: true }),
    bronze: block.getByRole("article", { name: "Third Place", exact: true }),
  };
}

/** Types a playoff result and saves it; resolves once the card shows it. */
async function playMatch(card, [teamA, teamB], [scoreA, scoreB]) {
  await card
    .getByRole("textbox", { name: `${teamA} score`, exact: true })
    .pressSequentially(String(scoreA));
  await card
    .getByRole("textbox", { name: `${teamB} score`, exact: true })
    .pressSequentially(String(scoreB));
  await card.getByRole("button", { name: "Save result" }).click();
  await eventually(async () =>
    assert.deepEqual(await lines(card), [
      teamA,
      String(scoreA),
      teamB,
      String(scoreB),
      "Update result",
    ]),
  );
}

/** Both sides' team names as a not yet played card shows them. */
async function waitForSides(card, sides) {
  await eventually(async () =>
    assert.deepEqual((await lines(card)).slice(0, 2), sides, "the card's two teams"),
  );
}

// ---------------------------------------------------------------- the day

describe("a tournament day in the web edition", () => {
  step("creates the tournament from the home screen", async () => {
    await page.goto(site.url);
    await page.getByText("Time to get pickling!").waitFor();
    await shoot("home-empty");

    await page.getByRole("button", { name: "+ New tournament" }).click();
    const dialog = page.getByRole("dialog", { name: "Set up a tournament" });
    await dialog.getByLabel("Tournament name").fill(EVENT.name);
    await dialog.getByLabel("Date").fill(EVENT.date);
    await dialog.getByLabel("Courts").fill(String(EVENT.courts));
    await dialog.getByLabel("Location").fill(EVENT.location);
    await shoot("create-dialog");
    await dialog.getByRole("button", { name: "Create tournament" }).click();
    await notice("Tournament created.");

    const heading = page.getByRole("complementary", { name: "Tournament" });
    await heading.getByRole("heading", { name: EVENT.name }).waitFor();
    await heading.getByText("May 3, 2025", { exact: true }).waitFor();
    await main().getByRole("heading", { name: EVENT.name }).waitFor();
  });

  step("sets up the two divisions and their settings", async () => {
    await sidebar("Divisions").click();
    const newDivision = main().getByRole("textbox", { name: "New division name" });
    for (const [index, { name, settings }] of EVENT.divisions.entries()) {
      await newDivision.fill(name);
      if (index === 0) await newDivision.press("Enter");
      else await main().getByRole("button", { name: "+ Add division" }).click();
      await notice("Division added.");
      // A new division is the current one: its card holds the settings.
      const card = main().getByRole("group", { name, exact: true });
      assert.equal(await card.getByLabel("Start time").inputValue(), "2025-05-03T09:00");
      const timing = { "Warm-up minutes": "2", "Game minutes": "13", "Minimum rest minutes": "15" };
      for (const [label, value] of Object.entries(timing)) {
        assert.equal(await card.getByLabel(label).inputValue(), value, label);
      }
      for (const [label, value] of Object.entries(settings)) {
        const box = card.getByRole("textbox", { name: label });
        await box.fill(value);
        await box.press("Tab");
        assert.equal(await box.inputValue(), value, label);
      }
    }
    await main()
      .getByRole("group", { name: OPEN.name, exact: true })
      .getByText("0 teams")
      .waitFor();
    await shoot("divisions");
  });

  step("registers each division's teams", async () => {
    await main()
      .getByRole("group", { name: OPEN.name, exact: true })
      .getByRole("button", { name: "Open division →" })
      .click();
    const newTeam = main().getByRole("textbox", { name: "New team name" });
    for (const [index, { name, teams }] of EVENT.divisions.entries()) {
      if (index > 0) await contextBar().getByLabel("Division").selectOption({ label: name });
      await main().getByText(name, { exact: true }).filter({ visible: true }).first().waitFor();
      for (const team of teams) {
        await newTeam.fill(team);
        await newTeam.press("Enter");
        await main().getByText(team, { exact: true }).waitFor();
      }
      await main()
        .getByRole("region", { name: "Teams" })
        .getByText(`${teams.length} teams`, { exact: true })
        .waitFor();
    }
    await sidebar("Teams").click();
    for (const { name, teams } of EVENT.divisions) {
      await division(name).getByText(`${teams.length} teams`, { exact: true }).waitFor();
    }
    await shoot("teams");
  });

  step("generates the pools of both divisions", async () => {
    await contextBar().getByRole("button", { name: "Pools →" }).click();
    await main().getByRole("heading", { name: "Ready to build pools" }).waitFor();
    await main().getByRole("button", { name: "Generate all pools", exact: true }).click();
    await notice("Pools generated. (2 divisions.)");
    await contextBar().getByRole("button", { name: "⤨ Re-randomize all" }).waitFor();

    for (const [divisionName, poolNames] of [
      [OPEN.name, ["Pool A", "Pool B"]],
      [SENIOR.name, ["Pool A"]],
    ]) {
      for (const poolName of poolNames) {
        const card = division(divisionName).getByRole("article", { name: poolName, exact: true });
        await card.getByText("4 teams", { exact: true }).waitFor();
        const pickers = card.getByRole("combobox", { name: /^Move .+ to pool$/ });
        const labels = await pickers.evaluateAll((boxes) => boxes.map((box) => box.ariaLabel));
        day.pools[`${divisionName}/${poolName}`] = labels.map((label) =>
          label.replace(/^Move (.+) to pool$/, "$1"),
        );
      }
    }
    // Pools deal every team of a division once; a card lists its teams in
    // registration order.
    const open = [...teamsOf("Open/Pool A"), ...teamsOf("Open/Pool B")];
    assert.deepEqual([...open].sort(), [...OPEN.teams].sort());
    for (const poolName of ["Pool A", "Pool B"]) {
      const teams = teamsOf(`Open/${poolName}`);
      assert.deepEqual(
        teams,
        OPEN.teams.filter((team) => teams.includes(team)),
      );
    }
    assert.deepEqual(teamsOf("Senior/Pool A"), SENIOR.teams);
    await shoot("pools");
  });

  step(
    "schedules every pool round on the courts and at the times the builder lays out",
    async () => {
      await contextBar().getByRole("button", { name: "Schedule →" }).click();
      await main().getByRole("heading", { name: "No schedule yet" }).waitFor();
      await main()
        .getByText(
          "Now that pools have been assigned for all divisions, it's time to generate matches.",
        )
        .waitFor();
      await main()
        .getByRole("toolbar", { name: "Schedule tools" })
        .getByRole("button", { name: "Generate schedule", exact: true })
        .click();
      await notice("Pool schedule generated.");

      const list = main().getByRole("list", { name: "Match schedule" });
      await list
        .getByRole("listitem")
        .nth(SCHEDULE.length - 1)
        .waitFor();
      const rows = await list
        .getByRole("listitem")
        .evaluateAll((items) => items.map((item) => item.innerText));
      assert.equal(rows.length, SCHEDULE.length, "one row per pool match");
      let previousTime = "";
      day.schedule = rows.map((text, index) => {
        const tidy = text
          .split("\n")
          .map((line) => line.trim())
          .filter(Boolean)
          .join("\n");
        const match = SCHEDULE_ROW.exec(tidy);
        assert.ok(match, `schedule row ${index + 1} reads ${JSON.stringify(tidy)}`);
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
      await shoot("schedule");

      await contextBar().getByRole("button", { name: "Score sheets →" }).click();
      await shoot("score-sheets");
    },
  );

  step("takes every pool result typed into the score boxes", async () => {
    await sidebar("Enter results").click();
    for (const [index, row] of day.schedule.entries()) {
      const card = main().getByRole("article", {
        name: `Court ${row.court} ${row.time}`,
        exact: true,
      });
      await card
        .getByText(`${row.division} — ${row.pool} · Round ${row.round}`, { exact: true })
        .waitFor();
      const [scoreA, scoreB] = poolScores(row);
      const boxA = card.getByRole("textbox", { name: `${row.teamA} score`, exact: true });
      const boxB = card.getByRole("textbox", { name: `${row.teamB} score`, exact: true });
      await boxA.pressSequentially(String(scoreA));
      if (index === 0) {
        // Equal scores are refused on the card until one is changed.
        await boxB.pressSequentially(String(scoreA));
        await card
          .getByRole("alert")
          .filter({ hasText: "A match must have one final winner." })
          .waitFor();
        await retype(boxB, String(scoreB));
        await card.getByRole("alert").waitFor({ state: "detached" });
      } else {
        await boxB.pressSequentially(String(scoreB));
      }
      await card.getByText("Completed").waitFor();
      assert.deepEqual(
        [await boxA.inputValue(), await boxB.inputValue()],
        [String(scoreA), String(scoreB)],
        `${row.teamA} against ${row.teamB}`,
      );
    }
    await shoot("results");

    await sidebar("Schedule").click();
    await main().getByRole("heading", { name: "No scheduled matches remaining" }).waitFor();
    await main().getByLabel("Display").selectOption({ label: "Show all" });
    await eventually(async () =>
      assert.equal(
        await main().getByRole("listitem").filter({ hasText: "Completed" }).count(),
        SCHEDULE.length,
      ),
    );
  });

  step("ranks every pool, the three-way tie by a recorded draw", async () => {
    await sidebar("Standings").click();
    for (const [key, plan] of Object.entries(POOL_PLAY)) {
      const [divisionName, poolName] = key.split("/");
      const card = division(divisionName).getByRole("article", { name: poolName, exact: true });
      await card.getByText("6 matches played", { exact: true }).waitFor();
      const [header, ...rows] = await standingsTable(divisionName, poolName);
      assert.deepEqual(header, STANDINGS_HEADER);
      const teams = teamsOf(key);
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
        assert.deepEqual(await card.getByRole("listitem").allInnerTexts(), [
          `${first} Ahead of ${second} ${draw}`,
          `${second} Ahead of ${third} ${draw}`,
          `${third} Behind ${second} ${draw}`,
        ]);
        const firstTeam = card.getByRole("rowheader", { name: first, exact: true });
        assert.equal(
          await firstTeam.evaluate(
            (cell) => document.getElementById(cell.getAttribute("aria-describedby"))?.textContent,
          ),
          `Ahead of ${second} ${draw}`,
        );
      }
      // The "+/-" heading keeps its words and is explained beside the table.
      const margin = card.getByRole("columnheader", { name: "+/-", exact: true });
      assert.match(
        await margin.getAttribute("title"),
        /^\+\/- is the average points margin per game/,
      );
    }
    await shoot("standings");
  });

  step("keeps everything, the tie's order included, through a reload", async () => {
    const before = await exportBackup();
    const stored = before.envelope.tournament;
    // The draw is stored under the tied teams' group.
    const { recorded, draws } = tieDraws(stored, day.tieOrder);
    assert.ok(recorded, `a draw for ${day.tieOrder.join(", ")}`);
    assert.deepEqual(
      [...draws].sort((a, b) => b - a),
      draws,
      "the higher draw ranks higher",
    );

    await page.reload();
    await page.getByRole("button", { name: new RegExp(EVENT.name) }).click();
    await main().getByRole("heading", { name: EVENT.name }).waitFor();
    await sidebar("Standings").click();
    await division("Open")
      .getByRole("article", { name: "Pool A", exact: true })
      .getByText("6 matches played")
      .waitFor();
    const [, ...rows] = await standingsTable("Open", "Pool A");
    assert.deepEqual(
      rows.slice(0, 3).map((row) => row[1]),
      day.tieOrder,
    );

    const after = await exportBackup();
    assert.deepEqual(after.envelope.tournament, stored, "the reopened tournament is the one saved");
    day.backup = stored;
  });

  step("builds both brackets from the standings", async () => {
    await sidebar("Playoffs").click();
    await main().getByRole("heading", { name: "Pool play completed" }).waitFor();
    await main().getByRole("button", { name: "Generate all brackets", exact: true }).click();
    await notice("Playoff brackets created (2 divisions).");

    const seeded = seededSemifinals(day.tieOrder, teamsOf("Open/Pool B"));
    for (const [divisionName, semifinals] of Object.entries(seeded)) {
      const block = division(divisionName);
      for (const column of ["Semifinals", "Finals"]) {
        await block.getByRole("heading", { name: column, exact: true }).waitFor();
      }
      await block.getByText("Bronze", { exact: true }).waitFor();
      const cards = playoffCards(divisionName);
      for (const [n, sides] of semifinals.entries()) await waitForSides(cards.semifinals[n], sides);
      await waitForSides(cards.final, ["Winner of Semifinals 1", "Winner of Semifinals 2"]);
      await waitForSides(cards.bronze, ["Loser of Semifinal 1", "Loser of Semifinal 2"]);
    }
    day.seeded = seeded;
    await shoot("playoffs-bracket");
  });

  look("the context bar offers to regenerate the brackets and to export", async () => {
    for (const name of ["↻ Regenerate all brackets", "Export"]) {
      await contextBar().getByRole("button", { name, exact: true }).waitFor();
    }
  });

  step("plays both brackets through the final and the Bronze match", async () => {
    for (const [divisionName, semifinals] of Object.entries(day.seeded)) {
      const plan = PLAYOFFS[divisionName];
      const cards = playoffCards(divisionName);
      const winners = [];
      const losers = [];
      // Each saved result leaves the focus on the next open match of the bracket.
      const focusIn = (card, name) =>
        eventually(async () =>
          assert.ok(
            await card
              .getByRole(name === "Update result" ? "button" : "textbox", { name, exact: true })
              .evaluate((control) => control === document.activeElement),
            `the focus is on ${name}`,
          ),
        );
      for (const [n, sides] of semifinals.entries()) {
        const scores = plan.semifinals[n];
        await playMatch(cards.semifinals[n], sides, scores);
        winners.push(scores[0] > scores[1] ? sides[0] : sides[1]);
        losers.push(scores[0] > scores[1] ? sides[1] : sides[0]);
        if (n === 0) await focusIn(cards.semifinals[1], `${semifinals[1][0]} score`);
        else await focusIn(cards.final, `${winners[0]} score`);
      }
      await playMatch(cards.final, winners, plan.final);
      await focusIn(cards.bronze, `${losers[0]} score`);
      await playMatch(cards.bronze, losers, plan.bronze);
      await focusIn(cards.bronze, "Update result");
    }
    await shoot("playoffs-played");
  });

  step(
    "a semifinal corrected after the final asks first, then clears the final and the Bronze match",
    async () => {
      const cards = playoffCards(CORRECTION.division);
      const semifinal = cards.semifinals[0];
      await semifinal.getByRole("button", { name: "Update result" }).click();
      const [boxA, boxB] = CORRECTION.sides.map((team) =>
        semifinal.getByRole("textbox", { name: `${team} score`, exact: true }),
      );
      assert.deepEqual([await boxA.inputValue(), await boxB.inputValue()], CORRECTION.was);
      await retype(boxA, CORRECTION.now[0]);
      await retype(boxB, CORRECTION.now[1]);
      const asked = questions.length;
      await boxB.press("Enter");
      const [teamA, teamB] = CORRECTION.sides;
      const [scoreA, scoreB] = CORRECTION.now;
      await eventually(async () =>
        assert.deepEqual(await lines(semifinal), [teamA, scoreA, teamB, scoreB, "Update result"]),
      );
      assert.deepEqual(questions.slice(asked), [CORRECTION.question]);
      await eventually(async () =>
        assert.deepEqual(await lines(cards.final), [...CORRECTION.final, "Save result"]),
      );
      await eventually(async () =>
        assert.deepEqual(await lines(cards.bronze), [...CORRECTION.bronze, "Save result"]),
      );
      await shoot("playoffs-corrected");

      await playMatch(cards.final, CORRECTION.final, CORRECTION.replay.final);
      await playMatch(cards.bronze, CORRECTION.bronze, CORRECTION.replay.bronze);
      const { envelope } = await exportBackup();
      assert.deepEqual(
        storedFinal(envelope.tournament, CORRECTION.division),
        CORRECTION.storedFinal,
        "the final holds only the result played by its present teams",
      );
    },
  );

  step("the backup holds the whole day as played", async () => {
    const { fileName, envelope } = await exportBackup();
    assert.equal(fileName, "riverside-spring-open.tournament");
    assert.equal(envelope.format, "meloran");
    assert.equal(envelope.schemaVersion, 1);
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
    day.backup = stored;
  });

  step(
    "the export section, reached in the narrow window, and the two-click deletion with its backup",
    async () => {
      await settle(NARROW);
      await page.getByRole("button", { name: "Go to Final results" }).click();
      await page.getByRole("button", { name: "Go to Export" }).click();
      await main().getByRole("img", { name: "Kovarra logo" }).waitFor();
      await main().getByRole("heading", { name: "Export Tournament" }).waitFor();
      await shoot("export");

      // Arming in the sidebar shows in the export section at once.
      const aside = page.getByRole("complementary", { name: "Tournament" });
      await aside.getByRole("button", { name: "Delete tournament" }).click();
      await aside.getByRole("button", { name: "Confirm deletion" }).waitFor();
      await main().getByText("Are you sure? Click the button again to confirm deletion.").waitFor();
      const confirm = main().getByRole("button", { name: "Confirm Delete" });
      await confirm.waitFor();
      await shoot("export-armed");
      const kept = await page.evaluate(() => localStorage.getItem("kovarra:tournaments"));
      assert.match(kept ?? "", new RegExp(EVENT.name), "the first click deletes nothing");
      // Left armed for a few seconds (the photographs take a while), the
      // deletion disarms itself; arm it again before confirming.
      if ((await confirm.count()) === 0) {
        await main().getByRole("button", { name: "Delete Tournament" }).click();
        await confirm.waitFor();
      }

      const backup = await captureDownload(page, () => confirm.click());
      await page.getByText("Time to get pickling!").waitFor();
      assert.equal(backup.fileName, "riverside-spring-open.tournament");
      assert.deepEqual(
        JSON.parse(backup.text).tournament,
        day.backup,
        "the backup is the tournament as it was",
      );

      // The backup restores the tournament as it was.
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "↥ Import from file" }).click(),
      ]);
      await chooser.setFiles(await backup.download.path());
      await notice("Tournament restored.");
      await main().getByRole("heading", { name: EVENT.name }).waitFor();
      await sidebar("Standings").click();
      await division("Open")
        .getByRole("article", { name: "Pool A", exact: true })
        .getByText("6 matches played")
        .waitFor();
      const [, ...rows] = await standingsTable("Open", "Pool A");
      assert.deepEqual(
        rows.slice(0, 3).map((row) => row[1]),
        day.tieOrder,
      );
      const restored = await exportBackup();
      assert.deepEqual(restored.envelope.tournament, day.backup);
      await sidebar("Overview").click();
      await shoot("overview");
    },
  );

  look("the overview counts the day and marks every step of the workflow done", async () => {
    const figures = await main().getByRole("listitem").allInnerTexts();
    const pairs = figures.map((text) =>
      text
        .split("\n")
        .map((line) => line.trim())
        .filter(Boolean),
    );
    for (const [label, value] of [
      ["DIVISIONS", "2"],
      ["REGISTERED TEAMS", "12"],
      ["POOL MATCHES", String(SCHEDULE.length)],
      ["COURTS", "4"],
    ]) {
      assert.ok(
        pairs.some(([a, b]) => a === label && b === value),
        `${label} ${value} among ${JSON.stringify(pairs)}`,
      );
    }
    const steps = main().getByRole("region", { name: "Build your tournament" }).getByRole("button");
    const marks = await steps.allInnerTexts();
    assert.equal(marks.length, 6);
    for (const mark of marks) assert.match(mark, /^✓/, mark);
  });

  step("re-randomizing the pools asks first, then starts pool play over", async () => {
    await sidebar("Pools").click();
    await contextBar().getByRole("button", { name: "⤨ Re-randomize all" }).click();
    await notice("Pools randomized evenly. (2 divisions.)");
    assert.deepEqual(questions, [
      CORRECTION.question,
      "Regenerate pools and discard all divisions’ pool schedules and results?",
    ]);
    await sidebar("Schedule").click();
    await main().getByRole("heading", { name: "No schedule yet" }).waitFor();
    await sidebar("Playoffs").click();
    await main().getByRole("heading", { name: "Create the pool schedule" }).waitFor();
  });

  it("shows every screen in a 390-pixel window whole, without sideways scrolling", () => {
    assert.deepEqual(cramped, []);
  });

  it("leaves axe-core nothing to report on any screen, wide or narrow", () => {
    assert.deepEqual(inaccessible, []);
  });

  it("raises no error in the page all day", () => {
    assert.deepEqual(session.problems, []);
  });
});
