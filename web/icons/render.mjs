// Renders the icons and the mascot picture from their SVG drawings with
// rsvg-convert (Debian's librsvg2-bin) and packs the favicon. The results are
// committed; run this after changing a drawing:
//   node web/icons/render.mjs
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";

const here = (path) => fileURLToPath(new URL(path, import.meta.url));

function render(svg, size) {
  return execFileSync("rsvg-convert", ["-w", String(size), "-h", String(size), here(svg)]);
}

function write(path, bytes) {
  mkdirSync(dirname(here(path)), { recursive: true });
  writeFileSync(here(path), bytes);
}

/** An .ico file holding PNG images (one per size), as every current browser reads it. */
export function icoOf(images) {
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({ size, png }, index) => {
    const entry = 6 + 16 * index;
    header.writeUInt8(size >= 256 ? 0 : size, entry);
    header.writeUInt8(size >= 256 ? 0 : size, entry + 1);
    header.writeUInt16LE(1, entry + 4);
    header.writeUInt16LE(32, entry + 6);
    header.writeUInt32LE(png.length, entry + 8);
    header.writeUInt32LE(offset, entry + 12);
    offset += png.length;
  });
  return Buffer.concat([header, ...images.map(({ png }) => png)]);
}

write("../public/icons/icon-192.png", render("icon.svg", 192));
write("../public/icons/icon-512.png", render("icon.svg", 512));
write("../public/icons/apple-touch-icon.png", render("icon.svg", 180));
write(
  "../public/favicon.ico",
  icoOf([16, 32, 48].map((size) => ({ size, png: render("icon.svg", size) }))),
);
write("../../desk/src/assets/kovarra-mascot.png", render("mascot.svg", 256));
write("../../host/packaging/kovarra.png", render("icon.svg", 256));
