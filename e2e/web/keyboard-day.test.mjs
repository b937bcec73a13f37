// Running the desk by keyboard, as a screen-reader user does, end to end in
// Chromium: the skip link, the create dialog that holds the focus, says why
// beside a field it cannot use and gives the focus back, the desk's own rules
// for the court count, focus that lands on the new content after each action
// (never on the page body): a chosen section on its heading, a deleted
// division on the list's heading, a saved playoff result on the next open
// match; Escape that abandons an edit and Enter that ends one, the division
// chooser of a team that moves only on an explicit choice, adding a team
// under "All", the pool advice and its one-action mend, result cards whose
// names read whole, that save a pair only once it is typed whole and never
// say "Completed" over a pair that is not stored, the rounds hint, the narrow
// layout's section menu, and the two-step deletion that Escape, a press
// elsewhere or time disarm and two quick Enters cannot pass. axe-core checks
// each state at 1280 and at 390 pixels wide.
//
// The steps share one window and run in order; once one fails, the later ones
// are skipped, and the failed one reports what the window showed.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { axeViolations } from "./accessibility.mjs";
import { launchBrowser, openPage, reportPage, screenshot, startSite } from "./harness.mjs";
import { stepKinds } from "../shared/step-kinds.mjs";

const WIDE = { width: 1280, height: 800 };
const NARROW = { width: 390, height: 844 };

// Long names: a card that breaks words would split these.
const TEAMS = [
  "Bartholomew Thompson / Maximiliana Castellanos",
  "Wilhelmina Abernathy / Christopher Montgomery",
  "Alessandra Fitzgerald / Konstantin Vasilievich",
  "Evangeline Rutherford / Bartholomew Kensington",
  "Gwendolyn Hollingsworth / Maximilian Oyelaran",
  "Anastasia Worthington / Sebastian Villanueva",
  "Persephone Blackwood / Theodore Marchetti",
  "Clementine Ashcroft / Leopold Vanderbilt",
];
const LONG_DIVISION =
  "Mixed Doubles Intermediate Championship Flight of the Saturday Morning Session";

let site;
let browser;
let session;
let page;
const questions = [];
const inaccessible = [];

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
  session = await openPage(browser, { url: site.url, viewport: WIDE });
  page = session.page;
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

const { step } = stepKinds((t) => reportPage(session, t));

function main() {
  return page.getByRole("main");
}

function sidebar(label) {
  return page
    .getByRole("navigation", { name: "Sections" })
    .getByRole("button", { name: label, exact: true });
}

function notice(text) {
  return page.getByTestId("notice").filter({ hasText: text }).waitFor();
}

/** What holds the focus: its tag, its accessible name or text, inside main or not. */
function focused() {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body) return { tag: "body", name: "", inMain: false };
    const name =
      element.getAttribute("aria-label") ||
      element.labels?.[0]?.innerText ||
      element.innerText ||
      element.getAttribute("placeholder") ||
      "";
    return {
      tag: element.tagName.toLowerCase(),
      name: name.trim().replace(/\s+/g, " "),
      inMain: Boolean(element.closest("main")),
    };
  });
}

