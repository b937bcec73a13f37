// Inspections as the import dialog asks for them. Each runs in its own Web
// Worker with a time limit: a source that takes longer is stopped with
// terminate() and answered with the core's workbook sentence naming the
// cause. Nothing in the tournament changes either way.
import type { InspectAnswer, InspectionContext, InspectRequest } from "./messages";
import type { ImportReview } from "./review";

/** How long one inspection may take. */
export const INSPECTION_LIMIT_MS = 20_000;

export const TOO_SLOW =
  "Could not read this workbook: reading it took longer than 20 seconds, so it was stopped.";

export interface Inspector {
  inspectFile(file: File, context: InspectionContext): Promise<ImportReview>;
  inspectText(text: string, context: InspectionContext): Promise<ImportReview>;
}

function errorReview(sourceName: string, sentence: string): ImportReview {
  return {
    sourceName,
    rows: [],
    ignoredRows: [],
    mappings: [],
    newDivisions: [],
    ignoredSheets: [],
    warnings: [],
    errors: [sentence],
  };
}

function runInWorker(request: InspectRequest, transfer: Transferable[]): Promise<ImportReview> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./inspectWorker.ts", import.meta.url), { type: "module" });
    const timer = setTimeout(() => {
      worker.terminate();
      resolve(errorReview(request.name, TOO_SLOW));
    }, INSPECTION_LIMIT_MS);
    worker.onmessage = (event: MessageEvent<InspectAnswer>) => {
      if (typeof event.data !== "object" || event.data === null || !("ok" in event.data)) return;
      clearTimeout(timer);
      worker.terminate();
      if (event.data.ok) resolve(event.data.review);
      else reject(new Error(event.data.message));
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

/** The inspector of the browser: one worker per inspection. */
export const workerInspector: Inspector = {
  async inspectFile(file, context) {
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
    return runInWorker(request, [bytes.buffer]);
  },
  inspectText(text, context) {
    return runInWorker({ kind: "text", text, name: "pasted.csv", context }, []);
  },
};
