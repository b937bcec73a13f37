// Writes the offline cache worker, sw.js, into a finished build of the web
// edition: its cache is named after the build's contents, it lists every file
// of the build (whatever the build holds: files added later are carried with
// no list kept by hand) and it carries a copy of each.
//
// The build's identifier is also written into index.html (the meta element
// "kovarra-build"), so that an open page can tell the worker which build it
// runs. The identifier is computed with that element blank, so running this
// again on the same build gives the same result.
//
// usage: node web/build-sw.mjs DIST_DIR
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { contentTypeOf } from "./content-types.mjs";

const WORKER_SOURCE = fileURLToPath(new URL("sw/worker.js", import.meta.url));

/**
 * Files of the build that are not the application's own: the worker, the
 * host's rules and the published downloads (web/publish-downloads.mjs).
 */
const NOT_CACHED = new Set(["/sw.js", "/_headers", "/_redirects"]);
const NOT_CACHED_FOLDER = "/downloads/files/";
const isCached = (path) => !NOT_CACHED.has(path) && !path.startsWith(NOT_CACHED_FOLDER);

const BUILD_META = /(<meta\s+name="kovarra-build"\s+content=")[^"]*(")/;

function listFiles(folder) {
  const found = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.isFile()) found.push("/" + relative(folder, full).split(sep).join("/"));
    }
  };
  walk(folder);
  return found;
}

/** The index page with its build identifier set to `build` ("" for none). */
export function withBuildId(html, build) {
  if (!BUILD_META.test(html)) {
    throw new Error('index.html has no <meta name="kovarra-build" content=""> element.');
  }
  return html.replace(BUILD_META, `$1${build}$2`);
}

/** 12 lower-case hex digits from the paths and contents of the files, in order. */
export function buildIdOf(files) {
  const hash = createHash("sha256");
  for (const { path, bytes } of files) {
    hash.update(`${path}\0${bytes.length}\0`);
    hash.update(bytes);
  }
  return hash.digest("hex").slice(0, 12);
}

function embeddedAsset(path, bytes) {
  const { type, text } = contentTypeOf(path);
  if (text) {
    try {
      return { body: new TextDecoder("utf-8", { fatal: true }).decode(bytes), type };
    } catch {
      // Not UTF-8 after all: carried as bytes.
    }
  }
  return { base64: Buffer.from(bytes).toString("base64"), type };
}

/** The worker's text for a build's files (paths sorted, index page already stamped). */
export function workerText(build, files) {
  const assets = {};
  for (const { path, bytes } of files) assets[path] = embeddedAsset(path, bytes);
  const constants = [
    "// Written by web/build-sw.mjs from the build; do not edit.",
    `const BUILD_ID = ${JSON.stringify(build)};`,
    `const CACHE_NAME = ${JSON.stringify(`kovarra-${build}`)};`,
    `const PRECACHE_URLS = ${JSON.stringify(files.map((file) => file.path))};`,
    `const EMBEDDED_ASSETS = ${JSON.stringify(assets)};`,
  ];
  return `${constants.join("\n")}\n\n${readFileSync(WORKER_SOURCE, "utf8")}`;
}

/** Writes DIST/sw.js and stamps DIST/index.html; returns { build, paths, bytes }. */
export function buildWorker(dist) {
  const paths = listFiles(dist).filter(isCached).sort();
  if (!paths.includes("/index.html")) throw new Error(`${dist} has no index.html.`);
  const read = (path) => readFileSync(join(dist, path.slice(1)));
  const indexHtml = read("/index.html").toString("utf8");
  const blank = (path) =>
    path === "/index.html" ? Buffer.from(withBuildId(indexHtml, "")) : read(path);
  // The worker's own behaviour is part of the build: a changed worker gets a new cache.
  const workerSource = { path: "/sw.js", bytes: readFileSync(WORKER_SOURCE) };
  const build = buildIdOf([...paths.map((path) => ({ path, bytes: blank(path) })), workerSource]);
  const stamped = withBuildId(indexHtml, build);
  writeFileSync(join(dist, "index.html"), stamped);
  const files = paths.map((path) => ({
    path,
    bytes: path === "/index.html" ? Buffer.from(stamped) : read(path),
  }));
  const text = workerText(build, files);
  writeFileSync(join(dist, "sw.js"), text);
  return { build, paths, bytes: Buffer.byteLength(text) };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dist = process.argv[2];
  if (!dist) {
    console.error("usage: node web/build-sw.mjs DIST_DIR");
    process.exit(2);
  }
  const { build, paths, bytes } = buildWorker(dist);
  console.log(`sw.js: cache kovarra-${build}, ${paths.length} files, ${bytes} bytes`);
}
