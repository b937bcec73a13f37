// Importing registration lists in the web edition, end to end in Chromium:
// files made by independent tools (csv, openpyxl, xlwt, ReportLab,
// LibreOffice) go
// through the import dialog and land as the right divisions and teams;
// hostile files each end in a sentence within the time limit, with the
// tournament, its store and the page's realm unchanged.
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, afterEach, before, describe, it } from "node:test";
import {
  captureDownload,
  closePage,
  launchBrowser,
  openPage,
  screenshot,
  startSite,
} from "./harness.mjs";
import { axeViolations } from "./accessibility.mjs";
import { CLEAN } from "./fixtures/import-expected.mjs";
import { AS_RECEIVED, CRASHES } from "./fixtures/import-received.mjs";
import { createTournament, notice, sidebar } from "./steps.mjs";

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), "fixtures/import");

let site;
let browser;
let session;

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});

after(async () => {
  try {
    await browser?.close();
  } finally {
    await site?.stop();
  }
});

afterEach(async (t) => {
  if (session) await closePage(session, t);
  session = undefined;
});

/** The stored tournament's divisions and teams, by name. */
async function storedTeams(page) {
  const text = await page.evaluate(() => localStorage.getItem("kovarra:tournaments"));
  const list = JSON.parse(text ?? "{}");
  const tournaments = list.tournaments ?? [];
  const t = tournaments[0]?.tournament ?? tournaments[0];
  if (!t) return [];
  const names = new Map(t.divisions.map((d) => [d.id, d.name]));
  return t.teams.map((team) => [names.get(team.divisionId) ?? "", team.name]);
}

/** The tournament "Import Open", open on its Divisions screen. */
async function openDivisions(page) {
  await createTournament(page, { name: "Import Open" });
  await sidebar(page, "Divisions").click();
}

function importDialog(page) {
  return page.getByRole("dialog", { name: "Import Teams/Divisions" });
}

/** Picks a file in the open import dialog and waits for its review or error. */
async function choose(page, file) {
  const dialog = importDialog(page);
  await dialog.getByLabel("Choose file").setInputFiles(file);
  // The file's name shows at once (the last answer is cleared with it);
  // then its review, its error or its note, within the time limit.
  await dialog.locator(".upload strong", { hasText: basename(file) }).waitFor();
  await dialog.locator(".error, details, .empty").first().waitFor({ timeout: 90000 });
  return dialog;
}

/** The review table's rows as [division, team]. */
async function reviewRows(dialog) {
  const summary = dialog.getByText("Review teams & divisions");
  await summary.click();
  // The table is drawn once the review is opened.
  const rows = dialog.locator("tbody tr");
  await rows.first().waitFor();
  const out = [];
  for (let i = 0; i < (await rows.count()); i++) {
    const inputs = rows.nth(i).locator("input");
    out.push([await inputs.nth(0).inputValue(), await inputs.nth(1).inputValue()]);
  }
  return out;
}

