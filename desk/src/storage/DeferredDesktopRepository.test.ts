import { describe, expect, it } from "vitest";
import type { Tournament } from "../core/records";
import { DeferredDesktopRepository } from "./DeferredDesktopRepository";
import type { TournamentRepository } from "./TournamentRepository";

const record = { id: "t-1", name: "Open" } as Tournament;

// A repository that answers every operation with what it was given, and
// remembers the calls in order.
function echoRepository(log: string[]): TournamentRepository {
  return {
    list: async () => {
      log.push("list");
      return [record];
    },
    get: async (id) => {
      log.push(`get ${id}`);
      return id === record.id ? record : undefined;
    },
    save: async (t) => {
      log.push(`save ${t.id}`);
    },
    delete: async (id) => {
      log.push(`delete ${id}`);
    },
    watch: (listener) => {
      log.push("watch");
      listener();
      return () => void log.push("unwatch");
    },
  };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe("DeferredDesktopRepository", () => {
  it("starts creating at construction, holds calls until it exists, then forwards them", async () => {
    const log: string[] = [];
    const creation = deferred<TournamentRepository>();
    let started = 0;
    const repository = new DeferredDesktopRepository(() => {
      started++;
      return creation.promise;
    });
    expect(started).toBe(1);

    const listed = repository.list();
    const got = repository.get("t-1");
    const missing = repository.get("nope");
    const saved = repository.save(record);
    const deleted = repository.delete("t-1");
    await Promise.resolve();
    expect(log).toEqual([]);

    creation.resolve(echoRepository(log));
    expect(await listed).toEqual([record]);
    expect(await got).toBe(record);
    expect(await missing).toBeUndefined();
    expect(await saved).toBeUndefined();
    expect(await deleted).toBeUndefined();
    expect(log).toEqual(["list", "get t-1", "get nope", "save t-1", "delete t-1"]);
  });

  it("passes each operation's own failure back", async () => {
    const failure = new Error("Tournament export must contain a tournament object.");
    const repository = new DeferredDesktopRepository(async () => ({
      ...echoRepository([]),
      save: () => Promise.reject(failure),
    }));
    await expect(repository.save(record)).rejects.toBe(failure);
    expect(await repository.list()).toEqual([record]);
  });

  it("fails every operation with the creation's own failure", async () => {
    const failure = new Error("The core could not be loaded.");
    for (const create of [
      () => Promise.reject(failure),
      () => {
        throw failure;
      },
    ]) {
      const repository = new DeferredDesktopRepository(create);
      for (const outcome of await Promise.allSettled([
        repository.list(),
        repository.get("t-1"),
        repository.save(record),
        repository.delete("t-1"),
      ])) {
        expect(outcome).toEqual({ status: "rejected", reason: failure });
      }
    }
  });

  it("watches the repository once it exists, and a watch stopped before then never starts", async () => {
    const log: string[] = [];
    const created = deferred<TournamentRepository>();
    const repository = new DeferredDesktopRepository(() => created.promise);
    let heard = 0;
    const stop = repository.watch(() => heard++);
    const stoppedEarly = repository.watch(() => heard++);
    stoppedEarly();
    created.resolve(echoRepository(log));
    await repository.list();
    expect([log, heard]).toEqual([["watch", "list"], 1]);
    stop();
    expect(log).toEqual(["watch", "list", "unwatch"]);
  });
});
