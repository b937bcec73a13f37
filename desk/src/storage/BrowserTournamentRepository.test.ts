import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Tournament } from "../core/records";
import {
  BrowserTournamentRepository,
  CATCH_UP_MS,
  LEGACY_STORAGE_KEY,
  STORAGE_KEY,
  VERSION_KEY,
  type KeyValueStorage,
} from "./BrowserTournamentRepository";
import {
  operatorSentence,
  StaleRecordError,
  StorageError,
  StorageFullError,
} from "./TournamentRepository";
import { WrittenTournament } from "./storedListText";
import { MemoryListVersions, MemoryStorage, SerialLocks, SharedStorage } from "./testStorage";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

function tournament(id: string, extra: Partial<Tournament> = {}): Tournament {
  return {
    id,
    name: `Open ${id}`,
    date: "2025-05-03",
    location: "Riverside Courts",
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
    ...extra,
  };
}

const a = tournament("a");
const b = tournament("b");
const c = tournament("c");

// The current form of the records, as the store writes it.
function current(...records: Tournament[]): string {
  return core.writeStoredTournaments(records);
}

// An older list: a bare record without the later fields, then a backup envelope.
function legacy(): string {
  const bare: Partial<Tournament> = { ...a };
  delete bare.playoffMatches;
  delete bare.standingsDraws;
  return JSON.stringify([bare, JSON.parse(core.backupFileText(b, "2025-05-02T09:00:00.000Z"))]);
}

function store(storage: MemoryStorage, versions?: MemoryListVersions): BrowserTournamentRepository {
  return new BrowserTournamentRepository(storage, core, undefined, versions);
}

function ids(records: Tournament[]): string[] {
  return records.map((t) => t.id);
}

describe("BrowserTournamentRepository reading", () => {
  it("reads the older key only while the current key is missing", async () => {
    const cases: [items: Record<string, string>, listed: string[]][] = [
      [{}, []],
      [{ [STORAGE_KEY]: "" }, []],
      [{ [LEGACY_STORAGE_KEY]: "" }, []],
      [{ [LEGACY_STORAGE_KEY]: legacy() }, ["a", "b"]],
      [{ [STORAGE_KEY]: "", [LEGACY_STORAGE_KEY]: legacy() }, []],
      [{ [STORAGE_KEY]: current(c), [LEGACY_STORAGE_KEY]: legacy() }, ["c"]],
    ];
    for (const [items, listed] of cases) {
      const storage = new MemoryStorage(items);
      expect(ids(await store(storage).list()), JSON.stringify(items)).toEqual(listed);
      expect(storage.snapshot()).toEqual(items);
    }
  });

  it("reads an older list as backups are read, upgraded, in its own order", async () => {
    const repository = store(new MemoryStorage({ [LEGACY_STORAGE_KEY]: legacy() }));
    expect(await repository.list()).toEqual([
      core.validateTournament(a),
      core.validateTournament(b),
    ]);
    expect(await repository.get("b")).toEqual(core.validateTournament(b));
    expect(await repository.get("z")).toBeUndefined();
  });

  it("fails every operation on unreadable stored data with its sentence, and writes nothing", async () => {
    const { playoffMatches: _, ...withoutPlayoffs } = a;
    const notJson =
      "Saved tournament data is not valid JSON. Exported backups are still available.";
    const invalid = "Saved tournament data has an invalid format.";
    const unsupported =
      "Saved tournament data uses an unsupported schema. Export a backup before continuing.";
    const cases: [text: string, sentence: string][] = [
      ["{", notJson],
      ["42", invalid],
      ["null", invalid],
      ['"kovarra"', invalid],
      ['{"format":"meloran","schemaVersion":1,"tournaments":[]}', unsupported],
      ['{"format":"kovarra","schemaVersion":2,"tournaments":[]}', unsupported],
      ['{"format":"kovarra","schemaVersion":1,"tournaments":{}}', unsupported],
      [
        JSON.stringify({ format: "kovarra", schemaVersion: 1, tournaments: [withoutPlayoffs] }),
        "Tournament export has invalid playoff matches.",
      ],
      ["[1]", "That file is not a valid tournament export."],
    ];
    for (const [text, sentence] of cases) {
      for (const key of [STORAGE_KEY, LEGACY_STORAGE_KEY]) {
        const storage = new MemoryStorage({ [key]: text });
        const repository = store(storage);
        for (const operation of [
          repository.list(),
          repository.get("a"),
          repository.save(c),
          repository.delete("a"),
        ]) {
          const failure = await operation.then(
            () => undefined,
            (e: unknown) => e,
          );
          expect(failure, `${key} = ${text}`).toEqual(new Error(sentence));
          expect(failure).not.toBeInstanceOf(StorageError);
        }
        expect(storage.snapshot()).toEqual({ [key]: text });
      }
    }
  });
});

