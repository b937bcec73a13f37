// Stand-ins for the browser's local storage and lock manager in interface
// tests. (The real ones are exercised end to end in the browser.)
import type { KeyValueStorage, StoreLocks } from "./BrowserTournamentRepository";
import type { ListVersions } from "./listVersions";

/**
 * Local storage in memory. With a quota (in characters of keys and values) a
 * write that would exceed it throws QuotaExceededError and changes nothing,
 * as browsers do.
 */
export class MemoryStorage implements KeyValueStorage {
  readonly #items = new Map<string, string>();
  readonly #quota: number;

  constructor(items: Record<string, string> = {}, quota = Infinity) {
    for (const [key, value] of Object.entries(items)) this.#items.set(key, value);
    this.#quota = quota;
  }

  getItem(key: string): string | null {
    return this.#items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    const others = [...this.#items].filter(([k]) => k !== key);
    const size = others.reduce((n, [k, v]) => n + k.length + v.length, key.length + value.length);
    if (size > this.#quota) {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    }
    this.#items.set(key, value);
  }

  removeItem(key: string): void {
    this.#items.delete(key);
  }

  /** Every key and its value. */
  snapshot(): Record<string, string> {
    return Object.fromEntries(this.#items);
  }
}

/** One exclusive lock per name, granted in the order asked, like the platform's. */
export class SerialLocks implements StoreLocks {
  readonly requested: string[] = [];
  readonly #tails = new Map<string, Promise<unknown>>();

  request<T>(name: string, critical: () => Promise<T>): Promise<T> {
    this.requested.push(name);
    const held = (this.#tails.get(name) ?? Promise.resolve()).then(critical);
    this.#tails.set(
      name,
      held.catch(() => undefined),
    );
    return held;
  }
}

/**
 * Local storage shared by several windows, each with its own copy, as the
 * platform keeps it: a window sees its own writes at once and another
 * window's only `lagMs` later. Where two writes of one key cross, every copy
 * ends with the later one.
 */
export class SharedStorage {
  readonly #copies: { items: Map<string, { value: string | null; order: number }> }[] = [];
  #order = 0;

  constructor(readonly lagMs: number) {}

  /** One more window's copy, holding what the others' copies hold now. */
  window(): KeyValueStorage {
    const items = new Map(this.#copies[0]?.items ?? []);
    const copy = { items };
    this.#copies.push(copy);
    const write = (key: string, value: string | null) => {
      const written = { value, order: ++this.#order };
      items.set(key, written);
      for (const other of this.#copies) {
        if (other === copy) continue;
        setTimeout(() => {
          if ((other.items.get(key)?.order ?? 0) < written.order) other.items.set(key, written);
        }, this.lagMs);
      }
    };
    return {
      getItem: (key) => items.get(key)?.value ?? null,
      setItem: (key, value) => write(key, value),
      removeItem: (key) => write(key, null),
    };
  }
}

/** The list's versions every window reads alike, in memory. */
export class MemoryListVersions implements ListVersions {
  version = 0;
  /** How often the store asked the versions to get ready. */
  prepared = 0;

  prepare(): void {
    this.prepared += 1;
  }

  async newest(): Promise<number> {
    return this.version;
  }

  async record(version: number): Promise<void> {
    this.version = version;
  }
}
