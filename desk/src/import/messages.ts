// What the desk and the import worker say to each other. The desk sends one
// request per worker; the worker answers once.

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

/**
 * Sent to a worker started ahead of its request: the import module the desk
 * compiled once, or null to load it from its address. Every worker
 * instantiates the same compiled module, so the code the engine has
 * optimised while earlier inspections ran serves the later ones too.
 */
export interface PrepareMessage {
  kind: "prepare";
  module: WebAssembly.Module | null;
}

/**
 * Sent to a worker that only warms the shared module (see warmUp.ts), with
 * the module; it answers with a WarmedAnswer once done.
 */
export interface WarmUpMessage {
  kind: "warm-up";
  module: WebAssembly.Module;
}

export interface WarmedAnswer {
  kind: "warmed";
}

/**
 * The worker's answer. The review crosses as the core's JSON text: a
 * string is copied across whole, where the parsed review would be
 * serialized and rebuilt object by object, and the desk parses it once.
 */
export type InspectAnswer = { ok: true; reviewJson: string } | { ok: false; message: string };
