// The shape of kovarra-import.mjs, the import worker's WebAssembly module
// built from import_bindings.cc. Every inspection answers JSON text.

export interface KovarraImportModule {
  /** An ImportReview of pasted text under `name`. */
  inspectText(text: string, contextJson: string, name: string): string;
  /**
   * {"review": ImportReview} when no reader is needed, else {"reader":
   * "spreadsheet" | "pdf", "limits": ReaderLimits}.
   */
  inspectFileStart(
    name: string,
    type: string,
    size: number,
    bytes: Uint8Array,
    contextJson: string,
  ): string;
  /** An ImportReview of what the spreadsheet reader delivered. */
  inspectSpreadsheet(
    name: string,
    type: string,
    size: number,
    deliveredJson: string,
    contextJson: string,
  ): string;
  /** An ImportReview of what the PDF reader delivered. */
  inspectPdf(
    name: string,
    type: string,
    size: number,
    deliveredJson: string,
    contextJson: string,
  ): string;
  /** The error review "Could not read this workbook: {reason}". */
  readerFailure(name: string, reason: string): string;
  /** The error review of a reader stopped at one of its ReaderLimits. */
  readerLimit(name: string, limit: "cellText" | "workbookText" | "cells"): string;
  /**
   * The records packed for measuring the reader (bench/delimited-records.mjs
   * unpacks them), or {line, message} for the reader's fault.
   */
  readDelimitedPacked(
    text: string,
    delimiter: string,
  ): { text: string; ends: Uint32Array; counts: Uint32Array } | { line: number; message: string };
}

/** What a reader may deliver: one cell's characters, all cells' characters, cells. */
export interface ReaderLimits {
  cellCharacters: number;
  textCharacters: number;
  cells: number;
}

export interface KovarraImportOptions {
  wasmBinary?: ArrayBuffer | Uint8Array;
  locateFile?: (path: string) => string;
  /** Instantiates the module itself (from a compiled module); answers {}. */
  instantiateWasm?: (
    imports: WebAssembly.Imports,
    done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
  ) => object;
}

export default function createKovarraImport(
  options?: KovarraImportOptions,
): Promise<KovarraImportModule>;
