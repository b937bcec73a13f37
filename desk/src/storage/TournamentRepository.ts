// The store of whole tournaments, as the desk sees it. Every operation
// completes later; a failure is an Error whose message is the operator's
// sentence when it has one (a record that does not validate, a stored record
// that cannot be read), or a StorageError when the store itself failed.
import type { SetupSentences } from "../core/commands";
import type { Tournament } from "../core/records";
import type { SavedTournament } from "./storedListText";

/** The largest backup file a store takes, and which sentence refuses a larger one. */
export interface BackupLimit {
  bytes: number;
  tooLarge: keyof Pick<SetupSentences, "backupTooLarge" | "backupTooLargeForBrowser">;
}

/**
 * Backup files the desktop store takes: far above any real tournament, and
 * inside what one answer of the desktop program's bridge carries.
 */
export const DESKTOP_BACKUP_LIMIT: BackupLimit = {
  bytes: 64 * 1024 * 1024,
  tooLarge: "backupTooLarge",
};

export interface TournamentRepository {
  /** The largest backup file this store could hold. */
  readonly backupLimit?: BackupLimit;
  /** Every stored tournament, in the repository's order. */
  list(): Promise<Tournament[]>;
  /** The tournament with this id, or undefined. */
  get(id: string): Promise<Tournament | undefined>;
  /**
   * Inserts the record, or replaces the stored record with the same id. With
   * `base` (the `updatedAt` of the copy the caller last read or wrote), a
   * store that can tell refuses with StaleRecordError when its copy has
   * moved on since.
   */
  save(tournament: SavedTournament, base?: string): Promise<void>;
  /** The same as `save`, done before returning; only stores that can (the browser's). */
  saveNow?(tournament: SavedTournament, base?: string): void;
  /** Removes the record with this id; nothing happens when there is none. */
  delete(id: string): Promise<void>;
  /**
   * Calls `listener` each time another window of the program (or of the
   * site) changed what the store holds; this store's own writes are not
   * announced. Returns what stops the calls.
   */
  watch(listener: () => void): () => void;
}

/** Where a store hears of other windows' writes: the page's window, or none. */
export type StoreEvents = Pick<EventTarget, "addEventListener" | "removeEventListener">;

/** The page's window as a source of events, or undefined where there is none (tests under node). */
export function pageEvents(scope: object = globalThis): StoreEvents | undefined {
  const target = scope as Partial<StoreEvents>;
  return typeof target.addEventListener === "function" &&
    typeof target.removeEventListener === "function"
    ? (target as StoreEvents)
    : undefined;
}

/** Listens to `type` on `events` while the answer has not been called. */
export function listen(
  events: StoreEvents | undefined,
  type: string,
  handler: (event: Event) => void,
): () => void {
  if (!events) return () => undefined;
  events.addEventListener(type, handler);
  return () => events.removeEventListener(type, handler);
}

/**
 * A failure of the store itself (the database or the storage): it carries no
 * sentence for the operator, who is shown the operation's fallback sentence.
 */
export class StorageError extends Error {
  constructor(message: string, options?: ErrorOptions) {
    super(message, options);
    this.name = "StorageError";
  }
}

/**
 * Another window saved this tournament after the copy the save was based on:
 * `stored` is the record the store holds now.
 */
export class StaleRecordError extends Error {
  readonly stored: Tournament;
  constructor(stored: Tournament) {
    super("The stored tournament is newer than the one being saved.");
    this.name = "StaleRecordError";
    this.stored = stored;
  }
}

/**
 * The storage is full: the record did not fit. Like every failure of the
 * store it shows the operation's fallback sentence, except where the
 * operation has a sentence of its own for it (restoring a backup).
 */
export class StorageFullError extends StorageError {
  constructor(message: string, options?: ErrorOptions) {
    super(message, options);
    this.name = "StorageFullError";
  }
}

/** The failure's own sentence for the operator, or the fallback when it has none. */
export function operatorSentence(failure: unknown, fallback: string): string {
  if (failure instanceof StorageError || !(failure instanceof Error) || !failure.message) {
    return fallback;
  }
  return failure.message;
}
