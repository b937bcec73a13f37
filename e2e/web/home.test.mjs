// The web edition's home screen end to end: the built site served on
// 127.0.0.1 and opened in Debian's Chromium, as an operator opens it.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { closePage, launchBrowser, openPage, screenshot, startSite } from "./harness.mjs";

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

describe("the home screen", () => {
  it("opens titled Kovarra and shows the tournaments, with no errors", async () => {
    session = await openPage(browser, { url: site.url });
    const { page, problems } = session;

    await page.locator('#tournament-list[data-state="listed"]').waitFor();
    assert.equal(await page.title(), "Kovarra");
    const tournaments = page
      .getByRole("heading", { name: "Tournaments" })
      .or(page.getByText(/Time to get pickling!|No tournaments yet\./))
      .first();
    assert.ok(await tournaments.isVisible(), "the home screen shows its tournaments");

    await screenshot(page, "home");
    assert.deepEqual(problems, []);
  });
});
