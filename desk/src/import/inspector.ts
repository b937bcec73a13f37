// Inspections as the import dialog asks for them. Each runs in its own Web
// Worker with a time limit: a source that takes longer is stopped with
// terminate() and fails with InspectionStopped, which the dialog answers
// with the core's sentence naming the limit. Nothing in the tournament
// changes either way.
import wasmUrl from "../core/generated/kovarra-import.wasm?url";
import type {
  InspectAnswer,
  InspectionContext,
  InspectRequest,
  PrepareMessage,
  WarmUpMessage,
} from "./messages";
import type { ImportReview } from "./review";
import { WARM_UP_DELAY_MS } from "./warmUp";

/** How long one inspection may take. */
export const INSPECTION_LIMIT_MS = 20_000;

/** The failure of an inspection stopped at its time limit. */
export class InspectionStopped extends Error {
  constructor(readonly limitMs: number) {
    super("");
  }
}

/** The page address's option that end-to-end tests use to reach the limit quickly. */
export const TEST_LIMIT_OPTION = "test-import-limit-ms";

/**
 * The shorter time limit an end-to-end test asks for in the page's address
 * (`?test-import-limit-ms=2000`), or undefined. It can only shorten the
 * limit, and only to 100 ms or more.
 */
export function testInspectionLimit(search: string): number | undefined {
  const asked = new URLSearchParams(search).get(TEST_LIMIT_OPTION);
  if (asked === null || !/^\d+$/.test(asked)) return undefined;
  const limit = Number(asked);
  return limit >= 100 && limit < INSPECTION_LIMIT_MS ? limit : undefined;
}

export interface Inspector {
  /** How long an inspection may take before it is stopped, when it is limited. */
  readonly limitMs?: number;
  inspectFile(file: File, context: InspectionContext): Promise<ImportReview>;
  inspectText(text: string, context: InspectionContext): Promise<ImportReview>;
  /** Gets the next inspection ready ahead of time (the dialog opened). */
  prepare?(): void;
  /** Lets go of what `prepare` made ready (the dialog closed). */
  release?(): void;
}

// The import module compiled once for every worker; null where the engine
// cannot compile it here (each worker then loads it itself).
let compiled: Promise<WebAssembly.Module | null> | undefined;

function compiledModule(): Promise<WebAssembly.Module | null> {
  compiled ??= WebAssembly.compileStreaming(fetch(wasmUrl)).catch(() => null);
  return compiled;
}

function newWorker(): Worker {
  return new Worker(new URL("./inspectWorker.ts", import.meta.url), { type: "module" });
}

/** A worker that loads the import module at once, before its request. */
function startWorker(): Worker {
  const worker = newWorker();
  void compiledModule().then((module) => {
    const message: PrepareMessage = { kind: "prepare", module };
    worker.postMessage(message);
  });
  return worker;
}

// The shared module's warm-up, once a page: started by the first dialog left
// open a moment, forgotten if it fails so that the next dialog tries again.
// An inspection asked for meanwhile does not stop it: the code it has
// compiled so far serves that inspection too.
let warming: Promise<void> | undefined;

/**
 * Warms the shared compiled module in a worker of its own, beside the one
 * kept ready, so that neither waits for the other. Without a shared module
 * (each worker loads its own) there is nothing to warm.
 */
function warmUpSharedModule(): void {
  warming ??= compiledModule()
    .then((module) => {
      if (!module) return;
      return new Promise<void>((resolve, reject) => {
        const worker = newWorker();
        const end = (done: boolean) => {
          worker.terminate();
          if (done) resolve();
          else reject(new Error("the warm-up stopped"));
        };
        worker.onmessage = () => end(true);
        worker.onerror = (event) => {
          event.preventDefault();
          end(false);
        };
        const warm: WarmUpMessage = { kind: "warm-up", module };
        worker.postMessage(warm);
      });
    })
    .catch(() => {
      warming = undefined;
    });
}

function runInWorker(
  worker: Worker,
  request: InspectRequest,
  transfer: Transferable[],
  limitMs: number,
): Promise<ImportReview> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      worker.terminate();
      reject(new InspectionStopped(limitMs));
    }, limitMs);
    worker.onmessage = (event: MessageEvent<InspectAnswer>) => {
      if (typeof event.data !== "object" || event.data === null || !("ok" in event.data)) return;
      clearTimeout(timer);
      worker.terminate();
      if (!event.data.ok) return reject(new Error(event.data.message));
      try {
        resolve(JSON.parse(event.data.reviewJson) as ImportReview);
      } catch {
        reject(new Error(""));
      }
    };
    worker.onerror = (event) => {
      clearTimeout(timer);
      worker.terminate();
      event.preventDefault();
      reject(new Error(""));
    };
    worker.postMessage(request, transfer);
  });
}

/**
 * The inspector of the browser: one worker per inspection, each stopped at
 * `limitMs`. The next inspection's worker starts when the dialog opens and
 * after each inspection, so it has loaded the core's import module by the
 * time a file is chosen; the time limit runs from the request. The first
 * dialog of a page also warms the module's code (warmUpSharedModule) once it
 * has been open WARM_UP_DELAY_MS without a source.
 */
export function createWorkerInspector(limitMs = INSPECTION_LIMIT_MS): Inspector {
  let ready: Worker | undefined;
  // The dialog is open: a worker is kept ready for the next inspection.
  let wanted = false;
  let warmUpTimer: ReturnType<typeof setTimeout> | undefined;
  const cancelWarmUp = () => {
    clearTimeout(warmUpTimer);
    warmUpTimer = undefined;
  };
  const run = async (request: InspectRequest, transfer: Transferable[]) => {
    const worker = ready ?? startWorker();
    ready = undefined;
    // The worker hears of the compiled module before the request.
    await compiledModule();
    const answer = runInWorker(worker, request, transfer, limitMs);
    // The next one starts once this one is done, not competing with it.
    const next = () => {
      if (wanted) ready ??= startWorker();
    };
    answer.then(next, next);
    return answer;
  };
  return {
    limitMs,
    prepare() {
      wanted = true;
      ready ??= startWorker();
      warmUpTimer ??= setTimeout(() => {
        warmUpTimer = undefined;
        warmUpSharedModule();
      }, WARM_UP_DELAY_MS);
    },
    release() {
      wanted = false;
      cancelWarmUp();
      ready?.terminate();
      ready = undefined;
    },
    async inspectFile(file, context) {
      cancelWarmUp();
      // The size rule comes before any byte is read: a file too large is sent
      // without its contents, and the core answers with its sentence.
      const tooLarge = file.size > 10 * 1024 * 1024;
      const bytes = tooLarge ? new Uint8Array() : new Uint8Array(await file.arrayBuffer());
      const request: InspectRequest = {
        kind: "file",
        name: file.name,
        type: file.type,
        size: file.size,
        bytes,
        context,
      };
      return run(request, [bytes.buffer]);
    },
    inspectText(text, context) {
      cancelWarmUp();
      return run({ kind: "text", text, name: "pasted.csv", context }, []);
    },
  };
}

// Only end-to-end tests shorten the limit, in the page's address.
export const workerInspector: Inspector = createWorkerInspector(
  testInspectionLimit(globalThis.location?.search ?? ""),
);
