// The web edition's store: the whole list of tournaments kept as one text in
// the browser's local storage, under "kovarra:tournaments", the most recently
// saved first. Older versions kept a plain list under "meloran:tournaments";
// it is read while the current key is missing and removed by the first write.
// The core reads and writes the text; this class only moves it in and out of
// the storage.
//
// A save or delete reads the whole list and writes it back. Two windows doing
// that at once would each write a list without the other's change, so where
// the platform has a lock manager the read and the write happen under one
// lock shared by every window of the site; without one they run directly.
// Under that lock a save given a base `updatedAt` checks that the stored copy
// is still the one the window last read or wrote, and refuses with
// StaleRecordError when another window saved it since. `saveNow` does the
// same at once, without the lock, for a page that is going away.
//
// A save must never hold up typing. The core checks the record as it writes
// it (no second check before), and the store remembers the text it last read
// or wrote with each tournament's own text: while the stored text is still
// that one (no other window wrote since), the list is not read through the
// core again, and the other tournaments' texts are written back verbatim.
// Listing (the home screen) reads each tournament through the core once per
// change of its stored text.
//
// A window's local storage shows another window's write only a moment after
// it was made, and the lock does not wait for that; so each write also counts
// the list's version up ("kovarra:tournaments:version", and in `versions`,
// which every window reads alike), and a save or delete under the lock first
// waits until this window's storage shows the newest version (listVersions.ts).
//
// Other windows' writes are announced by the page's `storage` event for the
// list's key (or for the whole storage, cleared), which a window receives
// only for writes of other windows.
import type { Core } from "../core/core";
import type { Tournament } from "../core/records";
import {
  StaleRecordError,
  StorageError,
  StorageFullError,
  listen,
  type BackupLimit,
  type StoreEvents,
  type TournamentRepository,
} from "./TournamentRepository";
import type { ListVersions } from "./listVersions";
import {
  WrittenTournament,
  entryOf,
  listText,
  tournamentOf,
  type SavedTournament,
  type StoredEntry,
} from "./storedListText";

export const STORAGE_KEY = "kovarra:tournaments";
export const LEGACY_STORAGE_KEY = "meloran:tournaments";
/** The version of the list last written beside it: a count, as text. */
export const VERSION_KEY = "kovarra:tournaments:version";

/**
 * How long a save waits for another window's newest write to reach this
 * window's storage (it takes milliseconds), and how often it looks. A version
 * that never arrives (its write was lost) is given up on after that: the list
 * is then read as it stands and the next write counts on from the newest.
 */
export const CATCH_UP_MS = 1500;
const CATCH_UP_STEP_MS = 4;

/** The performance mark set as a save, under the lock and caught up, starts writing. */
export const WRITE_MARK = "kovarra:save-write";

/** The part of the platform's Storage the store uses. */
export type KeyValueStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

/** The part of the platform's LockManager the store uses: one exclusive lock by name. */
export interface StoreLocks {
  /** Runs `critical` once no one else holds the lock `name`; settles as it settles. */
  request<T>(name: string, critical: () => Promise<T>): Promise<T>;
}

/**
 * A browser keeps about five million characters per site (ten megabytes as
 * UTF-16); a backup file of more than 16 MB holds more than that even after
 * its indentation is dropped, so it could never be stored.
 */
export const BROWSER_BACKUP_LIMIT: BackupLimit = {
  bytes: 16 * 1024 * 1024,
  tooLarge: "backupTooLargeForBrowser",
};

export class BrowserTournamentRepository implements TournamentRepository {
  readonly backupLimit = BROWSER_BACKUP_LIMIT;
  readonly #storage: KeyValueStorage | undefined;
  readonly #load: () => Promise<Core>;
  readonly #locks: StoreLocks | undefined;
  readonly #versions: ListVersions | undefined;
  readonly #events: StoreEvents | undefined;
  /** The newest version any window recorded, as last read under the lock. */
  #newest = 0;
  /** This window's last recording of a version; the lock is held until it is done. */
  #recorded: Promise<void> = Promise.resolve();
  #core: Promise<Core> | undefined;
  #loaded: Core | undefined;
  /**
   * The stored text this store last read or wrote, with its entries. After a
   * write it is the storage's own string, which reading the key answers again
   * as long as no one wrote since, so the check costs no comparison.
   */
  #known: { text: string; entries: StoredEntry[] } | undefined;
  /**
   * Each entry's tournament as read or saved: read once per change of its
   * stored text (a saved one whose text the core wrote is read from that
   * text). Keyed by the entry, not by its text, which a map would hash whole.
   */
  #read = new WeakMap<StoredEntry, SavedTournament>();