describe("BrowserTournamentRepository writing", () => {
  it("moves an older list to the current key on the first save, the saved record first", async () => {
    const storage = new MemoryStorage({ [LEGACY_STORAGE_KEY]: legacy() });
    await store(storage).save(c);
    expect(storage.snapshot()).toEqual({
      [STORAGE_KEY]: current(c, core.validateTournament(a), core.validateTournament(b)),
    });
  });

  it("rewrites an older list in the current form when deleting an id it does not hold", async () => {
    const storage = new MemoryStorage({ [LEGACY_STORAGE_KEY]: legacy() });
    await store(storage).delete("z");
    expect(storage.snapshot()).toEqual({
      [STORAGE_KEY]: current(core.validateTournament(a), core.validateTournament(b)),
    });
  });

  it("puts each saved record first and keeps the order of the rest when deleting", async () => {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a, b, c) });
    const repository = store(storage);
    const renamed = { ...b, name: "Summer Slam" };

    await repository.save(renamed);
    expect(ids(await repository.list())).toEqual(["b", "a", "c"]);
    expect(await repository.get("b")).toEqual(renamed);

    await repository.save(tournament("d"));
    await repository.delete("a");
    await repository.delete("z");
    expect(storage.snapshot()).toEqual({ [STORAGE_KEY]: current(tournament("d"), renamed, c) });
  });

  it("stores the record as validated, upgraded from older fields", async () => {
    const storage = new MemoryStorage();
    const older = tournament("a", {
      divisions: [
        { id: "d1", name: "Mixed 3.5", poolCount: 3, playoffQualifiersPerPool: 2 } as never,
      ],
    });
    await store(storage).save(older);
    const [saved] = await store(storage).list();
    expect(saved?.divisions[0]?.playoffTeamCount).toBe(6);
  });

  it("refuses a record that does not validate, with its sentence, and writes nothing", async () => {
    const broken = { ...c, playoffMatches: "none" } as unknown as Tournament;
    // The record is checked before the stored list is read.
    const stores: Record<string, string>[] = [
      { [STORAGE_KEY]: current(a) },
      { [LEGACY_STORAGE_KEY]: legacy() },
      { [STORAGE_KEY]: "{" },
    ];
    for (const items of stores) {
      const storage = new MemoryStorage(items);
      const failure = await store(storage)
        .save(broken)
        .catch((e: unknown) => e);
      expect(failure).toEqual(new Error("Tournament export has invalid playoff matches."));
      expect(failure).not.toBeInstanceOf(StorageError);
      expect(storage.snapshot()).toEqual(items);
    }
  });

  it("keeps the stored text, older key included, when the storage is full", async () => {
    const large = tournament("big", { location: "x".repeat(2000) });
    const stores: Record<string, string>[] = [
      { [STORAGE_KEY]: current(a) },
      { [LEGACY_STORAGE_KEY]: legacy() },
    ];
    for (const items of stores) {
      const storage = new MemoryStorage(items, 1500);
      const failure = await store(storage)
        .save(large)
        .catch((e: unknown) => e);
      expect(failure).toBeInstanceOf(StorageError);
      expect((failure as Error).cause).toMatchObject({ name: "QuotaExceededError" });
      expect(operatorSentence(failure, "Could not save this tournament.")).toBe(
        "Could not save this tournament.",
      );
      expect(storage.snapshot()).toEqual(items);
    }
  });

  it("turns a storage that refuses to be read into a storage failure", async () => {
    class Blocked extends MemoryStorage {
      override getItem(): string | null {
        throw new DOMException("The operation is insecure.", "SecurityError");
      }
    }
    const repository = store(new Blocked());
    for (const operation of [repository.list(), repository.save(a), repository.delete("a")]) {
      await expect(operation).rejects.toBeInstanceOf(StorageError);
    }
  });
});

