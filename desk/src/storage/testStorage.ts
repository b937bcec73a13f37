// Stand-ins for the browser's local storage and lock manager in interface
// tests. (The real ones are exercised end to end in the browser.)
import type { KeyValueStorage, StoreLocks } from "./BrowserTournamentRepository";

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
