// The save chain's order and failure rules, over a store whose saves finish
// when the test says so.
import { describe, expect, it, vi } from "vitest";
import type { Tournament } from "../core/records";
import { StorageError, type TournamentRepository } from "../storage/TournamentRepository";
import { PAINT_WAIT_MS, SAVE_FALLBACK, SaveChain, afterNextPaint } from "./SaveChain";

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
  async get(id: string): Promise<Tournament | undefined> {
    return this.stored.get(id);
  }
  async save(t: Tournament): Promise<void> {
    this.events.push(`start ${t.id} ${t.updatedAt}`);
    await this.#permit();
    const failure = this.failNext;
    this.failNext = undefined;
    if (failure) throw failure;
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
function chainOver(store: SlowStore, screen: () => Promise<void> = () => Promise.resolve()) {
  const errors: string[] = [];
  let refreshes = 0;
  const chain = new SaveChain(store, {
    refresh: async () => {
      refreshes += 1;
      store.events.push("refresh");
    },
    showError: (sentence) => errors.push(sentence),
    yieldToScreen: screen,
  });
  return { chain, errors, refreshes: () => refreshes };
}

describe("SaveChain", () => {
  it("saves one at a time, in order, refreshing after each; the last change wins", async () => {
    const store = new SlowStore();
    const { chain } = chainOver(store);
    const first = chain.save(record("t", "1"));
    const second = chain.save(record("t", "2"));
    await tick();
    expect(store.events).toEqual(["start t 1"]); // the second waits for the first
    store.release();
    await first;
    await tick();
    store.release();
    await second;
    expect(store.events).toEqual([
      "start t 1",
      "saved t 1",
      "refresh",
      "start t 2",
      "saved t 2",
      "refresh",
    ]);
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
    expect(errors).toEqual(["Tournament export is missing a date.", SAVE_FALLBACK]);
    expect(refreshes()).toBe(1);
    expect(store.stored.get("t")?.updatedAt).toBe("3");
  });

  it("never stores a deleted tournament again from a save still queued", async () => {
    const store = new SlowStore();
    const { chain } = chainOver(store);
    const inFlight = chain.save(record("t", "1"));
    const queued = chain.save(record("t", "2"));
    await tick();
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