describe("BrowserTournamentRepository without storage, and loading the core", () => {
  it("holds nothing and discards writes when the platform has no storage, never loading the core", async () => {
    let loads = 0;
    const repository = new BrowserTournamentRepository(undefined, async () => {
      loads++;
      return core;
    });
    await repository.save(a);
    await repository.save({ ...a, playoffMatches: "none" } as unknown as Tournament);
    await repository.delete("a");
    expect(await repository.list()).toEqual([]);
    expect(await repository.get("a")).toBeUndefined();
    expect(loads).toBe(0);
  });

  it("loads the core once, when there is first something to read or write", async () => {
    let loads = 0;
    const repository = new BrowserTournamentRepository(new MemoryStorage(), async () => {
      loads++;
      return core;
    });
    expect(await repository.list()).toEqual([]);
    expect(loads).toBe(0);
    await Promise.all([repository.save(a), repository.save(b)]);
    await repository.delete("a");
    expect(ids(await repository.list())).toEqual(["b"]);
    expect(loads).toBe(1);
  });
});

describe("BrowserTournamentRepository in two windows at once", () => {
  // Two windows of the site share one storage (and, where the platform has
  // one, one lock manager). Each save and delete reads the list, then writes
  // it back.
  async function twoWindows(locks?: SerialLocks): Promise<string[]> {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a) });
    const first = new BrowserTournamentRepository(storage, core, locks);
    const second = new BrowserTournamentRepository(storage, core, locks);
    await Promise.all([first.save(b), second.save(c), first.delete("a")]);
    return ids(await first.list());
  }

  it("loses a change when another window writes between this one's read and write, without a lock", async () => {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a) });
    const second = new BrowserTournamentRepository(storage, core);
    await second.list();
    // The first window's write reaches the storage just after the second's.
    let between = (): void => second.saveNow(c);
    const firstView: KeyValueStorage = {
      getItem: (key) => storage.getItem(key),
      setItem: (key, value) => {
        const run = between;
        between = () => {};
        run();
        storage.setItem(key, value);
      },
      removeItem: (key) => storage.removeItem(key),
    };
    await new BrowserTournamentRepository(firstView, core).save(b);
    expect(ids(await second.list())).toEqual(["b", "a"]);
  });

  it("keeps every change when each read and write holds the shared lock", async () => {
    const locks = new SerialLocks();
    expect(await twoWindows(locks)).toEqual(["c", "b"]);
    expect(locks.requested).toEqual([STORAGE_KEY, STORAGE_KEY, STORAGE_KEY]);
  });
});

describe("BrowserTournamentRepository in windows whose storage shows another's write late", () => {
  const LAG_MS = 20;
  const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
  afterEach(() => void vi.useRealTimers());

  // The first window saves b, then the second saves c while its storage does
  // not show the first one's write yet; both hold the shared lock. Answers
  // what each window lists once every write has reached both.
  async function saveOneAfterTheOther(versions?: MemoryListVersions): Promise<string[][]> {
    const shared = new SharedStorage(LAG_MS);
    const firstView = shared.window();
    firstView.setItem(STORAGE_KEY, current(a));
    const secondView = shared.window();
    const locks = new SerialLocks();
    const first = new BrowserTournamentRepository(firstView, core, locks, versions);
    const second = new BrowserTournamentRepository(secondView, core, locks, versions);
    await second.list();
    await first.save(b);
    await second.save(c);
    await sleep(LAG_MS * 2);
    return [ids(await first.list()), ids(await second.list())];
  }

  it("loses the first window's change when only the lock orders them", async () => {
    expect(await saveOneAfterTheOther()).toEqual([
      ["c", "a"],
      ["c", "a"],
    ]);
  });

  it("gets the versions ready once it has a list to show, before any save", async () => {
    const versions = new MemoryListVersions();
    const empty = store(new MemoryStorage(), versions);
    await empty.list();
    expect(versions.prepared).toBe(0);
    const listed = store(new MemoryStorage({ [STORAGE_KEY]: current(a) }), versions);
    expect(ids(await listed.list())).toEqual(["a"]);
    expect(versions.prepared).toBe(1);
  });

  it("keeps both changes when a save waits for the newest version of the list", async () => {
    const versions = new MemoryListVersions();
    expect(await saveOneAfterTheOther(versions)).toEqual([
      ["c", "b", "a"],
      ["c", "b", "a"],
    ]);
    expect(versions.version).toBe(2);
  });

  it("counts on from the newest version when the newest never arrives, after waiting for it", async () => {
    vi.useFakeTimers();
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a), [VERSION_KEY]: "3" });
    const versions = new MemoryListVersions();
    versions.version = 5;
    let done = false;
    const saved = store(storage, versions)
      .save(b)
      .then(() => (done = true));
    await vi.advanceTimersByTimeAsync(CATCH_UP_MS - 100);
    expect(done).toBe(false);
    expect(ids(core.readStoredTournaments(storage.getItem(STORAGE_KEY) ?? ""))).toEqual(["a"]);
    await vi.advanceTimersByTimeAsync(200);
    await saved;
    expect(ids(core.readStoredTournaments(storage.getItem(STORAGE_KEY) ?? ""))).toEqual(["b", "a"]);
    expect([storage.getItem(VERSION_KEY), versions.version]).toEqual(["6", 6]);
  });

  it("stores the list without its version when the version does not fit, and records none", async () => {
    const text = current(b, a);
    const full = new MemoryStorage(
      { [STORAGE_KEY]: current(a) },
      STORAGE_KEY.length + text.length + VERSION_KEY.length,
    );
    const versions = new MemoryListVersions();
    await store(full, versions).save(b);
    expect(full.snapshot()).toEqual({ [STORAGE_KEY]: text });
    expect(versions.version).toBe(0);
  });
});