  /**
   * `storage` is undefined where the platform has none: the store is then
   * empty and discards writes. `core` is the loaded core, or how to load it;
   * it is loaded only once there is something to read or write. `locks`
   * and `versions` are shared by every window of the site, where the
   * platform has them; `events` is the page's window, whose `storage`
   * events tell of other windows' writes.
   */
  constructor(
    storage: KeyValueStorage | undefined,
    core: Core | (() => Promise<Core>),
    locks?: StoreLocks,
    versions?: ListVersions,
    events?: StoreEvents,
  ) {
    this.#storage = storage;
    this.#load = typeof core === "function" ? core : () => Promise.resolve(core);
    this.#locks = locks;
    this.#versions = versions;
    this.#events = events;
  }

  watch(listener: () => void): () => void {
    return listen(this.#events, "storage", (event) => {
      const key = (event as StorageEvent).key;
      // A null key: the whole storage was cleared.
      if (key === STORAGE_KEY || key === LEGACY_STORAGE_KEY || key === null) listener();
    });
  }

  async list(): Promise<Tournament[]> {
    const storage = this.#storage;
    if (!storage) return [];
    // An empty current value still hides the older key.
    const text = read(storage, STORAGE_KEY) ?? read(storage, LEGACY_STORAGE_KEY);
    if (!text) return [];
    const core = await this.#loadCore();
    // A list to show means a save may follow: it would otherwise wait for
    // the versions' database to open.
    this.#versions?.prepare?.();
    return this.#entries(core).map((entry) => {
      let kept = this.#read.get(entry);
      if (!kept) {
        kept = tournamentOf(core, entry);
        this.#read.set(entry, kept);
      }
      // Callers get their own copy; the kept one stays as read.
      return kept instanceof WrittenTournament
        ? (JSON.parse(kept.text) as Tournament)
        : structuredClone(kept);
    });
  }

  async get(id: string): Promise<Tournament | undefined> {
    return (await this.list()).find((t) => t.id === id);
  }

  async save(tournament: SavedTournament, base?: string): Promise<void> {
    if (!this.#storage) return;
    const core = await this.#loadCore();
    await this.#exclusive(async () => {
      await this.#caughtUp();
      globalThis.performance?.mark?.(WRITE_MARK);
      this.#write(core, tournament, base);
      await this.#recorded;
    });
  }

  saveNow(tournament: SavedTournament, base?: string): void {
    const core = this.#loaded;
    if (!this.#storage || !core) return;
    this.#write(core, tournament, base);
  }

  async delete(id: string): Promise<void> {
    const storage = this.#storage;
    if (!storage) return;
    const core = await this.#loadCore();
    await this.#exclusive(async () => {
      await this.#caughtUp();
      const rest = this.#entries(core).filter((entry) => entry.id !== id);
      this.#replace(rest);
      await this.#recorded;
    });
  }

  #loadCore(): Promise<Core> {
    this.#core ??= this.#load().then((core) => (this.#loaded = core));
    return this.#core;
  }

  // Checks the stored copy against `base` and writes the record first. A list
  // that cannot be read, or a record that does not validate, fails before
  // anything is written.
  #write(core: Core, tournament: SavedTournament, base: string | undefined): void {
    if (!this.#storage) return;
    const own = entryOf(core, tournament);
    const entries = this.#entries(core);
    const stored = entries.find((entry) => entry.id === tournament.id);
    if (base !== undefined && stored && stored.updatedAt !== base) {
      throw new StaleRecordError(tournamentOf(core, stored));
    }
    this.#replace([own, ...entries.filter((entry) => entry.id !== tournament.id)]);
    // The session's own copy is what reading its text back would give: the
    // home list shows it without reading it through the core again.
    if (tournament instanceof WrittenTournament) this.#read.set(own, tournament);
  }

  // The stored list's entries; read through the core only when the stored
  // text is not the one this store last read or wrote.
  #entries(core: Core): StoredEntry[] {
    const storage = this.#storage;
    if (!storage) return [];
    const text = read(storage, STORAGE_KEY) ?? read(storage, LEGACY_STORAGE_KEY) ?? "";
    if (this.#known?.text === text) return this.#known.entries;
    const entries = (text ? core.readStoredTournaments(text) : []).map((tournament) => {
      const entry = entryOf(core, tournament);
      this.#read.set(entry, tournament);
      return entry;
    });
    this.#known = { text, entries };
    return entries;
  }

  #replace(entries: StoredEntry[]): void {
    const storage = this.#storage;
    if (!storage) return;
    const text = listText(entries);
    this.#known = undefined;
    replace(storage, text);
    this.#known = { text: readBack(storage, text), entries };
    this.#countVersion(storage);
  }

  // Waits until this window's storage shows the newest version any window
  // wrote, or CATCH_UP_MS has passed.
  async #caughtUp(): Promise<void> {
    const storage = this.#storage;
    if (!storage || !this.#versions) return;
    this.#newest = await this.#versions.newest();
    const until = Date.now() + CATCH_UP_MS;
    while (versionIn(storage) < this.#newest && Date.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, CATCH_UP_STEP_MS));
    }
  }

  // After the list: its version goes beside it, then to the shared record,
  // so a window that sees the version also sees the list written before it.
  // A version that cannot be written (the storage is full) is not recorded:
  // the list itself was written.
  #countVersion(storage: KeyValueStorage): void {
    if (!this.#versions) return;
    const version = Math.max(versionIn(storage), this.#newest) + 1;
    try {
      storage.setItem(VERSION_KEY, String(version));
    } catch {
      return;
    }
    this.#newest = version;
    this.#recorded = this.#versions.record(version);
  }

  #exclusive(critical: () => Promise<void>): Promise<void> {
    return this.#locks ? this.#locks.request(STORAGE_KEY, critical) : critical();
  }
}

