// Two windows of the web edition on one site: a tournament created in one
// window appears in the other's home list without a reload, announced by the
// browser store to the other window.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { closePage, launchBrowser, openPage, startSite } from "./harness.mjs";
import { createTournament } from "./steps.mjs";

let site;
let browser;
const sessions = [];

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
  for (const session of sessions.splice(0)) await closePage(session, t);
});

describe("two windows of the web edition", () => {
  it("each hear of the other's writes", async () => {
    const session = await openPage(browser, { url: site.url });
    sessions.push(session);
    const { page: first, openAnother, problems } = session;
    const second = await openAnother(site.url);
    const list = (page) => page.locator('#tournament-list[data-state="listed"]');
    await list(second).waitFor();

    await createTournament(first, { name: "Window Cup" });
    await list(second).getByText("Window Cup").waitFor();

    await createTournament(second, { name: "Second Cup" });
    await first.getByRole("button", { name: "‹ All tournaments" }).click();
    await list(first).getByText("Second Cup").waitFor();
    assert.deepEqual(problems, []);
  });
});
