// Asks the documents worker for a document. One worker serves the desk for
// its whole run; each request is answered by its id.
import type { DocumentAnswer } from "../core/session";
import type { DocumentReply, DocumentRequest } from "./documentMessages";

let worker: Worker | undefined;
let nextId = 1;
const waiting = new Map<
  number,
  { resolve: (a: DocumentAnswer) => void; reject: (e: unknown) => void }
>();

/** True where documents can be made off the interface thread. */
export function canMakeDocumentsOffThread(): boolean {
  return typeof Worker === "function";
}

function documentWorker(): Worker {
  if (worker) return worker;
  worker = new Worker(new URL("./documentWorker.ts", import.meta.url), { type: "module" });
  worker.onmessage = (event: MessageEvent<DocumentReply>) => {
    const { id, ...answer } = event.data;
    waiting.get(id)?.resolve(answer);
    waiting.delete(id);
  };
  worker.onerror = (event) => {
    for (const { reject } of waiting.values()) reject(new Error(event.message || ""));
    waiting.clear();
    worker?.terminate();
    worker = undefined;
  };
  return worker;
}

/** Makes a document in the worker; an empty error with no bytes is a failure without a sentence. */
export function makeDocumentOffThread(
  request: Omit<DocumentRequest, "id">,
): Promise<DocumentAnswer> {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    documentWorker().postMessage({ ...request, id });
  });
}
