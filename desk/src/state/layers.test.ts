// The desk's lowest layers reach down only. The core's wrapper, command
// contract and view shapes import nothing outside desk/src/core (the
// platform's own modules aside). The desk's state reaches the core and the
// stores besides itself: screens, the app's start-up, backups, imports,
// documents and the shell come to it, never the other way round; what the
// desk needs of them it gets through its ports.
import { readFileSync, readdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

/** Every module a file imports, statically or dynamically, type-only or not. */
export function importsOf(source: string): string[] {
  const found: string[] = [];
  const pattern = /(?:\bfrom\s*|\bimport\s*\(?\s*)["']([^"']+)["']/g;
  for (const match of source.matchAll(pattern)) if (match[1]) found.push(match[1]);
  return found;
}

const source = new URL("../", import.meta.url);

/** The layers, each with the folders (under desk/src) its files may import from. */
const LAYERS = [
  { folder: "core", reaches: ["core"] },
  { folder: "state", reaches: ["state", "core", "storage"] },
];

/** The non-test sources of a folder and its subfolders, as paths under desk/src. */
function sourcesOf(folder: string): string[] {
  return readdirSync(new URL(`${folder}/`, source), { recursive: true, encoding: "utf8" })
    .filter((name) => /\.(ts|svelte)$/.test(name) && !/\.test\.ts$/.test(name))
    .map((name) => `${folder}/${name}`);
}

/** The imports of `file` that leave the folders `reaches`, as written. */
function outsideImports(file: string, reaches: string[]): string[] {
  const text = readFileSync(new URL(file, source), "utf8");
  return importsOf(text).filter((path) => {
    if (path.startsWith("node:")) return false;
    if (!path.startsWith(".")) return true;
    const target = fileURLToPath(new URL(path, new URL(file, source)));
    return !reaches.some((folder) =>
      target.startsWith(fileURLToPath(new URL(`${folder}/`, source))),
    );
  });
}

describe("the lowest layers' imports", () => {
  it("finds the imports of every form", () => {
    const text = [
      'import type { A } from "../app/a";',
      'import { B } from "./b";',
      'export { C } from "../shell/c";',
      'import "../documents/d";',
      'const e = await import("../import/e");',
    ].join("\n");
    expect(importsOf(text)).toEqual([
      "../app/a",
      "./b",
      "../shell/c",
      "../documents/d",
      "../import/e",
    ]);
  });

  it("sees an import that climbs out of its folder", () => {
    expect(outsideImports("core/views/pools_view.ts", ["core/views"])).toEqual([]);
    expect(outsideImports("core/commands.ts", ["core/views"])).toContain("./records");
  });

  const cases = LAYERS.flatMap(({ folder, reaches }) =>
    sourcesOf(folder).map((file) => ({ file, reaches })),
  );
  it.each(cases)("$file imports only from $reaches", ({ file, reaches }) => {
    expect(outsideImports(file, reaches)).toEqual([]);
  });
});
