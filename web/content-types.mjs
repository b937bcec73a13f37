// The content type of each kind of file the web edition is made of, by
// lower-cased extension, and whether the file is text. The worker's embedded
// copies and the local server both answer with these types.

const TYPES = {
  ".html": { type: "text/html; charset=utf-8", text: true },
  ".js": { type: "text/javascript; charset=utf-8", text: true },
  ".mjs": { type: "text/javascript; charset=utf-8", text: true },
  ".css": { type: "text/css; charset=utf-8", text: true },
  ".json": { type: "application/json; charset=utf-8", text: true },
  ".webmanifest": { type: "application/manifest+json; charset=utf-8", text: true },
  ".svg": { type: "image/svg+xml", text: true },
  ".txt": { type: "text/plain; charset=utf-8", text: true },
  ".csv": { type: "text/csv; charset=utf-8", text: true },
  ".map": { type: "application/json; charset=utf-8", text: true },
  ".png": { type: "image/png", text: false },
  ".jpg": { type: "image/jpeg", text: false },
  ".jpeg": { type: "image/jpeg", text: false },
  ".gif": { type: "image/gif", text: false },
  ".webp": { type: "image/webp", text: false },
  ".ico": { type: "image/x-icon", text: false },
  ".wasm": { type: "application/wasm", text: false },
  ".woff": { type: "font/woff", text: false },
  ".woff2": { type: "font/woff2", text: false },
  ".ttf": { type: "font/ttf", text: false },
  ".otf": { type: "font/otf", text: false },
  ".pdf": { type: "application/pdf", text: false },
  ".deb": { type: "application/vnd.debian.binary-package", text: false },
};

const UNKNOWN = { type: "application/octet-stream", text: false };

/** The lower-cased extension of a path ("" when it has none). */
export function extensionOf(path) {
  const name = path.slice(path.lastIndexOf("/") + 1);
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot).toLowerCase();
}

/** { type, text } for a file's path. */
export function contentTypeOf(path) {
  return TYPES[extensionOf(path)] ?? UNKNOWN;
}
