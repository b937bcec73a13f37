// What the desk and the import worker say to each other. The desk sends one
// request per worker; the worker answers once.
import type { ImportReview } from "./review";

/** The open tournament's side of an inspection, as JSON-ready records. */
export interface InspectionContext {
  divisions: unknown[];
  teams: unknown[];
  preselected: unknown;
}

export type InspectRequest =
  | { kind: "text"; text: string; name: string; context: InspectionContext }
  | {
      kind: "file";
      name: string;
      type: string;
      size: number;
      bytes: Uint8Array;
      context: InspectionContext;
    };

export type InspectAnswer = { ok: true; review: ImportReview } | { ok: false; message: string };
