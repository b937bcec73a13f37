import { describe, expect, it } from "vitest";
import { loadCore } from "../core/core";
import { createBrowserRepository } from "./browserStore";
import { STORAGE_KEY } from "./BrowserTournamentRepository";
import { MemoryStorage, SerialLocks } from "./testStorage";

describe("createBrowserRepository", () => {
  it("keeps tournaments in the page's local storage under the page's lock", async () => {
    const core = await loadCore();
    const record = core.validateTournament({
      id: "t-1",
      name: "Spring Open",
      date: "2025-05-03",
      location: "",
      courtCount: 4,
      createdAt: "2025-04-01T12:00:00.000Z",
      updatedAt: "2025-05-01T10:00:00.000Z",
      divisions: [],
      teams: [],
      pools: [],
      poolMemberships: [],
      matches: [],
      playoffMatches: [],
      standingsDraws: {},
    });
    const localStorage = new MemoryStorage();
    const locks = new SerialLocks();
    const repository = createBrowserRepository({ localStorage, navigator: { locks } });
    await repository.save(record);
    expect(localStorage.snapshot()).toEqual({
      [STORAGE_KEY]: core.writeStoredTournaments([record]),
    });
    expect(locks.requested).toEqual([STORAGE_KEY]);
  });

  it("takes a page whose local storage is missing or may not be touched as having none", async () => {
    const blocked = {};
    Object.defineProperty(blocked, "localStorage", {
      get() {
        throw new DOMException("Access is denied for this document.", "SecurityError");
      },
    });
    for (const scope of [{}, { localStorage: null }, blocked]) {
      const repository = createBrowserRepository(scope);
      await expect(repository.save({ id: "t-1" } as never)).resolves.toBeUndefined();
      await expect(repository.list()).resolves.toEqual([]);
    }
  });
});
