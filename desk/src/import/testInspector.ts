// Inspectors for the interface tests: the real import core run in-process
// under node (no worker), and one whose answers the test releases by hand.
import { readFile } from "node:fs/promises";
import createKovarraImport, {
  type KovarraImportModule,
} from "../core/generated/kovarra-import.mjs";
import { inspect } from "./inspection";
import type { Inspector } from "./inspector";
import type { InspectionContext } from "./messages";
import type { ImportReview } from "./review";

let loading: Promise<KovarraImportModule> | undefined;

/** The real import module, loaded once. */
export function loadImportCore(): Promise<KovarraImportModule> {
  loading ??= readFile(new URL("../core/generated/kovarra-import.wasm", import.meta.url)).then(
    (wasmBinary) => createKovarraImport({ wasmBinary }),
  );
  return loading;
}

/**
 * The real core's inspections, as the worker runs them (the spreadsheet
 * reader included; PDF documents need a browser).
 */
export const coreInspector: Inspector = {
  async inspectText(text, context) {
    const m = await loadImportCore();
    return JSON.parse(m.inspectText(text, JSON.stringify(context), "pasted.csv")) as ImportReview;
  },
  async inspectFile(file, context) {
    const m = await loadImportCore();
    const bytes = new Uint8Array(await file.arrayBuffer());
    const request = { kind: "file", name: file.name, type: file.type, size: file.size, bytes };
    return JSON.parse(await inspect(m, { ...request, kind: "file", context })) as ImportReview;
  },
};

interface Pending {
  text: string;
  context: InspectionContext;
  resolve(review: ImportReview): void;
  reject(failure: Error): void;
}

/** An inspector whose answers wait until the test gives them. */
export class HeldInspector implements Inspector {
  readonly pending: Pending[] = [];
  readonly limitMs = 2000;

  /** The request made `index`-th. */
  at(index: number): Pending {
    const request = this.pending[index];
    if (!request) throw new Error(`No inspection number ${index} was asked for.`);
    return request;
  }

  inspectText(text: string, context: InspectionContext): Promise<ImportReview> {
    return new Promise((resolve, reject) => this.pending.push({ text, context, resolve, reject }));
  }

  async inspectFile(file: File, context: InspectionContext): Promise<ImportReview> {
    const text = await file.text();
    return this.inspectText(text, context);
  }
}
