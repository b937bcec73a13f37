// What the web edition's tests take from the browser and the harness: two
// windows of one browser share the site's storage, a fresh context starts with empty storage, and a file the page
// downloads can be read back.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, it } from "node:test";
import { captureDownload, closePage, launchBrowser, openPage, startSite } from "./harness.mjs";

const KEY = "kovarra-e2e-probe";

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

async function open(options) {
  const session = await openPage(browser, options);
  sessions.push(session);
  return session;
}

describe("the browser under test", () => {
  it("shares localStorage between two windows of one context", async () => {
    const { page: first, openAnother, problems } = await open({ url: site.url });
    const second = await openAnother(site.url);

    await first.evaluate(
      ([key, value]) => localStorage.setItem(key, value),
      [KEY, "from window 1"],
    );
    assert.equal(await second.evaluate((key) => localStorage.getItem(key), KEY), "from window 1");
    assert.deepEqual(problems, []);
  });

  it("starts every context with empty storage", async () => {
    const { page: writer } = await open({ url: site.url });
    await writer.evaluate((key) => localStorage.setItem(key, "left behind"), KEY);
    assert.equal(await writer.evaluate((key) => localStorage.getItem(key), KEY), "left behind");

    const { page: fresh, problems } = await open({ url: site.url });
    assert.equal(await fresh.evaluate((key) => localStorage.getItem(key), KEY), null);
    assert.deepEqual(problems, []);
  });

  it("reads back a file the page downloads, under the name the page gave it", async () => {
    const { page, problems } = await open({ url: site.url });
    const text = '{\n  "name": "Spring Open — Ünïcode ✓"\n}\n';

    const file = await captureDownload(page, () =>
      page.evaluate((contents) => {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([contents], { type: "application/json" }));
        link.download = "spring-open.json";
        document.body.append(link);
        link.click();
        link.remove();
      }, text),
    );

    assert.equal(file.fileName, "spring-open.json");
    assert.equal(file.text, text);
    assert.deepEqual(problems, []);
  });
});
