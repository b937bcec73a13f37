import { describe, expect, it } from "vitest";
import { IndexedDbListVersions } from "./listVersions";

// A stand-in for the browser's IndexedDB, just as far as the versions use it:
// one object store of values by key. `closed` makes every transaction throw,
// as a connection the browser has closed does.
class FakeDatabases {
  readonly values = new Map<string, unknown>();
  opened = 0;
  closed = false;
  failOpen = false;

  factory(): IDBFactory {
    return { open: () => this.#open() } as unknown as IDBFactory;
  }

  #open(): IDBOpenDBRequest {
    this.opened += 1;
    const opening = {} as Record<string, unknown>;
    queueMicrotask(() => {
      if (this.failOpen) return (opening["onerror"] as () => void)();
      opening["result"] = this.#database();
      (opening["onupgradeneeded"] as (() => void) | undefined)?.();
      (opening["onsuccess"] as () => void)();
    });
    return opening as unknown as IDBOpenDBRequest;
  }

  #database(): IDBDatabase {
    const later = (call: () => void) => queueMicrotask(call);
    const store = {
      get: (key: string) => {
        const asked = {} as Record<string, unknown>;
        later(() => {
          asked["result"] = this.values.get(key);
          (asked["onsuccess"] as () => void)();
        });
        return asked;
      },
      put: (value: unknown, key: string) => this.values.set(key, value),
    };
    return {
      createObjectStore: () => store,
      transaction: () => {
        if (this.closed) throw new DOMException("The database connection is closing.");
        const transaction = { objectStore: () => store } as Record<string, unknown>;
        later(() => (transaction["oncomplete"] as (() => void) | undefined)?.());
        return transaction;
      },
    } as unknown as IDBDatabase;
  }
}

describe("the list's versions in IndexedDB", () => {
  it("read back the version last recorded, over one connection", async () => {
    const databases = new FakeDatabases();
    const versions = new IndexedDbListVersions(databases.factory());
    expect(await versions.newest()).toBe(0);
    await versions.record(4);
    expect(await versions.newest()).toBe(4);
    expect(databases.opened).toBe(1);
  });

  it("read as none, and throw nothing, while the connection fails, then open it again", async () => {
    const databases = new FakeDatabases();
    const versions = new IndexedDbListVersions(databases.factory());
    await versions.record(2);
    databases.closed = true;
    await expect(versions.record(3)).resolves.toBeUndefined();
    expect(await versions.newest()).toBe(0);
    databases.closed = false;
    expect(await versions.newest()).toBe(2);
    expect(databases.opened).toBe(3);
  });

  it("open the database when asked to get ready, and answer over that connection", async () => {
    const databases = new FakeDatabases();
    const versions = new IndexedDbListVersions(databases.factory());
    versions.prepare();
    expect(databases.opened).toBe(1);
    await versions.record(7);
    expect(await versions.newest()).toBe(7);
    expect(databases.opened).toBe(1);
  });

  it("read as none where the database cannot be opened", async () => {
    const databases = new FakeDatabases();
    databases.failOpen = true;
    const versions = new IndexedDbListVersions(databases.factory());
    await expect(versions.record(5)).resolves.toBeUndefined();
    expect(await versions.newest()).toBe(0);
  });
});