describe("importing registration files in the web edition", () => {
  it("reads each real file into the right divisions and teams and imports them", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;
    await openDivisions(page);
    const expected = [];
    const inaccessible = [];
    for (const { file, rows, excluded } of CLEAN) {
      await page.getByRole("button", { name: "↥ Import roster" }).first().click();
      const dialog = await choose(page, join(FIXTURES, file));
      assert.deepEqual(await reviewRows(dialog), rows, file);
      if (excluded !== undefined) {
        await dialog.getByText("Excluded rows").click();
        const listed = dialog.getByRole("list", { name: "Excluded import rows" }).locator("li");
        assert.equal(await listed.count(), excluded, file);
      }
      await screenshot(page, `import ${file}`);
      // The dialog with its review and its excluded rows open, wide and narrow.
      if (expected.length === 0) {
        for (const width of [1280, 390]) {
          await page.setViewportSize({ width, height: 800 });
          inaccessible.push(...(await axeViolations(page)).map((v) => `${width}px: ${v}`));
          await screenshot(page, `import review ${width}`);
        }
        await page.setViewportSize({ width: 1280, height: 800 });
      }
      await dialog.getByRole("button", { name: `Import ${rows.length} teams` }).click();
      await notice(page, `${rows.length} teams imported.`);
      await importDialog(page).waitFor({ state: "detached" });
      expected.push(...rows);
      // Each import reaches the store through the save cycle.
      await page.waitForFunction((count) => {
        const list = JSON.parse(localStorage.getItem("kovarra:tournaments") ?? "{}");
        const first = (list.tournaments ?? [])[0];
        return ((first?.tournament ?? first)?.teams ?? []).length === count;
      }, expected.length);
    }
    assert.deepEqual(await storedTeams(page), expected);
    assert.deepEqual(inaccessible, []);
    assert.deepEqual(problems, []);
  });

  it("answers every hostile file with a sentence and changes nothing", async () => {
    session = await openPage(browser, { url: site.url });
    const { page } = session;
    const outside = [];
    page.on("request", (request) => {
      if (!request.url().startsWith(site.url)) outside.push(request.url());
    });
    const alerts = [];
    page.on("dialog", (d) => {
      alerts.push(d.message());
      void d.dismiss();
    });
    await openDivisions(page);
    const before = await storedTeams(page);
    const storeBefore = await page.evaluate(() => localStorage.getItem("kovarra:tournaments"));
    const protoKeys = await page.evaluate(() => Object.getOwnPropertyNames(Object.prototype));

    const big = join(mkdtempSync(join(tmpdir(), "kovarra-import-")), "big.csv");
    writeFileSync(big, Buffer.alloc(10 * 1024 * 1024 + 1, 0x41));
    const garbageOds = join(dirname(big), "garbage.ods");
    copyFileSync(join(FIXTURES, "garbage.xlsx"), garbageOds);
    const sentences = [
      [
        big,
        "This file is larger than 10 MB. Choose a smaller workbook or paste only the registration rows.",
      ],
      [
        join(FIXTURES, "garbage.xlsx"),
        "Could not read this workbook: its contents are not in the XLSX format.",
      ],
      [
        join(FIXTURES, "garbage.pdf"),
        "Could not read this workbook: its contents are not in the PDF format.",
      ],
      [join(FIXTURES, "looping-pages.pdf"), /^Could not read this workbook: /],
      [garbageOds, "Could not read this workbook: its contents are not in the ODS format."],
    ];
    await page.getByRole("button", { name: "↥ Import roster" }).first().click();
    for (const [file, sentence] of sentences) {
      const dialog = await choose(page, file);
      const error = await dialog.locator(".error").innerText();
      if (typeof sentence === "string") assert.equal(error, sentence, file);
      else assert.match(error, sentence, file);
      assert.ok(await dialog.getByRole("button", { name: "Import 0 teams" }).isDisabled(), file);
    }

    // Workbooks that once brought the page down: each ends in a sentence,
    // and the page still answers.
    for (const [file, sentence] of CRASHES) {
      const dialog = await choose(page, join(FIXTURES, file));
      assert.equal(await dialog.locator(".error").innerText(), sentence, file);
      assert.ok(await dialog.getByRole("button", { name: "Import 0 teams" }).isDisabled(), file);
      assert.equal(await page.evaluate(() => 1 + 1), 2);
    }

    // Garbage named .csv is read as text: whatever it shows, nothing is ready.
    await choose(page, join(FIXTURES, "garbage.csv"));

    // Values only: formulas and links give nothing and fetch nothing.
    let dialog = await choose(page, join(FIXTURES, "formulas-links.xlsx"));
    assert.deepEqual((await reviewRows(dialog))[0], ["Open", "Oli Wu / Pam Xi"]);
    // A sheet named "__proto__" is read like any other, and the page's
    // Object.prototype stays clean (checked below).
    dialog = await choose(page, join(FIXTURES, "prototype-pollution.xlsx"));
    assert.deepEqual(await reviewRows(dialog), [
      ["Division A", "Quin Yu / Rae Zo"],
      ["Division B", "Sam Ab / Tia Bo"],
    ]);
    dialog = await choose(page, join(FIXTURES, "javascript.pdf"));
    assert.deepEqual(await reviewRows(dialog), [["Division A", "Uma Cd / Val Ef"]]);
    await dialog.getByRole("button", { name: "Cancel" }).click();

    assert.deepEqual(
      await page.evaluate(() => Object.getOwnPropertyNames(Object.prototype)),
      protoKeys,
    );
    assert.equal(await page.evaluate(() => ({}).polluted ?? null), null);
    assert.deepEqual(await storedTeams(page), before);
    assert.equal(
      await page.evaluate(() => localStorage.getItem("kovarra:tournaments")),
      storeBefore,
    );
    assert.deepEqual(outside, []);
    assert.deepEqual(alerts, []);
  });

  it("stops a workbook that takes too long and keeps the desk responsive", async () => {
    // The workbook names 2.6 million distinct shared strings (60 MB
    // unpacked, within every limit), which take the reader seconds; the test
    // shortens the limit to 2 s through the address's test-only option.
    session = await openPage(browser, { url: `${site.url}?test-import-limit-ms=2000` });
    const { page, problems } = session;
    await openDivisions(page);
    const before = await storedTeams(page);
    const storeBefore = await page.evaluate(() => localStorage.getItem("kovarra:tournaments"));
    await page.getByRole("button", { name: "↥ Import roster" }).first().click();
    const dialog = importDialog(page);
    // Count the page's animation frames while the worker reads the bomb.
    await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      w.framesDuringImport = 0;
      const tick = () => {
        w.framesDuringImport += 1;
        if (!document.querySelector('[role="dialog"] .error')) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const started = Date.now();
    await choose(page, join(FIXTURES, "slow-workbook.xlsx"));
    const waited = Date.now() - started;
    assert.equal(
      await dialog.locator(".error").innerText(),
      "Could not read this workbook: reading it took longer than 2 seconds, so it was stopped.",
    );
    assert.ok(waited >= 2000, `answered after ${waited} ms`);
    // The desk kept drawing while the worker was busy, and still answers.
    const frames = await page.evaluate(() => /** @type {any} */ (window).framesDuringImport);
    assert.ok(frames >= 10, `${frames} frames drawn during the inspection`);
    assert.ok(await dialog.getByRole("button", { name: "Import 0 teams" }).isDisabled());
    await dialog.getByRole("button", { name: "Use pasted text" }).click();
    await dialog
      .getByLabel("Paste teams and divisions")
      .fill("Division,Team\nOpen,Ann Lee / Bo Ng");
    assert.deepEqual(await reviewRows(dialog), [["Open", "Ann Lee / Bo Ng"]]);
    await dialog.getByRole("button", { name: "Cancel" }).click();
    assert.deepEqual(await storedTeams(page), before);
    assert.equal(
      await page.evaluate(() => localStorage.getItem("kovarra:tournaments")),
      storeBefore,
    );
    assert.deepEqual(problems, []);
  });

  it("reads registration lists as directors receive them, each team once", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;
    await openDivisions(page);
    const inaccessible = [];
    let imported = 0;
    for (const list of AS_RECEIVED) {
      await page.getByRole("button", { name: "↥ Import roster" }).first().click();
      const dialog = await choose(page, join(FIXTURES, list.file));
      assert.deepEqual(await reviewRows(dialog), list.rows, list.file);
      const lines = dialog.locator("tbody tr");
      for (const [index, note] of list.notes ?? []) {
        assert.equal(await lines.nth(index).locator(".row-note").innerText(), note, list.file);
      }
      if (list.excluded) {
        await dialog.getByText("Excluded rows").click();
        const items = dialog.getByRole("list", { name: "Excluded import rows" }).locator("li");
        const shown = [];
        for (let i = 0; i < (await items.count()); i++) {
          shown.push([
            await items.nth(i).locator("strong").innerText(),
            await items.nth(i).locator("small").innerText(),
          ]);
        }
        assert.deepEqual(
          shown,
          list.excluded.map(([place, reason]) => [`Excluded · ${place}`, reason]),
          list.file,
        );
      }
      if (list.notImported) {
        await dialog.locator("summary", { hasText: "Not imported" }).click();
        const items = dialog.getByRole("list", { name: "Sheets and columns not imported" });
        assert.deepEqual(
          (await items.locator("li").allInnerTexts()).map((t) => t.trim()),
          list.notImported,
          list.file,
        );
      }
      const shown = ["player-rows.csv", "info-sheets.xlsx", "formatted-rows.xlsx", "team-text.csv"];
      if (shown.includes(list.file)) {
        // The review open with its cards, in a window 960 px high, wide and
        // narrow: the Import button stays in view, uncovered.
        for (const [width, height] of [
          [1280, 960],
          [390, 844],
        ]) {
          await page.setViewportSize({ width, height });
          const button = dialog.getByRole("button", { name: `Import ${list.imported} teams` });
          const inView = await button.evaluate((b) => {
            const r = b.getBoundingClientRect();
            const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
            return r.bottom <= window.innerHeight && b.contains(hit);
          });
          assert.ok(inView, `${list.file} at ${width}x${height}: the Import button is hidden`);
          inaccessible.push(...(await axeViolations(page)).map((v) => `${width}px: ${v}`));
          await screenshot(page, `import received ${list.file} ${width}x${height}`);
        }
        await page.setViewportSize({ width: 1280, height: 800 });
      }
      await dialog.getByRole("button", { name: `Import ${list.imported} teams` }).click();
      await notice(page, `${list.imported} teams imported.`);
      await importDialog(page).waitFor({ state: "detached" });
      imported += list.imported;
      await page.waitForFunction((count) => {
        const stored = JSON.parse(localStorage.getItem("kovarra:tournaments") ?? "{}");
        const first = (stored.tournaments ?? [])[0];
        return ((first?.tournament ?? first)?.teams ?? []).length === count;
      }, imported);
    }
    // Every team once: no two stored teams of a division have the same players.
    const keys = (await storedTeams(page)).map(
      ([division, team]) => `${division}|${team.split(" / ").sort().join("|")}`,
    );
    assert.equal(new Set(keys).size, keys.length);
    assert.deepEqual(inaccessible, []);
    assert.deepEqual(problems, []);
  });

  it("imports pasted text into the division in view and offers the template", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;
    await openDivisions(page);
    await page.getByLabel("New division name").fill("Women 3.0");
    await page.getByLabel("New division name").press("Enter");
    await notice(page, "Division added.");
    await page.getByRole("button", { name: "Open division →" }).click();
    await page.getByRole("button", { name: "↥ Import teams" }).first().click();
    const dialog = importDialog(page);
    await dialog
      .getByText("Teams without a division label will be assigned to Women 3.0", { exact: false })
      .waitFor();

    const template = await captureDownload(page, () =>
      dialog.getByRole("button", { name: "Download simple template" }).click(),
    );
    assert.equal(template.fileName, "teams-template.csv");
    assert.equal(template.text, "division,team\nMixed 3.5,Smith / Jones\nMixed 3.5,Davis / Chen");

    await dialog
      .getByLabel("Paste teams and divisions")
      .pressSequentially("Team\nAnn Lee / Bo Ng\nCy Li / Di Ko", { delay: 10 });
    assert.ok(await dialog.getByRole("button", { name: /^Import \d+ teams$/ }).isDisabled());
    assert.deepEqual(await reviewRows(dialog), [
      ["Women 3.0", "Ann Lee / Bo Ng"],
      ["Women 3.0", "Cy Li / Di Ko"],
    ]);
    // The paste mode with its review, wide and narrow.
    const inaccessible = [];
    for (const width of [1280, 390]) {
      await page.setViewportSize({ width, height: 800 });
      inaccessible.push(...(await axeViolations(page)).map((v) => `${width}px: ${v}`));
      await screenshot(page, `import pasted ${width}`);
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    assert.deepEqual(inaccessible, []);
    await dialog.getByRole("button", { name: "Import 2 teams" }).click();
    await notice(page, "2 teams imported.");
    assert.deepEqual(problems, []);
  });
});
