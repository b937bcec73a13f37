// A small static web server for the built web edition, behaving as a static
// host does: files by path (a folder's index.html for a path ending in "/",
// a redirect to the "/" form for a folder named without it), the site's
// "_redirects" and "_headers" honoured, the host files themselves never
// served, a 404 page for anything else, and text compressed when the
// browser accepts it. Files are read on every request, so a new build placed
// in the folder is served at once.
//
// usage: node web/serve.mjs [--root DIR] [--host 127.0.0.1] [--port 4173]
// It fails when the port is taken.
import { createHash } from "node:crypto";
import { existsSync, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { contentTypeOf } from "./content-types.mjs";
import { headersFor, parseHeaders, parseRedirects, redirectFor } from "./host-rules.mjs";

const HOST_FILES = new Set(["/_headers", "/_redirects"]);

const NOT_FOUND_PAGE =
  '<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>Not found</title></head>' +
  "<body><h1>Not found</h1><p>There is no page at this address.</p></body></html>\n";

// Compressed answers by their contents' hash, so a file is compressed once
// per version (brotli at a middle quality: fast, and near what hosts send).
const COMPRESSED = new Map();

function compressed(body, encoding) {
  const key = `${encoding}:${createHash("sha256").update(body).digest("hex")}`;
  let found = COMPRESSED.get(key);
  if (!found) {
    found =
      encoding === "br"
        ? brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 6 } })
        : gzipSync(body);
    COMPRESSED.set(key, found);
  }
  return found;
}

function compressible(type) {
  return /^(text\/|application\/(javascript|json|manifest\+json|wasm)|image\/svg)/.test(type);
}

/** The file under `root` for a URL path, or null when the path leaves the root. */
function fileFor(root, path) {
  if (path.includes("\0")) return null;
  const full = normalize(join(root, path));
  return full === root || full.startsWith(root + sep) ? full : null;
}

function readRules(root, name, parse) {
  const path = join(root, name);
  return existsSync(path) ? parse(readFileSync(path, "utf8")) : [];
}

function kind(path) {
  try {
    const stat = statSync(path);
    return stat.isDirectory() ? "folder" : stat.isFile() ? "file" : null;
  } catch {
    return null;
  }
}

/** Finds what answers `path`: { status, file, location }. */
function resolvePath(root, path, redirects) {
  const rule = redirectFor(redirects, path);
  if (rule && rule.status !== 200) return { status: rule.status, location: rule.to };
  const target = rule ? rule.to : path;
  if (HOST_FILES.has(target)) return { status: 404 };
  const full = fileFor(root, target);
  if (!full) return { status: 404 };
  const found = kind(full);
  if (found === "file") return { status: 200, file: full, path: target };
  if (found === "folder") {
    if (!target.endsWith("/")) return { status: 301, location: `${target}/` };
    const index = join(full, "index.html");
    if (kind(index) === "file") return { status: 200, file: index, path: `${target}index.html` };
  }
  return { status: 404 };
}

/** Handles one request against the site in `root`. */
export function handle(root, request, response) {
  const url = new URL(request.url ?? "/", "http://site");
  let path;
  try {
    path = decodeURIComponent(url.pathname);
  } catch {
    path = "\0";
  }
  const headerRules = readRules(root, "_headers", parseHeaders);
  const redirects = readRules(root, "_redirects", parseRedirects);
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD", "Content-Type": "text/plain; charset=utf-8" });
    response.end("Method not allowed.\n");
    return;
  }
  const found = resolvePath(root, path, redirects);
  const ruled = headersFor(headerRules, path);
  if (found.location) {
    for (const [name, value] of ruled) response.setHeader(name, value);
    response.writeHead(found.status, { Location: found.location + url.search });
    response.end();
    return;
  }
  let body;
  let type;
  if (found.status === 200) {
    body = readFileSync(found.file);
    type = contentTypeOf(found.path).type;
  } else {
    const page = fileFor(root, "/404.html");
    body = page && kind(page) === "file" ? readFileSync(page) : Buffer.from(NOT_FOUND_PAGE);
    type = "text/html; charset=utf-8";
  }
  const accepted = String(request.headers["accept-encoding"] ?? "");
  response.setHeader("Content-Type", type);
  // The site's own rules come last: they may set any header, the type included.
  for (const [name, value] of ruled) response.setHeader(name, value);
  if (compressible(String(response.getHeader("Content-Type")))) {
    response.setHeader("Vary", "Accept-Encoding");
    const encoding = /\bbr\b/.test(accepted) ? "br" : /\bgzip\b/.test(accepted) ? "gzip" : "";
    if (encoding) {
      body = compressed(body, encoding);
      response.setHeader("Content-Encoding", encoding);
    }
  }
  response.setHeader("Content-Length", body.length);
  response.writeHead(found.status);
  response.end(request.method === "HEAD" ? undefined : body);
}

function option(args, name, fallback) {
  const index = args.indexOf(name);
  return index >= 0 && args[index + 1] ? args[index + 1] : fallback;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const root = resolve(option(args, "--root", "desk/dist"));
  const host = option(args, "--host", "127.0.0.1");
  const port = Number(option(args, "--port", "4173"));
  if (kind(join(root, "index.html")) !== "file") {
    console.error(`serve: ${root} has no index.html: build the web edition first (npm run build)`);
    process.exit(1);
  }
  const server = createServer((request, response) => {
    try {
      handle(root, request, response);
    } catch (failure) {
      if (!response.headersSent) {
        response.writeHead(500, { "Content-Type": "text/plain; charset=utf-8" });
      }
      response.end(`The server failed: ${failure instanceof Error ? failure.message : failure}\n`);
    }
  });
  server.on("error", (failure) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${failure.message}`);
    process.exit(1);
  });
  server.listen(port, host, () => console.log(`Serving ${root} on http://${host}:${port}/`));
  const stop = () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  };
  process.on("SIGTERM", stop);
  process.on("SIGINT", stop);
}
