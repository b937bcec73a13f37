// The desk's state reaches down only: to the core's wrapper and records, the
// stores, and its own files. Screens, the app's start-up, backups, imports,
// documents and the shell come to it, never the other way round; what the
// desk needs of them it gets through its ports.
import { readFileSync, readdirSync } from "node:fs";
import { describe, expect, it } from "vitest";

const ALLOWED = ["./", "../core/", "../storage/"];

/** Every module a file imports, statically or dynamically, type-only or not. */
export function importsOf(source: string): string[] {
  const found: string[] = [];
  const pattern = /(?:\bfrom\s*|\bimport\s*\(?\s*)["']([^"']+)["']/g;
  for (const match of source.matchAll(pattern)) if (match[1]) found.push(match[1]);
  return found;
}

const folder = new URL("./", import.meta.url);
const files = readdirSync(folder).filter((name) => /\.ts$/.test(name) && !/\.test\.ts$/.test(name));

describe("the state layer's imports", () => {
  it("finds the imports of every form", () => {
    const source = [
      'import type { A } from "../app/a";',
      'import { B } from "./b";',
      'export { C } from "../shell/c";',
      'import "../documents/d";',
      'const e = await import("../import/e");',
    ].join("\n");
    expect(importsOf(source)).toEqual([
      "../app/a",
      "./b",
      "../shell/c",
      "../documents/d",
      "../import/e",
    ]);
  });

  it.each(files)("%s imports only from the core, the stores and state itself", (name) => {
    const source = readFileSync(new URL(name, folder), "utf8");
    const outside = importsOf(source).filter(
      (path) => !ALLOWED.some((prefix) => path.startsWith(prefix)),
    );
    expect(outside).toEqual([]);
  });
});
