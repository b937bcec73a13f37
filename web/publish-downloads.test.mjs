// The downloads page as the build publishes it, served by the local static
// server: with the Debian package built it links to it and its checksums;
// without it, it links to nothing that does not exist. Either way every link
// on the page answers.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, get } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { projectVersion, publishDownloads } from "./publish-downloads.mjs";
import { handle } from "./serve.mjs";

const PUBLIC = fileURLToPath(new URL("public", import.meta.url));
const folders = [];
after(() => folders.forEach((folder) => rmSync(folder, { recursive: true, force: true })));

function temporary(prefix) {
  const folder = mkdtempSync(join(tmpdir(), prefix));
  folders.push(folder);
  return folder;
}

/** A site holding the application page, the icons and the downloads page as the build copies them. */
function makeSite() {
  const dist = temporary("kovarra-site-");
  for (const path of [
    "downloads/index.html",
    "favicon.ico",
    "manifest.webmanifest",
    "icons/icon-192.png",
    "icons/apple-touch-icon.png",
    "_redirects",
  ]) {
    mkdirSync(join(dist, path, ".."), { recursive: true });
    copyFileSync(join(PUBLIC, path), join(dist, path));
  }
  writeFileSync(join(dist, "index.html"), "<!doctype html><title>Kovarra</title>");
  return dist;
}

/** Every status the served site answers for the page's links. */
async function linkStatuses(dist) {
  const server = createServer((req, res) => handle(dist, req, res));
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const base = `http://127.0.0.1:${server.address().port}`;
  const page = readFileSync(join(dist, "downloads", "index.html"), "utf8");
  const links = [...page.matchAll(/(?:href|src)="([^"]+)"/g)].map((m) => m[1]);
  const statuses = {};
  for (const link of links) {
    statuses[link] = await new Promise((resolve, reject) =>
      get(new URL(link, `${base}/downloads/`), (res) => {
        res.resume();
        resolve(res.statusCode);
      }).on("error", reject),
    );
  }
  await new Promise((done) => server.close(done));
  return { page, statuses };
}

describe("the published downloads page", () => {
  it("offers the Debian package the build made, with its checksum", async () => {
    const dist = makeSite();
    const packages = temporary("kovarra-package-");
    const name = `kovarra_${projectVersion()}_amd64.deb`;
    const bytes = Buffer.from("!<arch>\ndebian-binary\n");
    writeFileSync(join(packages, name), bytes);
    const sha256 = createHash("sha256").update(bytes).digest("hex");
    assert.deepEqual(publishDownloads(dist, packages), { name, sha256 });
    // Publishing again (the package step after a build) changes nothing.
    const once = readFileSync(join(dist, "downloads", "index.html"), "utf8");
    publishDownloads(dist, packages);
    const { page, statuses } = await linkStatuses(dist);
    assert.equal(page, once);
    for (const [link, status] of Object.entries(statuses)) assert.equal(status, 200, link);
    assert.equal(statuses[`/downloads/files/${name}`], 200);
    assert.equal(statuses["/downloads/files/SHA256SUMS.txt"], 200);
    assert.equal(
      readFileSync(join(dist, "downloads", "files", "SHA256SUMS.txt"), "utf8"),
      `${sha256}  ${name}\n`,
    );
    assert.ok(page.includes(`<code>${sha256}</code>`));
    assert.ok(page.includes(`sudo apt install ./${name}`));
    // Windows, macOS and the Windows setup program are not built here.
    assert.equal(page.match(/Not available yet/g).length, 3);
    assert.doesNotMatch(page, /\.(msi|dmg|exe)"/);
  });

  it("links to nothing that does not exist without a package", async () => {
    const dist = makeSite();
    assert.equal(publishDownloads(dist, temporary("kovarra-package-")), null);
    const { page, statuses } = await linkStatuses(dist);
    for (const [link, status] of Object.entries(statuses)) assert.equal(status, 200, link);
    assert.doesNotMatch(page, /\/downloads\/files\//);
    assert.equal(page.match(/Not available yet/g).length, 4);
  });
});