/** Waits until the focus satisfies `check` (the page moves it after a frame). */
async function focusSettles(check, what) {
  const deadline = Date.now() + 5000;
  let last;
  for (;;) {
    last = await focused();
    if (check(last)) return last;
    if (Date.now() > deadline) assert.fail(`focus should be ${what}, is ${JSON.stringify(last)}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

const onHeading = (f) => (f.tag === "h1" || f.tag === "h2") && f.inMain;

/** Chooses a section in the sidebar; the focus lands on the screen's heading. */
async function chooseSection(label) {
  await sidebar(label).click();
  await focusSettles((f) => onHeading(f) && f.name === label, `on the ${label} screen's heading`);
}

// Keystrokes pressed through these two, counted.
let keystrokes = 0;
async function press(key) {
  keystrokes++;
  await page.keyboard.press(key);
}
async function type(text) {
  keystrokes += text.length;
  await page.keyboard.type(text);
}

async function settle(size) {
  await page.setViewportSize(size);
  await page.waitForFunction(
    (wanted) => matchMedia("(max-width: 650px)").matches === wanted,
    size.width <= 650,
  );
}

/** Runs axe-core in both widths and photographs the state; leaves the window wide. */
async function check(state) {
  for (const size of [WIDE, NARROW]) {
    await settle(size);
    await screenshot(page, `keyboard ${state} ${size.width}`);
    for (const violation of await axeViolations(page)) {
      inaccessible.push(`${state} at ${size.width}px: ${violation}`);
    }
  }
  await settle(WIDE);
}

/**
 * Every word of every element matched by `selector` that is split over two
 * lines on screen, as "word (in name)".
 */
function brokenWords(selector) {
  return page.evaluate((sel) => {
    const broken = [];
    for (const element of document.querySelectorAll(sel)) {
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (const match of node.data.matchAll(/\S+/g)) {
          const range = document.createRange();
          range.setStart(node, match.index);
          range.setEnd(node, match.index + match[0].length);
          const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
          if (lines.size > 1) broken.push(`${match[0]} (in ${element.textContent.trim()})`);
        }
      }
    }
    return broken;
  }, selector);
}

describe("running the desk by keyboard", () => {
  step("the skip link comes first and leads into the main content", async () => {
    await page.goto(site.url);
    await page.getByText("Time to get pickling!").waitFor();
    await page.keyboard.press("Tab");
    assert.deepEqual(await focused(), { tag: "a", name: "Skip to content", inMain: false });
    await page.keyboard.press("Enter");
    await focusSettles((f) => f.tag === "main", "on the main content");
    await check("home empty");
  });

  step(
    "the create dialog holds the focus, lets the desk judge the courts, and gives focus back",
    async () => {
      const opener = page.getByRole("button", { name: "+ New tournament" });
      await opener.focus();
      await page.keyboard.press("Enter");
      const dialog = page.getByRole("dialog", { name: "Set up a tournament" });
      await focusSettles((f) => f.name === "Tournament name", "on the name field");
      // Tab and Shift+Tab go round inside the dialog.
      for (let i = 0; i < 12; i++) {
        await page.keyboard.press(i % 3 === 2 ? "Shift+Tab" : "Tab");
        assert.ok(
          await page.evaluate(() => Boolean(document.activeElement?.closest('[role="dialog"]'))),
          `focus left the dialog after ${i + 1} presses`,
        );
      }
      await check("create dialog");

      await dialog.getByLabel("Tournament name").fill("Keyboard Classic");
      await dialog.getByLabel("Courts").fill("2.5");
      await dialog.getByRole("button", { name: "Create tournament" }).click();
      // The desk's own sentence, as an alert with the error's own mark.
      const alert = page
        .getByRole("alert")
        .filter({ hasText: "Tournament export has invalid court count." });
      await alert.waitFor();
      assert.match(await alert.innerText(), /^⚠/);
      assert.doesNotMatch(await alert.innerText(), /✓/);
      await check("create dialog refused");
      // A court count of 0 and an empty name are said beside their fields,
      // which keep the focus (the name first).
      await dialog.getByLabel("Courts").fill("0");
      await dialog.getByRole("button", { name: "Create tournament" }).click();
      await dialog.getByText("Enter a whole number of courts, at least 1.").waitFor();
      await focusSettles((f) => f.name === "Courts", "on the courts field");
      await dialog.getByLabel("Tournament name").fill("  ");
      await dialog.getByLabel("Courts").press("Enter");
      await dialog.getByText("Enter a name for the tournament.").waitFor();
      await focusSettles((f) => f.name === "Tournament name", "on the name field");
      assert.equal(
        await dialog.getByLabel("Tournament name").getAttribute("aria-describedby"),
        "name-problem",
      );
      await check("create dialog with a field problem");
      await page.keyboard.type("Keyboard Classic");
      await dialog.getByText("Enter a name for the tournament.").waitFor({ state: "detached" });

      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached" });
      await focusSettles((f) => f.name === "+ New tournament", 'back on "+ New tournament"');
    },
  );

  step("creating lands the focus on the new tournament's heading", async () => {
    await page.getByRole("button", { name: "+ New tournament" }).click();
    const dialog = page.getByRole("dialog", { name: "Set up a tournament" });
    await dialog.getByLabel("Tournament name").fill("Keyboard Classic");
    await dialog.getByLabel("Courts").fill("4");
    await dialog.getByLabel("Courts").press("Enter");
    await notice("Tournament created.");
    await focusSettles(onHeading, "on a heading of the main content");
    await check("overview");
  });

  step("an empty Divisions screen offers adding a division, with the focus", async () => {
    await sidebar("Divisions").click();
    await focusSettles((f) => f.name === "New division name", "on the new division's name");
    await check("divisions empty");
    await page.keyboard.type("Open");
    await page.keyboard.press("Enter");
    await notice("Division added.");
    await focusSettles((f) => f.name === "New division name", "still on the name field");
    await page.keyboard.type(LONG_DIVISION);
    await page.keyboard.press("Enter");
    await main().getByRole("group", { name: LONG_DIVISION }).waitFor();
  });

  step("Escape abandons a rename, keeps the name and returns to Rename", async () => {
    const open = main().getByRole("group", { name: "Open", exact: true });
    await open.getByRole("button", { name: "Rename" }).click();
    const field = open.getByLabel("Division name");
    await field.fill("Opne");
    await field.press("Escape");
    await field.waitFor({ state: "detached" });
    await open.getByRole("heading", { name: "Open", exact: true }).waitFor();
    await focusSettles((f) => f.name === "Rename", "on Rename");
  });

  step(
    "deleting a division asks first, an empty one too, and lands on the list's heading",
    async () => {
      const field = main().getByRole("textbox", { name: "New division name" });
      await field.fill("Spare");
      await field.press("Enter");
      const spare = main().getByRole("group", { name: "Spare", exact: true });
      await spare.getByRole("button", { name: "Delete" }).focus();
      const asked = questions.length;
      await page.keyboard.press("Enter");
      await spare.waitFor({ state: "detached" });
      assert.deepEqual(questions.slice(asked), ["Delete Spare?"]);
      await focusSettles(
        (f) => f.tag === "h2" && f.name === "Divisions" && f.inMain,
        "on the division list's heading",
      );
      // A second Enter deletes nothing more.
      await page.keyboard.press("Enter");
      assert.equal(await main().getByRole("group").count(), 2);
    },
  );

  step("the rounds hint names round counts that give equal games", async () => {
    const open = main().getByRole("group", { name: "Open", exact: true });
    await open.click();
    const settings = [
      ["Number of pools", "3"],
      ["Pool-play rounds", "4"],
    ];
    for (const [label, value] of settings) {
      const box = open.getByRole("textbox", { name: label });
      await box.fill(value);
      await box.press("Tab");
    }
    // No teams yet: nothing to judge.
    assert.equal(await open.getByText(/some teams more games/).count(), 0);
    await open.getByRole("button", { name: "Open division →" }).click();
    const newTeam = main().getByRole("textbox", { name: "New team name" });
    for (const team of TEAMS) {
      await newTeam.fill(team);
      await newTeam.press("Enter");
    }
    await main().getByText(`${TEAMS.length} teams`, { exact: true }).first().waitFor();
    await chooseSection("Divisions");
    await open
      .getByText(
        "With pools of 3, 4 rounds give some teams more games than others; 3 or 6 rounds give every team the same number.",
      )
      .waitFor();
    // The pool advice: pairings that repeat, and one action that mends them.
    await open
      .getByText(
        "In pools of 2 the same teams meet 4 times. In pools of 3 the same teams meet 2 times.",
      )
      .waitFor();
    await open
      .getByText("Suggested: 2 pools of 4 teams and 3 rounds, one full round robin (12 matches).")
      .waitFor();
    await check("divisions with the rounds hint");
    await open.getByRole("button", { name: "Use 2 pools and 3 rounds" }).focus();
    await page.keyboard.press("Enter");
    await notice("Open now has 2 pools and 3 rounds.");
    await open.getByText("These settings make 12 matches: 2 pools of 4 teams, 3 rounds.").waitFor();
    assert.equal(await open.getByText(/the same teams meet/).count(), 0);
    await focusSettles((f) => f.tag === "div" && f.inMain, "on the division's advice");
    assert.deepEqual(
      [
        await open.getByRole("textbox", { name: "Number of pools" }).inputValue(),
        await open.getByRole("textbox", { name: "Pool-play rounds" }).inputValue(),
      ],
      ["2", "3"],
    );
    for (const [label, value] of [["Playoff teams", "4"]]) {
      const box = open.getByRole("textbox", { name: label });
      await box.fill(value);
      await box.press("Tab");
    }
    await open.getByText(/some teams more games/).waitFor({ state: "detached" });
  });

  step("the division chooser fits the narrow window with a long division name", async () => {
    await chooseSection("Teams");
    for (const size of [NARROW, WIDE]) {
      await settle(size);
      // Measured once the new width's layout has settled.
      await page
        .waitForFunction(
          () => document.documentElement.scrollWidth <= document.documentElement.clientWidth,
          null,
          { timeout: 3000 },
        )
        .catch(() => undefined);
      const overflow = await page.evaluate(() => {
        const edge = document.documentElement.clientWidth;
        const past = [...document.querySelectorAll("main *")]
          .filter((element) => element.getBoundingClientRect().right > edge + 0.5)
          .map((element) => `${element.tagName} ${element.className}`);
        return { by: document.documentElement.scrollWidth - edge, past };
      });
      assert.deepEqual(
        overflow,
        { by: 0, past: [] },
        `the ${size.width}px window scrolls sideways`,
      );
      const chooser = await page
        .getByRole("combobox", { name: "Division", exact: true })
        .boundingBox();
      assert.ok(chooser && chooser.x + chooser.width <= size.width, "the chooser fits the window");
    }
    await check("teams one division");

    // Under "All", adding a team starts by choosing its division.
    await main()
      .getByText("Every team belongs to a division: choose its division to add it.")
      .waitFor();
    await main()
      .getByRole("combobox", { name: "Add a team to" })
      .selectOption({ label: LONG_DIVISION });
    await main().getByRole("button", { name: "+ Add team" }).click();
    await focusSettles((f) => f.name === "New team name", "on the new team's name");
    await main().locator(".toolbar").getByText(LONG_DIVISION).waitFor();
  });

  step("a team's division chooser moves it only on an explicit choice", async () => {
    await page
      .getByRole("combobox", { name: "Division", exact: true })
      .selectOption({ label: "All" });
    const team = TEAMS[7];
    const chooser = main().getByRole("combobox", { name: `Move ${team} to division` });
    // A control a pointer can find: shown in every row, not only on keyboard focus.
    const shown = await chooser.boundingBox();
    assert.ok(shown && shown.width >= 80 && shown.height >= 30, JSON.stringify(shown));
    await main()
      .getByText(/drag the row by its ⋮⋮ grip/)
      .waitFor();
    await chooser.focus();
    await page.keyboard.press("ArrowDown");
    await page.waitForTimeout(300);
    assert.equal(
      await main().getByRole("region", { name: LONG_DIVISION }).getByText(team).count(),
      0,
      "ArrowDown alone moves nothing",
    );
    await page.keyboard.press("Enter");
    await notice(`${team} moved to ${LONG_DIVISION}.`);
    await main().getByRole("region", { name: LONG_DIVISION }).getByText(team).waitFor();
    await focusSettles((f) => f.name === `Move ${team} to division`, "on the moved team's chooser");
    await check("teams all divisions");

    // Removing it sends the focus to the next row, or the list, never the body.
    const row = main()
      .getByRole("region", { name: LONG_DIVISION })
      .locator("li", { hasText: team });
    await row.getByRole("button", { name: "Remove" }).focus();
    await page.keyboard.press("Enter");
    await row.waitFor({ state: "detached" });
    await focusSettles((f) => f.tag !== "body" && f.inMain, "inside the main content");
    await page
      .getByRole("combobox", { name: "Division", exact: true })
      .selectOption({ label: "Open" });
    // The Escape of an edit restores the name too.
    const first = main().locator("li.team-row").first();
    await first.getByText(TEAMS[0]).waitFor();
    await first.getByRole("button", { name: "Edit" }).click();
    await first.getByLabel("Team name").fill("Nobody");
    await first.getByLabel("Team name").press("Escape");
    await first.getByText(TEAMS[0]).waitFor();
    await focusSettles((f) => f.name === "Edit", "on Edit");
    // Enter saves and ends the edit, as on a division's card.
    await page.keyboard.press("Enter");
    const nameField = first.getByLabel("Team name");
    await nameField.fill(`  ${TEAMS[0]}  `);
    await nameField.press("Enter");
    await nameField.waitFor({ state: "detached" });
    await page.waitForTimeout(200);
    assert.equal(await first.getByLabel("Team name").count(), 0, "the edit stays ended");
    assert.equal(await first.getByRole("button", { name: "Save" }).count(), 0);
    await first.getByText(TEAMS[0], { exact: true }).waitFor();
    await focusSettles((f) => f.name === "Edit", "on Edit");
  });

  step("generating pools and the schedule lands the focus on the new content", async () => {
    await chooseSection("Pools");
    await page
      .getByRole("combobox", { name: "Division", exact: true })
      .selectOption({ label: "Open" });
    // Before generating: what the settings make.
    await main()
      .getByText("These settings make 9 matches: 2 pools of 4 and 3 teams, 3 rounds.")
      .waitFor();
    await check("pools before generating");
    await main()
      .getByRole("button", { name: /^Generate (all )?pools$/ })
      .click();
    await notice("Pools generated.");
    await focusSettles((f) => f.tag !== "body", "anywhere but the body");
    await check("pools");
    await sidebar("Schedule").click();
    await page
      .getByRole("combobox", { name: "Division", exact: true })
      .selectOption({ label: "Open" });
    await main()
      .getByRole("toolbar", { name: "Schedule tools" })
      .getByRole("button", { name: "Generate schedule", exact: true })
      .click();
    await notice("Pool schedule generated.");
    await focusSettles((f) => f.tag !== "body", "anywhere but the body");
    await check("schedule");
  });

  step("result cards read names whole and never say Completed over an unsaved pair", async () => {
    await chooseSection("Enter results");
    const cards = main().getByRole("article");
    const count = await cards.count();
    assert.ok(count > 0);

    // A pair is saved once typed whole: 9-11 never passes through a saved 9-1.
    await cards.first().evaluate((card) => {
      const seen = [];
      window.__completedPairs = seen;
      const note = () => {
        if (!card.classList.contains("completed")) return;
        const pair = [...card.querySelectorAll("input")].map((box) => box.value).join(":");
        if (seen.at(-1) !== pair) seen.push(pair);
      };
      new MutationObserver(note).observe(card, { attributes: true, subtree: true });
    });
    await cards.first().getByRole("textbox").first().focus();
    await page.keyboard.type("9");
    await page.keyboard.press("Tab");
    await page.keyboard.type("11");
    await cards.first().getByText("Not saved yet. Press Enter to save.").waitFor();
    await page.keyboard.press("Enter");
    await cards.first().getByText("Completed").waitFor();
    assert.deepEqual(await page.evaluate(() => window.__completedPairs), ["9:11"]);
    for (let i = 0; i < count; i++) {
      const boxes = cards.nth(i).getByRole("textbox");
      await boxes.nth(0).fill(String(11));
      await boxes.nth(1).fill(String(i % 11));
      await cards.nth(i).getByText("Completed").waitFor();
    }
    for (const size of [WIDE, NARROW, { width: 1440, height: 900 }]) {
      await settle(size);
      assert.deepEqual(await brokenWords("article.result .team"), [], `at ${size.width}px`);
    }
    await settle(WIDE);
    // Players are joined as the desk writes team names elsewhere.
    await cards.first().getByText(/ \/ /).first().waitFor();

    const card = cards.first();
    const [boxA, boxB] = [card.getByRole("textbox").nth(0), card.getByRole("textbox").nth(1)];
    await boxB.fill("11");
    await card
      .getByRole("alert")
      .filter({ hasText: "A match must have one final winner." })
      .waitFor();
    await card.getByText("Not saved").waitFor();
    assert.equal(await card.getByText("Completed").count(), 0);
    await card.getByText("Saved result: 11 – 0. Press Escape to bring it back.").waitFor();
    await check("results with an unsaved pair");
    // Leaving and coming back keeps saying so.
    await sidebar("Standings").click();
    await sidebar("Enter results").click();
    await cards.first().getByText("Not saved").waitFor();
    await boxB.focus();
    await page.keyboard.press("Escape");
    await card.getByText("Completed").waitFor();
    assert.deepEqual([await boxA.inputValue(), await boxB.inputValue()], ["11", "0"]);
    assert.equal(await card.getByText("Not saved").count(), 0);
  });

  step("standings and playoffs pass axe-core", async () => {
    await chooseSection("Standings");
    await main().getByRole("article").first().waitFor();
    await check("standings");
    await chooseSection("Playoffs");
    await main()
      .getByRole("button", { name: /^Generate (all )?brackets?$/ })
      .click();
    await notice("Playoff bracket");
    await focusSettles((f) => f.tag !== "body", "anywhere but the body");
    await check("playoffs");
  });

  step(
    "each playoff result takes at most 6 keystrokes, the focus on the next open match",
    async () => {
      const bracket = main().locator(".bracket");
      await bracket
        .getByRole("article", { name: "Semifinals" })
        .first()
        .getByRole("textbox")
        .first()
        .focus();
      // Semifinals, then the final and the Bronze match their winners and losers fill.
      const order = ["Semifinals", "Semifinals", "Finals", "Third Place"];
      for (const [n, stage] of order.entries()) {
        const card = bracket
          .getByRole("article", { name: stage, exact: true })
          .nth(n === 1 ? 1 : 0);
        const before = keystrokes;
        await type("11");
        await press("Tab");
        await type("7");
        await press("Enter");
        assert.ok(keystrokes - before <= 6, `${keystrokes - before} keystrokes for the ${stage}`);
        await card.getByRole("button", { name: "Update result" }).waitFor();
        if (n + 1 < order.length) {
          await focusSettles(
            (f) => f.tag === "input" && / score$/.test(f.name) && f.inMain,
            `on a score box of the ${order[n + 1]}`,
          );
          const next = bracket
            .getByRole("article", { name: order[n + 1], exact: true })
            .nth(n === 0 ? 1 : 0);
          const inCard = await page.evaluate(
            () => document.activeElement?.closest("article")?.getAttribute("aria-label") ?? "",
          );
          assert.ok(
            await next.evaluate((article) => article.contains(document.activeElement)),
            `the focus should be on the ${order[n + 1]}, is on the ${inCard}`,
          );
        } else {
          await focusSettles((f) => f.name === "Update result", "on the last saved card");
        }
      }
      await check("playoffs played");
    },
  );

  step("the narrow layout's section menu reaches any section in two taps", async () => {
    await settle(NARROW);
    const bar = page.getByRole("navigation", { name: "Previous and next" });
    await bar.getByRole("button", { name: /^Sections: Playoffs/ }).click();
    await bar.getByRole("button", { name: "Enter results", exact: true }).waitFor();
    for (const violation of await axeViolations(page)) {
      inaccessible.push(`section menu at 390px: ${violation}`);
    }
    await screenshot(page, "keyboard section menu 390");
    await bar.getByRole("button", { name: "Enter results", exact: true }).click();
    await focusSettles(
      (f) => onHeading(f) && f.name === "Enter results",
      "on the Enter results screen's heading",
    );
    await bar.getByRole("button", { name: /^Sections: Enter results/ }).waitFor();
    assert.equal(await bar.getByRole("button", { name: "Overview", exact: true }).count(), 0);
    await settle(WIDE);
  });

  step(
    "the armed deletion is disarmed by Escape, a press elsewhere and time, never by two quick Enters",
    async () => {
      const aside = page.getByRole("complementary", { name: "Tournament" });
      const button = aside.getByRole("button", { name: /Delete tournament|Confirm deletion/ });
      const stored = () =>
        page.evaluate(
          () =>
            JSON.parse(localStorage.getItem("kovarra:tournaments") ?? "{}").tournaments?.length ??
            0,
        );

      await button.focus();
      await page.keyboard.press("Enter");
      await page.keyboard.press("Enter");
      await aside.getByRole("button", { name: "Confirm deletion" }).waitFor();
      assert.equal(await stored(), 1, "two quick Enters delete nothing");
      await check("deletion armed");
      await page.keyboard.press("Escape");
      await aside.getByRole("button", { name: "Delete tournament" }).waitFor();

      await button.click();
      await aside.getByRole("button", { name: "Confirm deletion" }).waitFor();
      await main().click({ position: { x: 5, y: 5 } });
      await aside.getByRole("button", { name: "Delete tournament" }).waitFor();

      await button.click();
      await aside.getByRole("button", { name: "Confirm deletion" }).waitFor();
      await aside.getByRole("button", { name: "Delete tournament" }).waitFor({ timeout: 10000 });
      assert.equal(await stored(), 1);

      // Deleting for real lands the focus on the tournament list.
      await button.click();
      await aside.getByRole("button", { name: "Confirm deletion" }).waitFor();
      const download = page.waitForEvent("download");
      await button.click();
      await download;
      await page.getByText("Time to get pickling!").waitFor();
      await focusSettles((f) => f.name === "Tournaments", "on the tournament list's heading");
    },
  );

  it("leaves axe-core nothing to report in any state, wide or narrow", () => {
    assert.deepEqual(inaccessible, []);
  });

  it("raises no error in the page", () => {
    assert.deepEqual(session.problems, []);
  });
});
