// A whole tournament day in the web edition, end to end in Chromium: the
// day of e2e/shared/tournament-day.mjs, done the way an operator does it with
// clicks, typing and keys on controls found by their role and their name.
// Every screen is photographed at a laptop's width and at a phone's, checked
// for what a 390-pixel window cuts off and by axe-core. After the common day,
// the operator deletes the tournament (its backup downloads first), restores
// it from that backup, and last re-randomizes the pools, which asks its
// question and starts pool play over.
//
// With KOVARRA_WEB_OFFLINE=1 the host is stopped as soon as the offline
// worker has installed: the whole day runs with no network.
import assert from "node:assert/strict";
import { after, before, it } from "node:test";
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
import { CORRECTION, EVENT, SCHEDULE, ZONE } from "../shared/spring-open-expected.mjs";
import { eventually, tournamentDay } from "../shared/tournament-day.mjs";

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

/** The part of the page a place of the shared day names. */
function locate(place) {
  if (place === "page") return page;
  if (place === "main") return main();
  if (place === "aside") return page.getByRole("complementary", { name: "Tournament" });
  if (place === "contextBar") return contextBar();
  if (place === "dialog") return page.getByRole("dialog", { name: "Set up a tournament" });
  if (place === "scheduleTools") return main().getByRole("toolbar", { name: "Schedule tools" });
  if (place === "schedule") return main().getByRole("list", { name: "Match schedule" });
  if (place.group) return main().getByRole("group", { name: place.group, exact: true });
  if (place.region) return main().getByRole("region", { name: place.region, exact: true });
  if (place.card) return main().getByRole("article", { name: place.card, exact: true });
  const block = division(place.division);
  if (place.pool) return block.getByRole("article", { name: place.pool, exact: true });
  if (place.playoff === "semifinal") {
    return block.getByRole("article", { name: "Semifinals" }).nth(place.n);
  }
  if (place.playoff === "final") return block.getByRole("article", { name: "Finals", exact: true });
  if (place.playoff === "bronze") {
    return block.getByRole("article", { name: "Third Place", exact: true });
  }
  return block;
}

/** Waits until the notice says `text`. */
function notice(text) {
  return page.getByRole("status").filter({ hasText: text }).waitFor();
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

const scoreBox = (label, place) => locate(place).getByRole("textbox", { name: label, exact: true });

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

// ---------------------------------------------------------------- the driver

const web = {
  edition: "the web edition",
  reopening: "a reload",
  storedAs: { file: "riverside-spring-open.tournament" },
  waitMs: TIMEOUT_MS,
  start: () => page.goto(site.url),
  report: (t) => reportPage(session, t),
  shoot,
  goTo: (section) => sidebar(section).click(),
  press: (name, place = "main") => locate(place).getByRole("button", { name, exact: true }).click(),
  async fill(label, value, place, { enter = false, leave = false } = {}) {
    const field = locate(place).getByLabel(label);
    await field.fill(value);
    if (enter) await field.press("Enter");
    else if (leave) await field.press("Tab");
  },
  type: (label, text, place, { replace = false } = {}) =>
    replace ? retype(scoreBox(label, place), text) : scoreBox(label, place).pressSequentially(text),
  value: (label, place) => locate(place).getByLabel(label, { exact: true }).inputValue(),
  choose: (label, option, place) => locate(place).getByLabel(label).selectOption({ label: option }),
  lines: (place) => lines(locate(place)),
  waitForText: (text) => page.getByText(text).first().waitFor(),
  waitForHeading: (name, place = "main", { exact = false } = {}) =>
    locate(place).getByRole("heading", { name, exact }).first().waitFor(),
  waitForButton: (name, place) =>
    locate(place).getByRole("button", { name, exact: true }).waitFor(),
  notice,
  poolPickers: (place) =>
    locate(place)
      .getByRole("combobox", { name: /^Move .+ to pool$/ })
      .evaluateAll((boxes) => boxes.map((box) => box.ariaLabel)),
  scheduleRows: () =>
    locate("schedule")
      .getByRole("listitem")
      .evaluateAll((items) =>
        items.map((item) =>
          item.innerText
            .split("\n")
            .map((line) => line.trim())
            .filter(Boolean)
            .join("\n"),
        ),
      ),
  alerts: (place) => locate(place).getByRole("alert").allInnerTexts(),
  table: (place) => standingsTable(place.division, place.pool),
  listItems: (place) => locate(place).getByRole("listitem").allInnerTexts(),
  describedBy: (name, place) =>
    locate(place)
      .getByRole("rowheader", { name, exact: true })
      .evaluate(
        (cell) => document.getElementById(cell.getAttribute("aria-describedby"))?.textContent,
      ),
  focused: (place) =>
    locate(place).evaluate((scope) => {
      const control = document.activeElement;
      if (!control || !scope.contains(control)) return null;
      return (control.getAttribute("aria-label") || control.innerText || "").trim();
    }),
  headerTitle: (name, place) =>
    locate(place).getByRole("columnheader", { name, exact: true }).getAttribute("title"),
  /** Sends an edited card's form by Enter in `box`; answers the questions it asked. */
  async sendCard(place, box) {
    const asked = questions.length;
    await scoreBox(box, place).press("Enter");
    await eventually(() => assert.ok(questions.length > asked, "a question"), TIMEOUT_MS);
    return questions.slice(asked);
  },
  async stored(test = () => {}) {
    const { fileName, envelope } = await exportBackup();
    test(envelope.tournament);
    return { envelope, wrapping: { file: fileName } };
  },
  async reopen(name) {
    await page.reload();
    await page.getByRole("button", { name: new RegExp(name) }).click();
    await main().getByRole("heading", { name }).waitFor();
  },
};

// ---------------------------------------------------------------- the day

tournamentDay(web, ({ step, look }, day) => {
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
        day.stored,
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
      assert.deepEqual(restored.envelope.tournament, day.stored);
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
