// Running the desk by keyboard, as a screen-reader user does, end to end in
// Chromium: the skip link, the create dialog that holds the focus and gives it
// back, the desk's own rules for the court count, focus that lands on the new
// content after each action (never on the page body), Escape that abandons an
// edit, the division chooser of a team that moves only on an explicit choice,
// result cards whose names read whole and that never say "Completed" over a
// pair that is not stored, the rounds hint, and the two-step deletion that
// Escape, a press elsewhere or time disarm and two quick Enters cannot pass.
// axe-core checks each state at 1280 and at 390 pixels wide.
//
// The steps share one window and run in order; once one fails, the later ones
// are skipped, and the failed one reports what the window showed.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { axeViolations } from "./accessibility.mjs";
import { launchBrowser, openPage, reportPage, screenshot, startSite } from "./harness.mjs";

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
let broken = false;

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

function step(name, body) {
  it(name, async (t) => {
    if (broken) return t.skip("an earlier step failed");
    try {
      await body(t);
    } catch (error) {
      broken = true;
      await reportPage(session, t);
      throw error;
    }
  });
}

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
      await dialog.getByLabel("Courts").fill("0");
      await dialog.getByRole("button", { name: "Create tournament" }).click();
      await dialog.waitFor();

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
    await sidebar("Divisions").click();
    await open
      .getByText(
        "With pools of 3, 4 rounds give some teams more games than others; 3 or 6 rounds give every team the same number.",
      )
      .waitFor();
    await check("divisions with the rounds hint");
    for (const [label, value] of [
      ["Number of pools", "2"],
      ["Pool-play rounds", "3"],
      ["Playoff teams", "4"],
    ]) {
      const box = open.getByRole("textbox", { name: label });
      await box.fill(value);
      await box.press("Tab");
    }
    await open.getByText(/some teams more games/).waitFor({ state: "detached" });
  });

  step("the division chooser fits the narrow window with a long division name", async () => {
    await sidebar("Teams").click();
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
  });

  step("a team's division chooser moves it only on an explicit choice", async () => {
    await page
      .getByRole("combobox", { name: "Division", exact: true })
      .selectOption({ label: "All" });
    const team = TEAMS[7];
    const chooser = main().getByRole("combobox", { name: `Move ${team} to division` });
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
  });

  step("generating pools and the schedule lands the focus on the new content", async () => {
    await sidebar("Pools").click();
    await page
      .getByRole("combobox", { name: "Division", exact: true })
      .selectOption({ label: "Open" });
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
    await sidebar("Enter results").click();
    const cards = main().getByRole("article");
    const count = await cards.count();
    assert.ok(count > 0);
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
    await sidebar("Standings").click();
    await main().getByRole("article").first().waitFor();
    await check("standings");
    await sidebar("Playoffs").click();
    await main()
      .getByRole("button", { name: /^Generate (all )?brackets?$/ })
      .click();
    await notice("Playoff bracket");
    await focusSettles((f) => f.tag !== "body", "anywhere but the body");
    await check("playoffs");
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