// The version written beside the list in this window's storage; 0 when none.
function versionIn(storage: KeyValueStorage): number {
  const version = Number(read(storage, VERSION_KEY) ?? 0);
  return Number.isSafeInteger(version) && version > 0 ? version : 0;
}

// The storage's own string for the list just written: comparing the next read
// with it is comparing a string with itself, where comparing the written text
// would go through every character. The written text when it cannot be read.
function readBack(storage: KeyValueStorage, written: string): string {
  try {
    const stored = storage.getItem(STORAGE_KEY);
    return stored !== null && stored.length === written.length ? stored : written;
  } catch {
    return written;
  }
}

function read(storage: KeyValueStorage, key: string): string | null {
  return attempt(`reading ${key}`, () => storage.getItem(key));
}

// Writes the current key, then drops the older one. When the write fails (the
// storage is full) the storage keeps its previous value and the older key
// stays, so nothing stored is lost.
function replace(storage: KeyValueStorage, text: string): void {
  attempt(`writing ${STORAGE_KEY}`, () => storage.setItem(STORAGE_KEY, text));
  attempt(`removing ${LEGACY_STORAGE_KEY}`, () => storage.removeItem(LEGACY_STORAGE_KEY));
}

// The storage's own failure, for the log and not for the operator.
function attempt<T>(action: string, run: () => T): T {
  try {
    return run();
  } catch (reason) {
    const text = reason instanceof Error ? `${reason.name}: ${reason.message}` : String(reason);
    if (reason instanceof Error && reason.name === "QuotaExceededError") {
      throw new StorageFullError(`Browser storage is full ${action}: ${text}`, { cause: reason });
    }
    throw new StorageError(`Browser storage failed ${action}: ${text}`, { cause: reason });
  }
}
