// The shape of kovarra-import.mjs, the import worker's WebAssembly module
// built from import_bindings.cc. Every call answers JSON text.

export interface KovarraImportModule {
  /** An ImportReview of pasted text under `name`. */
  inspectText(text: string, contextJson: string, name: string): string;
  /** {"review": ImportReview} when no reader is needed, else {"reader": "spreadsheet" | "pdf"}. */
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
  /** The records as a JSON list of field lists, or {"line", "message"} for the reader's fault. */
  readDelimited(text: string, delimiter: string): string;
}

export interface KovarraImportOptions {
  wasmBinary?: ArrayBuffer | Uint8Array;
  locateFile?: (path: string) => string;
}

export default function createKovarraImport(
  options?: KovarraImportOptions,
): Promise<KovarraImportModule>;
