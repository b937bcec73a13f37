// The WebAssembly core in node, loaded as the end-to-end fixtures and the
// benchmarks use it: from the build's generated folder, or another one (to
// compare two builds).
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const GENERATED = join(
  dirname(fileURLToPath(import.meta.url)),
  "../../desk/src/core/generated",
);

/** The core module of `folder`; it says how to build it when there is none. */
export async function loadCore(folder = GENERATED) {
  const factory = join(folder, "kovarra-core.mjs");
  const binary = join(folder, "kovarra-core.wasm");
  if (!existsSync(factory) || !existsSync(binary)) {
    throw new Error(`no WebAssembly core in ${folder}; build it with scripts/build-wasm`);
  }
  const { default: createKovarraCore } = await import(pathToFileURL(factory).href);
  return createKovarraCore({ wasmBinary: readFileSync(binary) });
}

/** The value of one of the core's outcomes, or its sentence thrown. */
export function value(outcome) {
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.value;
}
