// The shape of kovarra-core.mjs, the WebAssembly core built from bindings.cc.
// Keep every bound function declared here, in the order bindings.cc binds it.
// Text crosses as well-formed strings; bytes as a Uint8Array.

/** The answer of a core call that can fail: its value, or the operator's sentence. */
export interface Outcome {
  ok: boolean;
  /** JSON text or plain text, as the call says; empty when not ok. */
  value: string;
  /** The sentence the operator is shown; empty when ok. */
  error: string;
}

export interface KovarraCoreModule {
  // core/text
  /** The shortest text of a number, as JavaScript's String(value) writes it. */
  formatJsNumber(value: number): string;
  /** The bytes read as UTF-8, as TextDecoder does (BOM dropped, bad bytes U+FFFD). */
  decodeUtf8(bytes: Uint8Array): string;
  /** Negative, zero or positive by UTF-16 code-unit order, as JavaScript's `<`. */
  compareUtf16(a: string, b: string): number;
  /** Full Unicode lower-casing. */
  toLowerCase(text: string): string;
  /** The text without leading and trailing white space. */
  trim(text: string): string;
  /** True when the text is empty after trim. */
  isBlank(text: string): boolean;
}

export interface KovarraCoreOptions {
  /** The .wasm file itself; under node the factory cannot fetch it. */
  wasmBinary?: ArrayBuffer | Uint8Array;
  /** Where the .wasm file is, for the browser. */
  locateFile?: (path: string, scriptDirectory: string) => string;
}

export default function createKovarraCore(options?: KovarraCoreOptions): Promise<KovarraCoreModule>;