describe("BrowserTournamentRepository and another window's newer copy", () => {
  const stamped = (updatedAt: string) => tournament("a", { updatedAt });

  it("refuses a save based on an older copy, with the stored record, and writes nothing", async () => {
    const storage = new MemoryStorage({
      [STORAGE_KEY]: current(stamped("2025-05-01T10:00:05.000Z")),
    });
    const items = storage.snapshot();
    for (const write of [
      () => store(storage).save(stamped("2025-05-01T10:00:09.000Z"), "2025-05-01T10:00:01.000Z"),
      async () => {
        const repository = store(storage);
        await repository.list();
        repository.saveNow(stamped("2025-05-01T10:00:09.000Z"), "2025-05-01T10:00:01.000Z");
      },
    ]) {
      const failure = await write().catch((e: unknown) => e);
      expect(failure).toBeInstanceOf(StaleRecordError);
      expect((failure as StaleRecordError).stored.updatedAt).toBe("2025-05-01T10:00:05.000Z");
      expect(storage.snapshot()).toEqual(items);
    }
  });

  it("saves when the stored copy is the base or missing, and without a base", async () => {
    const cases: [string | undefined, string, string | undefined][] = [
      ["2025-05-01T10:00:05.000Z", "2025-05-01T10:00:09.000Z", "2025-05-01T10:00:05.000Z"],
      [undefined, "2025-05-01T10:00:09.000Z", "2025-05-01T10:00:01.000Z"],
      ["2025-05-01T10:00:05.000Z", "2025-05-01T10:00:09.000Z", undefined],
    ];
    for (const [storedAt, savedAt, base] of cases) {
      const storage = new MemoryStorage(
        storedAt ? { [STORAGE_KEY]: current(stamped(storedAt)) } : {},
      );
      await store(storage).save(stamped(savedAt), base);
      expect((await store(storage).list()).map((t) => t.updatedAt)).toEqual([savedAt]);
    }
  });

  it("tells a full storage apart, still without a sentence of its own", async () => {
    const storage = new MemoryStorage({}, 100);
    const failure = await store(storage)
      .save(a)
      .catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(StorageFullError);
    expect(operatorSentence(failure, "Could not save this tournament.")).toBe(
      "Could not save this tournament.",
    );
  });
});

