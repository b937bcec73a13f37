// The WebAssembly core, loaded once. The interface reaches the core only
// through the Core handed out by loadCore(); a core call that fails throws an
// Error whose message is the core's sentence for the operator.
//
// To add a call: bind it in core/wasm/bindings.cc, declare it in
// core/wasm/kovarra-core.d.ts, and add one line to Core and one to wrap().
import createKovarraCore, {
  type KovarraCoreModule,
  type Outcome,
} from "./generated/kovarra-core.mjs";
import wasmUrl from "./generated/kovarra-core.wasm?url";

export interface Core {
  /** The shortest text of a number, as String(value) writes it. */
  formatJsNumber(value: number): string;
  /** The bytes read as UTF-8, as TextDecoder does. */
  decodeUtf8(bytes: Uint8Array): string;
  /** Negative, zero or positive by UTF-16 code-unit order. */
  compareUtf16(a: string, b: string): number;
  /** Full Unicode lower-casing. */
  toLowerCase(text: string): string;
  /** The text without leading and trailing white space. */
  trim(text: string): string;
  /** True when the text is empty after trim. */
  isBlank(text: string): boolean;
}

/** The value of a core call that succeeded; the core's sentence thrown as an Error otherwise. */
export function unwrap(outcome: Outcome): string {
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.value;
}

// Text handed to the core. The core reads UTF-8, which cannot hold a lone
// surrogate (and the binding's encoder would pair it with the next unit), so
// one becomes U+FFFD, as a browser's TextEncoder does.
function text(value: string): string {
  return value.toWellFormed();
}

function wrap(m: KovarraCoreModule): Core {
  return {
    formatJsNumber: (value) => m.formatJsNumber(value),
    decodeUtf8: (bytes) => m.decodeUtf8(bytes),
    compareUtf16: (a, b) => m.compareUtf16(text(a), text(b)),
    toLowerCase: (value) => m.toLowerCase(text(value)),
    trim: (value) => m.trim(text(value)),
    isBlank: (value) => m.isBlank(text(value)),
  };
}

async function instantiate(): Promise<KovarraCoreModule> {
  if (import.meta.env.SSR) {
    // Under node (Vitest) the module cannot fetch its .wasm: read it here.
    const { readFile } = await import("node:fs/promises");
    const wasmBinary = await readFile(new URL("./generated/kovarra-core.wasm", import.meta.url));
    return createKovarraCore({ wasmBinary });
  }
  return createKovarraCore({ locateFile: () => wasmUrl });
}

let loading: Promise<Core> | undefined;

/** The core, loaded on the first call; every later call gets the same one. */
export function loadCore(): Promise<Core> {
  loading ??= instantiate().then(wrap);
  return loading;
}
