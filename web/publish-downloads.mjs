// Publishes the programs this project builds on the downloads page of a
// finished web build: when `./kovarra package` has made the Debian package
// of the project's version (build/package/kovarra_<version>_amd64.deb), it
// is copied to DIST/downloads/files/ with SHA256SUMS.txt beside it, and the
// page's placeholders become the download link, the checksum and the link to
// the checksum list. Without the package the page says it is not available
// and links to nothing that does not exist. Editions this project does not
// build keep their cards, marked as not available.
//
// The files under /downloads/files/ are downloads, not parts of the
// application: the offline worker neither lists nor carries them.
//
// usage: node web/publish-downloads.mjs DIST_DIR [PACKAGE_DIR]
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const ROOT = fileURLToPath(new URL("..", import.meta.url));
export const FILES_PATH = "/downloads/files/";

/** The project's version, from the top-level CMakeLists.txt. */
export function projectVersion(root = ROOT) {
  const cmake = readFileSync(join(root, "CMakeLists.txt"), "utf8");
  const found = /project\(\s*kovarra\s+VERSION\s+([0-9.]+)/.exec(cmake);
  if (!found) throw new Error("CMakeLists.txt names no project version.");
  return found[1];
}

const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);

/** The page with its package placeholders filled for `published` ({ name, sha256 }), or not. */
export function downloadsPage(html, published) {
  const slot = (name, filled, empty) => {
    const pattern = new RegExp(`<!-- package:${name} -->[\\s\\S]*?<!-- /package:${name} -->`);
    if (!pattern.test(html)) throw new Error(`downloads page has no package:${name} placeholder.`);
    html = html.replace(
      pattern,
      `<!-- package:${name} -->${published ? filled : empty}<!-- /package:${name} -->`,
    );
  };
  const href = published ? `${FILES_PATH}${encodeURIComponent(published.name)}` : "";
  const name = published ? escapeHtml(published.name) : "";
  slot(
    "deb",
    `<a class="button" href="${href}" download>Download for Linux</a>
          <p class="meta checksum">SHA-256 <code>${published?.sha256}</code></p>`,
    `<p class="unavailable">Not available yet</p>`,
  );
  slot(
    "install",
    `<code>sudo apt install ./${name}</code>`,
    `<code>sudo apt install ./kovarra_&lt;version&gt;_amd64.deb</code>`,
  );
  slot(
    "sums",
    `Check your download against the
          <a href="${FILES_PATH}SHA256SUMS.txt">list of SHA-256 checksums</a>.`,
    `The list of SHA-256 checksums is published with the first package.`,
  );
  return html;
}

/** Publishes into `dist`; answers { name, sha256 } of the package, or null when there is none. */
export function publishDownloads(dist, packageDir = join(ROOT, "build", "package"), root = ROOT) {
  const name = `kovarra_${projectVersion(root)}_amd64.deb`;
  const source = join(packageDir, name);
  let published = null;
  const files = join(dist, FILES_PATH.slice(1));
  // Only this build's package is published: an earlier one never lingers.
  rmSync(files, { recursive: true, force: true });
  if (existsSync(source)) {
    mkdirSync(files, { recursive: true });
    copyFileSync(source, join(files, name));
    const sha256 = createHash("sha256").update(readFileSync(source)).digest("hex");
    writeFileSync(join(files, "SHA256SUMS.txt"), `${sha256}  ${name}\n`);
    published = { name, sha256 };
  }
  const page = join(dist, "downloads", "index.html");
  writeFileSync(page, downloadsPage(readFileSync(page, "utf8"), published));
  return published;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dist, packageDir] = process.argv.slice(2);
  if (!dist) {
    console.error("usage: node web/publish-downloads.mjs DIST_DIR [PACKAGE_DIR]");
    process.exit(2);
  }
  const published = publishDownloads(dist, packageDir);
  console.log(
    published
      ? `downloads: ${published.name} published with SHA256SUMS.txt`
      : "downloads: no package built (./kovarra package); the page says so",
  );
}
