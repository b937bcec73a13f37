// Which version of the stored list is the newest, kept where every window of
// the site reads the same value at once.
//
// Local storage alone cannot tell: each window reads its own copy of it, and
// another window's write reaches that copy a moment later, by a path of its
// own that the lock shared by the windows does not wait for. A window taking
// the lock right after another wrote could read the list as it was before
// that write and write it back without the other window's change. So each
// write also counts the list's version up, both beside the list in local
// storage and here; a window under the lock waits until its local storage
// shows the newest version before it reads the list.
//
// Here is IndexedDB, whose reads and writes every window sees in one order.

/** The newest version of the stored list any window wrote. */
export interface ListVersions {
  /** The newest version recorded; 0 when none was. */
  newest(): Promise<number>;
  /** Records `version` as the newest. */
  record(version: number): Promise<void>;
  /**
   * Gets ready to answer ahead of the first save (opens what the versions are
   * kept in), so that save does not wait for it.
   */
  prepare?(): void;
}

const DATABASE = "kovarra-store";
const STORE = "versions";
const KEY = "tournaments";
// Opening the database answers within milliseconds; one that does not (held
// up by another window's connection) is treated as missing.
const OPEN_WAIT_MS = 2000;

/**
 * The versions in the page's IndexedDB. Where the database cannot be opened
 * (storage blocked, a browser without it) nothing is recorded and the newest
 * version reads as 0, so the store works as it would without versions.
 */
export class IndexedDbListVersions implements ListVersions {
  readonly #factory: IDBFactory;
  #database: Promise<IDBDatabase | null> | undefined;

  constructor(factory: IDBFactory) {
    this.#factory = factory;
  }

  prepare(): void {
    void this.#open();
  }

  async newest(): Promise<number> {
    const value = await this.#use((database) =>
      request(database.transaction(STORE).objectStore(STORE).get(KEY)),
    );
    return typeof value === "number" && Number.isFinite(value) ? value : 0;
  }

  async record(version: number): Promise<void> {
    await this.#use((database) => {
      const transaction = database.transaction(STORE, "readwrite");
      transaction.objectStore(STORE).put(version, KEY);
      return new Promise<void>((resolve, reject) => {
        transaction.oncomplete = () => resolve();
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
      });
    });
  }

  // Runs `work` on the open database. A failure of any kind (a connection the
  // browser closed, a transaction that aborted) answers undefined, as if there
  // were no versions, and the next use opens the database again: the list
  // itself is in local storage, so a version missed leaves the next window
  // to read the list as it finds it.
  async #use<T>(work: (database: IDBDatabase) => Promise<T>): Promise<T | undefined> {
    const database = await this.#open();
    if (!database) return undefined;
    try {
      return await work(database);
    } catch {
      this.#database = undefined;
      return undefined;
    }
  }

  #open(): Promise<IDBDatabase | null> {
    this.#database ??= new Promise((resolve) => {
      const giveUp = setTimeout(() => resolve(null), OPEN_WAIT_MS);
      const settle = (database: IDBDatabase | null) => {
        clearTimeout(giveUp);
        resolve(database);
      };
      try {
        const opening = this.#factory.open(DATABASE, 1);
        opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
        opening.onsuccess = () => settle(opening.result);
        opening.onerror = () => settle(null);
      } catch {
        settle(null);
      }
    });
    return this.#database;
  }
}

function request<T>(pending: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    pending.onsuccess = () => resolve(pending.result);
    pending.onerror = () => reject(pending.error ?? new Error("IndexedDB request failed"));
  });
}
