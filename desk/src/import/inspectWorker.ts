// The import worker: one inspection (reader and the core's review) away
// from the desk's thread. The desk starts a worker per inspection and
// terminates it when the time limit passes, so a hostile file can neither
// freeze the desk nor reach its realm. A worker asked to warm up instead
// reads a made-up list to get the shared module's code ready (warmUp.ts).
import createKovarraImport, {
  type KovarraImportModule,
} from "../core/generated/kovarra-import.mjs";
import wasmUrl from "../core/generated/kovarra-import.wasm?url";
import type {
  InspectAnswer,
  InspectRequest,
  PrepareMessage,
  WarmedAnswer,
  WarmUpMessage,
} from "./messages";
import { inspect } from "./inspection";
import { preloadSpreadsheetReader } from "./readers";
import { WARM_UP_DELAY_MS, warmUp } from "./warmUp";

let loading: Promise<KovarraImportModule> | undefined;
let readAhead: ReturnType<typeof setTimeout> | undefined;

// The module, from the desk's compiled one when it sent one, else loaded
// from its address; once per worker.
function load(compiled: WebAssembly.Module | null): Promise<KovarraImportModule> {
  loading ??= createKovarraImport(
    compiled
      ? {
          instantiateWasm(imports, done) {
            void WebAssembly.instantiate(compiled, imports).then((instance) =>
              done(instance, compiled),
            );
            return {};
          },
        }
      : { locateFile: () => wasmUrl },
  );
  return loading;
}

self.onmessage = async (event: MessageEvent<InspectRequest | PrepareMessage | WarmUpMessage>) => {
  if (event.data.kind === "prepare") {
    // Loaded ahead of the request; a failure is answered with the request.
    load(event.data.module).catch(() => {});
    // The spreadsheet reader, which most files need, if the request is a
    // while coming.
    readAhead = setTimeout(() => void preloadSpreadsheetReader(), WARM_UP_DELAY_MS);
    return;
  }
  if (event.data.kind === "warm-up") {
    try {
      warmUp(await load(event.data.module));
    } catch {
      // Warming is worth having, never worth an error: the inspection
      // worker loads the module, and answers a failure, for itself.
    }
    const answer: WarmedAnswer = { kind: "warmed" };
    self.postMessage(answer);
    return;
  }
  clearTimeout(readAhead);
  let answer: InspectAnswer;
  try {
    const m = await load(null);
    answer = { ok: true, reviewJson: await inspect(m, event.data) };
  } catch {
    // The import module itself failed (a WebAssembly trap, out of memory):
    // engine internals, never the operator's sentence. The dialog answers
    // with the core's own.
    answer = { ok: false, message: "" };
  }
  self.postMessage(answer);
};
