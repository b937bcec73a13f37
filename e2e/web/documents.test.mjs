// The printed documents in the web edition, on the large benchmark event
// (3,456 matches): the score sheets are made off the interface thread (the
// page keeps drawing frames while the working state shows), downloaded as
// one PDF that pdftotext reads, and the schedule's "Print schedule" downloads
// its own PDF.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  ARTIFACTS,
  captureDownload,
  launchBrowser,
  openPage,
  reportPage,
  startSite,
} from "./harness.mjs";

const LARGE = join(ARTIFACTS, "large-tournament.tournament");

let site;
let browser;

before(async () => {
  mkdirSync(ARTIFACTS, { recursive: true });
  execFileSync("node", ["bench/generate-large-tournament.mjs", LARGE]);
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

describe("printed documents", { timeout: 300000 }, () => {
  it("makes 3,456 score sheets without freezing the desk, then the schedule", async (t) => {
    const session = await openPage(browser, { url: site.url });
    try {
      const { page } = session;
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "↥ Import from file" }).click(),
      ]);
      await chooser.setFiles(LARGE);
      await page.getByText("Tournament restored.").waitFor();
      await page
        .getByRole("navigation")
        .getByRole("button", { name: /Score sheets/ })
        .click();
      const print = page.getByRole("button", { name: "▤ Print 3456 sheets" });
      await print.waitFor();

      // Count the frames the page draws while the document is being made.
      await page.evaluate(() => {
        window.__frames = 0;
        const tick = () => {
          window.__frames += 1;
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      });
      const started = Date.now();
      const sheets = await captureDownload(page, () => print.click(), { timeout: 120000 });
      const seconds = (Date.now() - started) / 1000;
      const frames = await page.evaluate(() => window.__frames);
      await page.getByText("Score sheets PDF downloaded.").waitFor();
      assert.match(sheets.fileName, /-score-sheets\.pdf$/);
      t.diagnostic(`score sheets in ${seconds.toFixed(1)} s, ${frames} frames drawn meanwhile`);
      // A frozen page draws no frames; this one draws frames all along.
      assert.ok(frames >= Math.max(2, seconds * 5), `only ${frames} frames in ${seconds} s`);
      const path = await sheets.download.path();
      execFileSync("qpdf", ["--check", path]);
      const info = execFileSync("pdfinfo", [path]).toString();
      assert.match(info, /Pages:\s+1728/);

      await page
        .getByRole("navigation")
        .getByRole("button", { name: /Schedule/ })
        .click();
      const schedule = await captureDownload(
        page,
        () => page.getByRole("button", { name: "Print schedule" }).click(),
        { timeout: 120000 },
      );
      assert.match(schedule.fileName, /-schedule\.pdf$/);
      await page.getByText("Schedule PDF downloaded.").waitFor();
      const text = execFileSync("pdftotext", [await schedule.download.path(), "-"]).toString();
      assert.match(text, /POOL PLAY SCHEDULE/);
      assert.deepEqual(session.problems, []);
    } catch (failure) {
      await reportPage(session, t);
      throw failure;
    } finally {
      await session.close();
    }
  });
});
