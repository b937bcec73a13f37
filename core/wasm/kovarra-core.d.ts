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

/** An Outcome whose value is UTF-8 bytes (empty when not ok). */
export interface BytesOutcome {
  ok: boolean;
  value: Uint8Array | string;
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

  // core/model — records cross as JSON text
  /** The record checked and upgraded, as canonical JSON; or the "Tournament export" sentence. */
  validateTournament(json: string): Outcome;
  /** A new identifier: a UUID from 16 random bytes, else kind-millis-base36 of the fraction. */
  createIdentifier(
    kind: string,
    uuidBytes: Uint8Array | null,
    nowMillis: number,
    fraction: number,
  ): string;
  /** The local calendar date "YYYY-MM-DD" at the instant. */
  todayDate(nowMillis: number): string;
  /** The instant of a start-time text, or null when blank or unreadable. */
  parseStartTime(text: string): number | null;
  /** The 24-character UTC instant text of milliseconds since 1970. */
  formatInstant(millis: number): string;
  /** {"changed": boolean, "tournament": {...}} */
  ensureGenerationBaselines(json: string): Outcome;

  // core/storage
  /** A backup file's or stored payload's text read as a record (canonical JSON). */
  parseTournamentExport(text: string): Outcome;
  /** A chosen file's bytes (UTF-8, BOM dropped) read as a record. */
  readBackupBytes(bytes: Uint8Array): Outcome;
  /** Bytes (UTF-8, BOM dropped) read as a record; ok answers the canonical JSON's bytes. */
  parseTournamentExportBytes(bytes: Uint8Array): BytesOutcome;
  /** The indented text of the backup envelope. */
  backupFileText(json: string, exportedAt: string): Outcome;
  /** The compact text of the envelope, as a database row keeps it. */
  storedPayload(json: string, savedAt: string): Outcome;
  /** The browser store's text read as a JSON list of records. */
  readStoredTournaments(text: string): Outcome;
  /** The browser store's text of a JSON list of records. */
  writeStoredTournaments(listJson: string): Outcome;
  exportFileName(name: string): string;

  // core/operations
  /** One window's desk session: the open tournament and the desk state its rules need. */
  Session: new () => NativeSession;
}

/** The answer of a desk command, as JSON text (see DeskAnswer in desk/src/core/session.ts). */
export interface NativeSession {
  /**
   * Runs a desk command with its JSON arguments; answers JSON text for
   * JSON.parse, every character beyond ASCII in it written as a \u escape.
   */
  run(name: string, argsJson: string): string;
  /** The confirmation to ask before a command, or null. */
  question(name: string, argsJson: string): string | null;
  /**
   * The open tournament as canonical JSON, or "" when none is open. Only what
   * changed since the last snapshot is written and decoded; the string is
   * joined from parts, and V8 copies them into one when it is first read.
   */
  snapshot(): string;
  /**
   * The open tournament's id, name and updatedAt, as the last snapshot holds
   * them, read without reading that snapshot's text; null when none is open.
   */
  snapshotKeys(): { id: string; name: string; updatedAt: string } | null;
  /** The oldest copy kept by "stamp" with hold, as canonical JSON, or "" when none is kept. */
  takeHeld(): string;
  /** Reads the documents' font pack; the failure sentence, or "" when the faces are ready. */
  loadDocumentFonts(pack: Uint8Array): string;
  /** Makes a document of the open tournament (see DocumentAnswer in desk/src/core/session.ts). */
  document(name: string, argsJson: string): NativeDocument;
  /** Frees the session. */
  delete(): void;
}

/** A document made by the session: its bytes and file name, or the sentence to show. */
export interface NativeDocument {
  /** The document, copied out of the core; null when none was made. */
  bytes: Uint8Array | null;
  fileName: string;
  /** Shown once the file is delivered. */
  notice: string;
  /** Shown instead when not empty. */
  error: string;
}

export interface KovarraCoreOptions {
  /** The .wasm file itself; under node the factory cannot fetch it. */
  wasmBinary?: ArrayBuffer | Uint8Array;
  /** Where the .wasm file is, for the browser. */
  locateFile?: (path: string, scriptDirectory: string) => string;
}

export default function createKovarraCore(options?: KovarraCoreOptions): Promise<KovarraCoreModule>;