describe("BrowserTournamentRepository saves without re-reading the list", () => {
  // The core as the store sees it, counting the stored lists it reads.
  function counted(): { core: Core; reads: () => number; read: string[][] } {
    const read: string[][] = [];
    const spy: Core = {
      ...core,
      readStoredTournaments: (text) => {
        const tournaments = core.readStoredTournaments(text);
        read.push(ids(tournaments));
        return tournaments;
      },
    };
    return { core: spy, reads: () => read.length, read };
  }

  it("lists each stored tournament through the core once per change of its text", async () => {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a, b) });
    const { core: spy, read } = counted();
    const repository = new BrowserTournamentRepository(storage, spy);
    const first = await repository.list();
    first[0]!.name = "Changed by the caller";
    expect(await repository.list()).toEqual([
      core.validateTournament(a),
      core.validateTournament(b),
    ]);
    expect(read).toEqual([["a", "b"]]);

    const renamed = { ...b, name: "Renamed", updatedAt: "2025-05-02T10:00:00.000Z" };
    await repository.save(renamed);
    expect(ids(await repository.list())).toEqual(["b", "a"]);
    expect(read).toEqual([["a", "b"], ["b"]]);

    await new BrowserTournamentRepository(storage, core).delete("a");
    expect(await repository.list()).toEqual([core.validateTournament(renamed)]);
    expect(read).toEqual([["a", "b"], ["b"], ["b"]]);
  });

  it("reads the list through the core once, then only after another window wrote", async () => {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a, b) });
    const { core: spy, reads } = counted();
    const repository = new BrowserTournamentRepository(storage, spy);
    const renamed = { ...a, name: "Renamed", updatedAt: "2025-05-02T10:00:00.000Z" };
    await repository.save(renamed, a.updatedAt);
    await repository.save(c);
    await repository.delete("b");
    expect(reads()).toBe(1);
    expect(storage.getItem(STORAGE_KEY)).toBe(current(c, renamed));

    await new BrowserTournamentRepository(storage, core).save(b);
    await repository.save(renamed, renamed.updatedAt);
    expect(reads()).toBe(2);
    expect(storage.getItem(STORAGE_KEY)).toBe(current(renamed, b, c));
  });

  it("stores a session's copy with the text the core wrote for it, without writing it again", async () => {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a, b) });
    let writes = 0;
    let reads = 0;
    const spy: Core = {
      ...core,
      writeStoredTournaments: (records) => {
        writes += 1;
        return core.writeStoredTournaments(records);
      },
      readStoredTournaments: (text) => {
        reads += 1;
        return core.readStoredTournaments(text);
      },
    };
    const repository = new BrowserTournamentRepository(storage, spy);
    // The first read splits the stored list into each tournament's text.
    await repository.list();
    writes = 0;
    // The session's snapshot text: the core's writing of the validated record.
    const renamed = core.validateTournament({
      ...b,
      name: "Renamed",
      updatedAt: "2025-05-02T10:00:00.000Z",
    });
    const text = JSON.stringify(renamed);
    await repository.save(new WrittenTournament(text), b.updatedAt);
    expect(writes).toBe(0);
    expect(storage.getItem(STORAGE_KEY)).toBe(current(renamed, a));
    // Nor is it read back through the core for the list.
    reads = 0;
    expect(await repository.list()).toEqual([renamed, core.validateTournament(a)]);
    expect(reads).toBe(0);
    // A plain copy still goes through the core.
    await repository.save({ ...a, name: "Plain" });
    expect(writes).toBe(1);
    expect(storage.getItem(STORAGE_KEY)).toBe(current({ ...a, name: "Plain" }, renamed));
  });

  it("sees another window's write of a list exactly as long as the one it wrote last", async () => {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a) });
    const repository = new BrowserTournamentRepository(storage, core);
    const ours = { ...a, updatedAt: "2025-05-02T10:00:00.000Z" };
    await repository.save(ours, a.updatedAt);
    const theirs = { ...a, name: "Open z", updatedAt: "2025-05-02T11:00:00.000Z" };
    await new BrowserTournamentRepository(storage, core).save(theirs);
    expect(storage.getItem(STORAGE_KEY)!.length).toBe(current(ours).length);

    const failure = await repository.save(ours, ours.updatedAt).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(StaleRecordError);
    expect((failure as StaleRecordError).stored).toEqual(core.validateTournament(theirs));
    expect(storage.getItem(STORAGE_KEY)).toBe(current(theirs));
  });

  it("still refuses a save based on an older copy when the list was not re-read", async () => {
    const storage = new MemoryStorage({ [STORAGE_KEY]: current(a) });
    const repository = store(storage);
    const newer = { ...a, updatedAt: "2025-05-02T10:00:00.000Z" };
    await repository.save(newer, a.updatedAt);
    const failure = await repository.save(a, a.updatedAt).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(StaleRecordError);
    expect((failure as StaleRecordError).stored).toEqual(core.validateTournament(newer));
    expect(storage.getItem(STORAGE_KEY)).toBe(current(newer));
  });

  it("hears other windows' writes of the list, and the storage cleared, through the page's storage events", () => {
    const page = new EventTarget();
    const repository = new BrowserTournamentRepository(
      new MemoryStorage(),
      core,
      undefined,
      undefined,
      page,
    );
    const heard: (string | null)[] = [];
    const stop = repository.watch(() => heard.push(key));
    let key: string | null = null;
    for (key of [STORAGE_KEY, VERSION_KEY, "other", LEGACY_STORAGE_KEY, null]) {
      page.dispatchEvent(Object.assign(new Event("storage"), { key }));
    }
    expect(heard).toEqual([STORAGE_KEY, LEGACY_STORAGE_KEY, null]);
    stop();
    page.dispatchEvent(Object.assign(new Event("storage"), { key: STORAGE_KEY }));
    expect(heard).toHaveLength(3);
  });
});
