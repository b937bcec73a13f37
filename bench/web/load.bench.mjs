#!/usr/bin/env node
// The web edition's load in Debian's Chromium on 127.0.0.1, served as
// scripts/serve serves it (compressed, as a host would): each run opens a
// fresh window and times, with performance.now() inside the page, the first
// load (nothing cached, no worker) and then a repeat load with the offline
// worker active, each until the home screen's list is shown. It also reports
// what the first load transfers (the page's own requests, compressed: the
// main payload of scripts, styles and WebAssembly) and the worker's size,
// since it carries a copy of every file.
//
// Usage: node bench/web/load.bench.mjs [--runs N]   (build the site first)
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { launchBrowser, openPage, SITE, startSite, waitForWorker } from "../../e2e/web/harness.mjs";

const REPEAT_TARGET_MS = 400;
const PAYLOAD_TARGET_BYTES = 600 * 1024;

const runs = (() => {
  const at = process.argv.indexOf("--runs");
  return at >= 0 ? Number(process.argv[at + 1]) : 5;
})();

// Notes the moment the home list first shows its result.
const WATCH_LIST = `
  new MutationObserver((_, observer) => {
    if (document.querySelector('#tournament-list[data-state="listed"]')) {
      window.__listedAt ??= performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, childList: true, attributes: true });
`;

async function listedAt(page) {
  await page.waitForFunction(() => window.__listedAt !== undefined);
  return page.evaluate(() => window.__listedAt);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const site = await startSite();
const browser = await launchBrowser();
const first = [];
const repeat = [];
let payload;
try {
  for (let run = 0; run < runs; run++) {
    const session = await openPage(browser);
    const { page } = session;
    await page.addInitScript(WATCH_LIST);
    await page.goto(site.url);
    first.push(await listedAt(page));
    payload ??= await page.evaluate(() =>
      [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
        .filter((entry) => !entry.name.endsWith("/sw.js"))
        .map((entry) => ({ name: new URL(entry.name).pathname, bytes: entry.transferSize })),
    );
    await waitForWorker(page);
    await page.reload();
    repeat.push(await listedAt(page));
    await session.close();
  }
} finally {
  await browser.close();
  await site.stop();
}

const worker = readFileSync(join(SITE, "sw.js"));
const total = payload.reduce((sum, entry) => sum + entry.bytes, 0);
console.log(`load of the desk to the home screen, ${runs} runs (median, largest):`);
console.log(`  first load:  ${median(first).toFixed(0)} ms, ${Math.max(...first).toFixed(0)} ms`);
console.log(
  `  repeat load: ${median(repeat).toFixed(0)} ms, ${Math.max(...repeat).toFixed(0)} ms` +
    ` (target under ${REPEAT_TARGET_MS} ms: ${median(repeat) < REPEAT_TARGET_MS ? "met" : "MISSED"})`,
);
console.log(`first load's transfer (compressed, with headers):`);
for (const entry of payload) console.log(`  ${entry.name}: ${kb(entry.bytes)}`);
console.log(
  `  total: ${kb(total)} (target under ${kb(PAYLOAD_TARGET_BYTES)}: ${total < PAYLOAD_TARGET_BYTES ? "met" : "MISSED"})`,
);
const brotli = brotliCompressSync(worker, { params: { [constants.BROTLI_PARAM_QUALITY]: 6 } });
console.log(
  `the worker /sw.js: ${kb(worker.length)}, ${kb(gzipSync(worker).length)} gzip, ${kb(brotli.length)} brotli`,
);
