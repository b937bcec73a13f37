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

    // Garbage named .csv is read as text: whatever it shows, nothing is ready.
    await choose(page, join(FIXTURES, "garbage.csv"));

    // Values only: formulas and links give nothing and fetch nothing.
    let dialog = await choose(page, join(FIXTURES, "formulas-links.xlsx"));
    assert.deepEqual((await reviewRows(dialog))[0], ["Open", "Oli Wu / Pam Xi"]);
    // The reader keeps sheets in a plain object, so a sheet named "__proto__"
    // reaches the import as an empty sheet; the other sheet is read, and the
    // page's Object.prototype stays clean (checked below).
    dialog = await choose(page, join(FIXTURES, "prototype-pollution.xlsx"));
    assert.deepEqual(await reviewRows(dialog), [["Division A", "Sam Ab / Tia Bo"]]);
    dialog = await choose(page, join(FIXTURES, "javascript.pdf"));
    assert.deepEqual(await reviewRows(dialog), [["Division A", "Uma Cd / Val Ef"]]);
    await dialog.getByRole("button", { name: "Cancel" }).click();

    assert.deepEqual(
      await page.evaluate(() => Object.getOwnPropertyNames(Object.prototype)),
      protoKeys,
    );
    assert.equal(await page.evaluate(() => ({}).polluted ?? null), null);
    assert.deepEqual(await storedTeams(page), before);
    assert.deepEqual(outside, []);
    assert.deepEqual(alerts, []);
  });

  it("stops a workbook that takes too long and keeps the desk responsive", async () => {
    // The zip bomb's worksheet names shared strings that inflate to about
    // 200 MB, which takes the reader many seconds; the test shortens the
    // limit to 2 s through the address's test-only option.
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
    await choose(page, join(FIXTURES, "zip-bomb.xlsx"));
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
