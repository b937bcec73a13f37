// The save chain's order and failure rules, over a store whose saves finish
// when the test says so.
import { describe, expect, it, vi } from "vitest";
import type { Tournament } from "../core/records";
import {
  StaleRecordError,
  StorageError,
  type TournamentRepository,
} from "../storage/TournamentRepository";
import { PAINT_WAIT_MS, SaveChain, afterNextPaint } from "./SaveChain";

const SAVE_FAILED = "The save failed.";

function record(id: string, updatedAt: string): Tournament {
  return { id, updatedAt } as Tournament;
}

// A store that records what reaches it; each save waits for one `release`
// (a release given before the save starts is kept for it).
class SlowStore implements TournamentRepository {
  stored = new Map<string, Tournament>();
  events: string[] = [];
  failNext: Error | undefined;
  #waiting: (() => void)[] = [];
  #permits = 0;

  release(): void {
    const waiter = this.#waiting.shift();
    if (waiter) waiter();
    else this.#permits += 1;
  }
  #permit(): Promise<void> {
    if (this.#permits > 0) {
      this.#permits -= 1;
      return Promise.resolve();
    }
    return new Promise<void>((resolve) => this.#waiting.push(resolve));
  }
  async list(): Promise<Tournament[]> {
    return [...this.stored.values()];
  }
  watch(): () => void {
    return () => undefined;
  }
  async get(id: string): Promise<Tournament | undefined> {
    return this.stored.get(id);
  }
  async save(t: Tournament, base?: string): Promise<void> {
    this.events.push(`start ${t.id} ${t.updatedAt}`);
    await this.#permit();
    const failure = this.failNext;
    this.failNext = undefined;
    if (failure) throw failure;
    this.saveNow(t, base);
  }
  // Like the browser store: refuses a save based on an older copy.
  saveNow(t: Tournament, base?: string): void {
    const stored = this.stored.get(t.id);
    if (base !== undefined && stored && stored.updatedAt !== base) {
      this.events.push(`stale ${t.id} ${t.updatedAt}`);
      throw new StaleRecordError(stored);
    }
    this.stored.set(t.id, t);
    this.events.push(`saved ${t.id} ${t.updatedAt}`);
  }
  async delete(id: string): Promise<void> {
    this.stored.delete(id);
    this.events.push(`deleted ${id}`);
  }
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

// The chain over `store`; each save starts at once unless `screen` says when.
function chainOver(
  store: SlowStore,
  screen: () => Promise<void> = () => Promise.resolve(),
  resolveConflict?: (stored: Tournament) => Tournament | null,
) {
  const errors: string[] = [];
  let refreshes = 0;
  const chain = new SaveChain(store, {
    refresh: async () => {
      refreshes += 1;
      store.events.push("refresh");
    },
    showError: (sentence) => errors.push(sentence),
    saveFailed: SAVE_FAILED,
    yieldToScreen: screen,
    resolveConflict,
  });
  return { chain, errors, refreshes: () => refreshes };
}

describe("SaveChain", () => {
  it("keeps one save in flight and one waiting; a newer change replaces the waiting one", async () => {
    const store = new SlowStore();
    const { chain } = chainOver(store);
    const first = chain.save(record("t", "1"));
    await tick();
    expect(store.events).toEqual(["start t 1"]);
    const second = chain.save(record("t", "2"));
    const third = chain.save(record("t", "3")); // replaces the waiting second
    const other = chain.save(record("u", "1"));
    await tick();
    expect(store.events).toEqual(["start t 1"]); // the others wait for the first
    store.release();
    store.release();
    store.release();
    await Promise.all([first, second, third, other]);
    // The list is refreshed once nothing waits, not between the saves.
    expect(store.events).toEqual([
      "start t 1",
      "saved t 1",
      "start t 3",
      "saved t 3",
      "start u 1",
      "saved u 1",
      "refresh",
    ]);
    expect(store.stored.get("t")?.updatedAt).toBe("3");
  });

  it("takes the newest copy when the save's turn comes", async () => {
    const store = new SlowStore();
    const { chain } = chainOver(store);
    let current = record("t", "1");
    const takes: string[] = [];
    const pending = {
      id: "t",
      take: () => {
        takes.push(current.updatedAt);
        return current;
      },
    };
    void chain.save(pending);
    current = record("t", "2");
    void chain.save(pending);
    store.release();
    await chain.idle();
    expect(takes).toEqual(["2"]);
    expect(store.stored.get("t")?.updatedAt).toBe("2");
  });

  it("shows a failed save's sentence, or the fallback, and goes on with the next", async () => {
    const store = new SlowStore();
    const { chain, errors, refreshes } = chainOver(store);
    store.failNext = new Error("Tournament export is missing a date.");
    const failed = chain.save(record("t", "1"));
    store.release();
    await failed;
    store.failNext = new StorageError("disk full");
    const storageFailed = chain.save(record("t", "2"));
    store.release();
    await storageFailed;
    const next = chain.save(record("t", "3"));
    store.release();
    await next;
    expect(errors).toEqual(["Tournament export is missing a date.", SAVE_FAILED]);
    expect(refreshes()).toBe(1);
    expect(chain.pending("t")).toBe(false);
    expect(store.stored.get("t")?.updatedAt).toBe("3");
  });

  it("never stores a deleted tournament again from a save still queued", async () => {
    const store = new SlowStore();
    const { chain } = chainOver(store);
    const inFlight = chain.save(record("t", "1"));
    await tick();
    const queued = chain.save(record("t", "2"));
    const ready = chain.drop("t").then(() => store.delete("t"));
    store.release(); // the save in flight finishes first
    await Promise.all([inFlight, queued, ready]);
    expect(store.events).toEqual(["start t 1", "saved t 1", "refresh", "deleted t"]);
    expect(store.stored.has("t")).toBe(false);

    chain.allow("t"); // restored from its backup: saves reach the store again
    const afterRestore = chain.save(record("t", "3"));
    store.release();
    await afterRestore;
    expect(store.stored.get("t")?.updatedAt).toBe("3");
  });

  it("saves in place of a newer stored copy what resolveConflict gives, or keeps the stored one", async () => {
    const store = new SlowStore();
    const seen: string[] = [];
    const { chain } = chainOver(store, undefined, (stored) => {
      seen.push(stored.updatedAt);
      return stored.updatedAt === "5" ? record("t", "6") : null;
    });
    store.stored.set("t", record("t", "5")); // another window saved since "1"
    chain.track("t", "1");
    void chain.save(record("t", "2"));
    store.release();
    store.release();
    await chain.idle();
    expect(seen).toEqual(["5"]);
    expect(store.events).toEqual(["start t 2", "stale t 2", "start t 6", "saved t 6", "refresh"]);
    expect(chain.trackedAt("t")).toBe("6");

    store.stored.set("t", record("t", "9"));
    void chain.save(record("t", "7"));
    store.release();
    await chain.idle();
    expect(seen).toEqual(["5", "9"]);
    expect(store.stored.get("t")?.updatedAt).toBe("9"); // the newer one is kept
    expect(chain.trackedAt("t")).toBe("9");
  });

  it("writes the waiting and the in-flight copies at once when the page goes away", async () => {
    const store = new SlowStore();
    const { chain } = chainOver(store);
    void chain.save(record("t", "1"));
    await tick(); // in flight, held by the store
    void chain.save(record("t", "2"));
    void chain.save(record("u", "1"));
    expect(chain.flushNow()).toBe(true);
    expect(store.stored.get("t")?.updatedAt).toBe("2");
    expect(store.stored.get("u")?.updatedAt).toBe("1");
    expect(chain.pending("u")).toBe(false);
    store.release();
    await chain.idle();
  });

  it("lets the change reach the screen before its save starts", async () => {
    const store = new SlowStore();
    let painted!: () => void;
    const { chain } = chainOver(store, () => new Promise((resolve) => (painted = resolve)));
    const saved = chain.save(record("t", "1"));
    await tick();
    expect(store.events).toEqual([]);
    painted();
    await tick();
    expect(store.events).toEqual(["start t 1"]);
    store.release();
    await saved;
  });

  it("waits for a frame, but never long for a window that draws none", async () => {
    vi.useFakeTimers();
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) =>
      frames.push(callback),
    );
    try {
      let done = false;
      void afterNextPaint().then(() => (done = true));
      await vi.advanceTimersByTimeAsync(PAINT_WAIT_MS - 1);
      expect(done).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(done).toBe(true);

      done = false;
      void afterNextPaint().then(() => (done = true));
      frames.at(-1)!(0);
      await vi.advanceTimersByTimeAsync(0);
      expect(done).toBe(true);
    } finally {
      vi.unstubAllGlobals();
      vi.useRealTimers();
    }
  });
});
