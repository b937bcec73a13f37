// The local static server, over real HTTP on 127.0.0.1, against a small site
// with its own _headers and _redirects.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer, request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { gunzipSync } from "node:zlib";
import { handle } from "./serve.mjs";
import { parseHeaders, parseRedirects } from "./host-rules.mjs";

let folder;
let server;
let base;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), "kovarra-serve-"));
  const files = {
    "index.html": "<!doctype html><title>Kovarra</title>",
    "sw.js": "// worker\n",
    "assets/app-1.js": "export const a = 1;\n",
    "downloads/index.html": "<!doctype html><title>Kovarra downloads</title>",
    "icons/icon-192.png": "png",
    _headers: "/sw.js\n  Cache-Control: no-cache, must-revalidate\n/assets/*\n  X-Kind: asset\n",
    _redirects:
      "# moved pages\n/downloads /downloads/ 301\n/old/* /assets/:splat 302\n/start /index.html 200\n",
  };
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    writeFileSync(join(folder, path), text);
  }
  writeFileSync(join(tmpdir(), "kovarra-serve-secret.txt"), "secret");
  server = createServer((req, res) => handle(folder, req, res));
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  base = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  await new Promise((done) => server.close(done));
  rmSync(folder, { recursive: true, force: true });
  rmSync(join(tmpdir(), "kovarra-serve-secret.txt"), { force: true });
});

/** A raw request (no redirect following, no path clean-up): { status, headers, body }. */
function get(path, { method = "GET", headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(base);
    const req = request({ hostname, port, path, method, headers }, (res) => {
      const chunks = [];
      res.on("data", (chunk) => chunks.push(chunk));
      res.on("end", () =>
        resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }),
      );
    });
    req.on("error", reject);
    req.end();
  });
}

describe("the local static server", () => {
  it("answers files with their types and the headers _headers gives their paths", async () => {
    const worker = await get("/sw.js");
    assert.equal(worker.status, 200);
    assert.equal(worker.headers["content-type"], "text/javascript; charset=utf-8");
    assert.equal(worker.headers["cache-control"], "no-cache, must-revalidate");
    const script = await get("/assets/app-1.js");
    assert.equal(script.headers["x-kind"], "asset");
    assert.equal(script.headers["cache-control"], undefined);
    assert.equal((await get("/icons/icon-192.png")).headers["content-type"], "image/png");
    assert.equal((await get("/")).body.toString(), "<!doctype html><title>Kovarra</title>");
  });

  it("redirects as _redirects says, and rewrites with status 200", async () => {
    const cases = [
      { path: "/downloads", status: 301, location: "/downloads/" },
      { path: "/old/app-1.js", status: 302, location: "/assets/app-1.js" },
      { path: "/downloads?from=app", status: 301, location: "/downloads/?from=app" },
      // A folder named without its "/".
      { path: "/icons", status: 301, location: "/icons/" },
    ];
    for (const { path, status, location } of cases) {
      const answer = await get(path);
      assert.deepEqual([answer.status, answer.headers.location], [status, location], path);
    }
    const page = await get("/downloads/");
    assert.equal(page.status, 200);
    assert.match(page.body.toString(), /Kovarra downloads/);
    const rewritten = await get("/start");
    assert.equal(rewritten.status, 200);
    assert.match(rewritten.body.toString(), /<title>Kovarra<\/title>/);
  });

  it("answers 404 with a page for what is not there, the host's files and paths outside the site", async () => {
    for (const path of [
      "/nothing",
      "/_headers",
      "/_redirects",
      "/icons/",
      "/../kovarra-serve-secret.txt",
      "/%2e%2e/kovarra-serve-secret.txt",
      "/..%2fkovarra-serve-secret.txt",
      "/a%00b",
    ]) {
      const answer = await get(path);
      assert.equal(answer.status, 404, path);
      assert.equal(answer.headers["content-type"], "text/html; charset=utf-8", path);
      assert.doesNotMatch(answer.body.toString(), /secret|Cache-Control/, path);
    }
  });

  it("answers HEAD without a body and refuses other methods", async () => {
    const head = await get("/index.html", { method: "HEAD" });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    const post = await get("/index.html", { method: "POST" });
    assert.equal(post.status, 405);
    assert.equal(post.headers.allow, "GET, HEAD");
  });

  it("compresses text when the browser accepts it", async () => {
    const answer = await get("/assets/app-1.js", { headers: { "Accept-Encoding": "gzip" } });
    assert.equal(answer.headers["content-encoding"], "gzip");
    assert.equal(gunzipSync(answer.body).toString(), "export const a = 1;\n");
    const picture = await get("/icons/icon-192.png", { headers: { "Accept-Encoding": "gzip" } });
    assert.equal(picture.headers["content-encoding"], undefined);
  });
});

describe("the host's rule files", () => {
  it("reads _redirects lines with their statuses, and refuses a malformed one", () => {
    assert.deepEqual(parseRedirects("/a /b\n\n# note\n/c  /d  302 # moved\n"), [
      { from: "/a", to: "/b", status: 301 },
      { from: "/c", to: "/d", status: 302 },
    ]);
    assert.throws(() => parseRedirects("/a\n"), /line 1/);
    assert.throws(() => parseRedirects("/a /b nope\n"), /line 1/);
  });

  it("reads _headers blocks, and refuses a header under no path", () => {
    assert.deepEqual(
      parseHeaders("/sw.js\n  Cache-Control: no-cache, must-revalidate\n  X-A: b:c\n"),
      [
        {
          pattern: "/sw.js",
          headers: [
            ["Cache-Control", "no-cache, must-revalidate"],
            ["X-A", "b:c"],
          ],
        },
      ],
    );
    assert.throws(() => parseHeaders("  X-A: b\n"), /line 1/);
  });
});
