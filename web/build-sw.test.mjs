// The worker's build step on a small made-up build: what it lists, what it
// carries and how it names the cache.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, describe, it } from "node:test";
import vm from "node:vm";
import { buildWorker } from "./build-sw.mjs";

const folders = [];
after(() => folders.forEach((folder) => rmSync(folder, { recursive: true, force: true })));

const INDEX =
  '<!doctype html><html><head><meta name="kovarra-build" content="" /></head>' +
  '<body><div id="app"></div><script type="module" src="/assets/index-A1.js"></script></body></html>';

function makeBuild(extra = {}) {
  const folder = mkdtempSync(join(tmpdir(), "kovarra-build-"));
  folders.push(folder);
  const files = {
    "index.html": INDEX,
    "assets/index-A1.js": 'console.log("é");\n',
    "assets/index-B2.css": "body{}\n",
    "assets/kovarra-mascot-C3.png": Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 1, 2, 255]),
    "assets/kovarra-core-D4.wasm": Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]),
    "downloads/index.html": "<!doctype html><title>Kovarra downloads</title>",
    "favicon.ico": Buffer.from([0, 0, 1, 0]),
    "manifest.webmanifest": "{}",
    _headers: "/sw.js\n  Cache-Control: no-cache, must-revalidate\n",
    _redirects: "/downloads /downloads/ 301\n",
    ...extra,
  };
  for (const [path, content] of Object.entries(files)) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    writeFileSync(join(folder, path), content);
  }
  return folder;
}

/** The constants the written worker declares, read by running its head. */
function constantsOf(folder) {
  const text = readFileSync(join(folder, "sw.js"), "utf8");
  const head = text.slice(0, text.indexOf("\n\n"));
  const context = {};
  vm.runInNewContext(
    `${head}\nthis.out = JSON.stringify({ BUILD_ID, CACHE_NAME, PRECACHE_URLS, EMBEDDED_ASSETS });`,
    context,
  );
  return { ...JSON.parse(context.out), text };
}

describe("the worker's build step", () => {
  it("lists every file of the build, sorted, but the worker and the host's files", () => {
    const folder = makeBuild({ "assets/pdf-reader-E5.js": "export {};\n" });
    buildWorker(folder);
    const { PRECACHE_URLS, EMBEDDED_ASSETS } = constantsOf(folder);
    assert.deepEqual(PRECACHE_URLS, [
      "/assets/index-A1.js",
      "/assets/index-B2.css",
      "/assets/kovarra-core-D4.wasm",
      "/assets/kovarra-mascot-C3.png",
      "/assets/pdf-reader-E5.js",
      "/downloads/index.html",
      "/favicon.ico",
      "/index.html",
      "/manifest.webmanifest",
    ]);
    assert.deepEqual(Object.keys(EMBEDDED_ASSETS).sort(), PRECACHE_URLS);
  });

  it("carries text as text and bytes as base64, each with its type", () => {
    const folder = makeBuild();
    buildWorker(folder);
    const { EMBEDDED_ASSETS: assets } = constantsOf(folder);
    assert.deepEqual(assets["/assets/index-A1.js"], {
      body: 'console.log("é");\n',
      type: "text/javascript; charset=utf-8",
    });
    assert.deepEqual(assets["/assets/index-B2.css"].type, "text/css; charset=utf-8");
    assert.deepEqual(assets["/index.html"].type, "text/html; charset=utf-8");
    assert.deepEqual(
      assets["/manifest.webmanifest"].type,
      "application/manifest+json; charset=utf-8",
    );
    assert.deepEqual(assets["/assets/kovarra-mascot-C3.png"], {
      base64: "iVBORwABAv8=",
      type: "image/png",
    });
    assert.equal(assets["/favicon.ico"].type, "image/x-icon");
    assert.equal(assets["/assets/kovarra-core-D4.wasm"].type, "application/wasm");
    assert.ok(!("body" in assets["/favicon.ico"]));
  });

  it("names the cache after the contents, the same on every run", () => {
    const folder = makeBuild();
    const first = buildWorker(folder);
    const again = buildWorker(folder);
    const { BUILD_ID, CACHE_NAME, EMBEDDED_ASSETS } = constantsOf(folder);
    assert.match(BUILD_ID, /^[0-9a-f]{12}$/);
    assert.equal(CACHE_NAME, `kovarra-${BUILD_ID}`);
    assert.equal(again.build, first.build, "a second run over the stamped page agrees");
    assert.equal(first.build, buildWorker(makeBuild()).build, "an identical build agrees");
    // The page says which build it is, in the copy carried too.
    const stamped = `<meta name="kovarra-build" content="${BUILD_ID}" />`;
    assert.ok(readFileSync(join(folder, "index.html"), "utf8").includes(stamped));
    assert.ok(EMBEDDED_ASSETS["/index.html"].body.includes(stamped));

    for (const change of [
      { "assets/index-B2.css": "body{color:red}\n" },
      { "assets/lazy-F6.js": "export {};\n" },
    ]) {
      assert.notEqual(buildWorker(makeBuild(change)).build, first.build, Object.keys(change)[0]);
    }
  });

  it("refuses a build whose page cannot carry its build identifier", () => {
    const folder = makeBuild({ "index.html": "<!doctype html><div id=app></div>" });
    assert.throws(() => buildWorker(folder), /kovarra-build/);
  });

  it("expects a content type for every kind of file it carries, the one it carries it with", () => {
    const folder = makeBuild({
      "assets/kovarra-core-E5.mjs": "export default 1;\n",
      "assets/document-fonts-F6.bin": Buffer.from([0x4b, 0x56, 0, 255]),
    });
    buildWorker(folder);
    const { PRECACHE_URLS, EMBEDDED_ASSETS, text } = constantsOf(folder);
    const context = {
      self: { addEventListener() {}, location: { href: "https://kovarra.test/sw.js" } },
      URL,
    };
    vm.runInNewContext(`${text}\nthis.expected = expectedContentTypes;`, context);
    for (const path of PRECACHE_URLS) {
      const row = context.expected(`https://kovarra.test${path}`);
      assert.ok(row, `${path} has no expected content type`);
      assert.ok(row.includes(EMBEDDED_ASSETS[path].type.split(";")[0]), path);
    }
  });

  it("neither lists nor carries the published downloads", () => {
    const folder = makeBuild({
      "downloads/files/kovarra_0.2.3_amd64.deb": Buffer.from([1, 2, 3]),
      "downloads/files/SHA256SUMS.txt": "abc  kovarra_0.2.3_amd64.deb\n",
    });
    const { paths } = buildWorker(folder);
    assert.ok(paths.includes("/downloads/index.html"));
    assert.ok(!paths.some((path) => path.startsWith("/downloads/files/")), paths.join(" "));
  });

  it("writes a worker that parses as a script", () => {
    const folder = makeBuild();
    buildWorker(folder);
    assert.doesNotThrow(() => new vm.Script(constantsOf(folder).text));
  });
});
