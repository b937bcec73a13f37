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
import type { Tournament } from "./records";
import { DeskSession } from "./session";

/** What opening a tournament completed: the record, and whether it must be saved. */
export interface CompletedBaselines {
  changed: boolean;
  tournament: Tournament;
}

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

  /** Any value checked and upgraded as a tournament record. */
  validateTournament(record: unknown): Tournament;
  /** A new identifier of the kind ("tournament", "division", "team", ...). */
  createIdentifier(kind: string): string;
  /** Today's local calendar date. */
  todayDate(now?: number): string;
  /** The instant of a start-time text, or null. */
  parseStartTime(text: string): number | null;
  /** The UTC instant text of milliseconds since 1970. */
  formatInstant(millis: number): string;
  ensureGenerationBaselines(tournament: Tournament): CompletedBaselines;

  /** A backup file's (or stored payload's) text read as a record. */
  parseTournamentExport(text: string): Tournament;
  /** A chosen file's bytes read as a record. */
  readBackupBytes(bytes: Uint8Array): Tournament;
  /** The text of the backup file of a tournament. */
  backupFileText(tournament: Tournament, exportedAt: string): string;
  /** The compact envelope text a database row keeps. */
  storedPayload(tournament: Tournament, savedAt: string): string;
  /** The browser store's text read as records, most recently saved first. */
  readStoredTournaments(text: string): Tournament[];
  /** The browser store's text of the records, in order. */
  writeStoredTournaments(tournaments: Tournament[]): string;
  exportFileName(name: string): string;

  /** A new desk session for one window. */
  createSession(): DeskSession;
}

/** The value of a core call that succeeded; the core's sentence thrown as an Error otherwise. */
export function unwrap(outcome: Outcome): string {
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.value;
}

// Short text handed to the core. The core reads UTF-8, which cannot hold a
// lone surrogate (and the binding's encoder would pair it with the next unit),
// so one becomes U+FFFD, as a browser's TextEncoder does. Record texts cross
// through TextEncoder in the binding, which does the same.
function text(value: string): string {
  return value.toWellFormed();
}

// Sixteen random bytes for an identifier, or null where the platform has no
// cryptographic source.
function uuidBytes(): Uint8Array | null {
  const source = globalThis.crypto;
  if (!source?.getRandomValues) return null;
  return source.getRandomValues(new Uint8Array(16));
}

function json(value: unknown): string {
  return JSON.stringify(value);
}

function record<T>(outcome: Outcome): T {
  return JSON.parse(unwrap(outcome)) as T;
}

function wrap(m: KovarraCoreModule): Core {
  return {
    formatJsNumber: (value) => m.formatJsNumber(value),
    decodeUtf8: (bytes) => m.decodeUtf8(bytes),
    compareUtf16: (a, b) => m.compareUtf16(text(a), text(b)),
    toLowerCase: (value) => m.toLowerCase(text(value)),
    trim: (value) => m.trim(text(value)),
    isBlank: (value) => m.isBlank(text(value)),

    validateTournament: (value) => record(m.validateTournament(json(value))),
    createIdentifier: (kind) =>
      m.createIdentifier(text(kind), uuidBytes(), Date.now(), Math.random()),
    todayDate: (now = Date.now()) => m.todayDate(now),
    parseStartTime: (value) => m.parseStartTime(text(value)),
    formatInstant: (millis) => m.formatInstant(millis),
    ensureGenerationBaselines: (t) => record(m.ensureGenerationBaselines(json(t))),

    parseTournamentExport: (value) => record(m.parseTournamentExport(value)),
    readBackupBytes: (bytes) => record(m.readBackupBytes(bytes)),
    backupFileText: (t, exportedAt) => unwrap(m.backupFileText(json(t), text(exportedAt))),
    storedPayload: (t, savedAt) => unwrap(m.storedPayload(json(t), text(savedAt))),
    readStoredTournaments: (value) => record(m.readStoredTournaments(value)),
    writeStoredTournaments: (ts) => unwrap(m.writeStoredTournaments(json(ts))),
    exportFileName: (name) => m.exportFileName(text(name)),

    createSession: () => new DeskSession(new m.Session()),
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
