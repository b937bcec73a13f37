import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Tournament } from "../core/records";
import {
  DELETE_STATEMENT,
  DesktopTournamentRepository,
  GET_STATEMENT,
  LIST_STATEMENT,
  SAVE_STATEMENT,
} from "./DesktopTournamentRepository";
import { StorageError } from "./TournamentRepository";
import { STORE_CHANGED_EVENT } from "./sqlBridge";
import { WrittenTournament } from "./storedListText";
import { defaultAnswer, TestBridge, type BridgeCall } from "./testBridge";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const SAVED_AT = Date.UTC(2025, 4, 3, 15, 30, 0, 250);

function tournament(id: string, name: string, extra: Partial<Tournament> = {}): Tournament {
  return {
    id,
    name,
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

// A bridge whose select answers the given rows.
function rowsBridge(rows: unknown[]): TestBridge {
  return new TestBridge((call) =>
    call.command === "plugin:sql|select" ? rows : defaultAnswer(call),
  );
}

function payloadOf(record: Tournament): string {
  return core.storedPayload(record, "2025-05-03T15:30:00.250Z");
}

describe("DesktopTournamentRepository", () => {
  it("loads sqlite:meloran.db once, at construction, before any statement", async () => {
    const bridge = new TestBridge();
    const repository = new DesktopTournamentRepository(bridge, core);
    expect(bridge.calls).toEqual([
      { command: "plugin:sql|load", args: { db: "sqlite:meloran.db" } },
    ]);
    await repository.list();
    await repository.delete("x");
    expect(bridge.calls.map((c) => c.command)).toEqual([
      "plugin:sql|load",
      "plugin:sql|select",
      "plugin:sql|execute",
    ]);
  });

  it("runs the exact statements with their values bound as parameters", async () => {
    const bridge = new TestBridge();
    const repository = new DesktopTournamentRepository(bridge, core, () => SAVED_AT);
    const record = tournament("t-1", "Robert'); DROP TABLE tournaments;--");
    await repository.list();
    await repository.get("t-1");
    await repository.save(record);
    await repository.delete("t-1");

    const db = "sqlite:meloran.db";
    expect(bridge.statements).toEqual<BridgeCall[]>([
      { command: "plugin:sql|select", args: { db, query: LIST_STATEMENT, values: [] } },
      { command: "plugin:sql|select", args: { db, query: GET_STATEMENT, values: ["t-1"] } },
      {
        command: "plugin:sql|execute",
        args: {
          db,
          query: SAVE_STATEMENT,
          values: ["t-1", record.name, "2025-05-01T10:00:00.000Z", 1, payloadOf(record)],
        },
      },
      { command: "plugin:sql|execute", args: { db, query: DELETE_STATEMENT, values: ["t-1"] } },
    ]);
    expect(LIST_STATEMENT).toBe(
      "SELECT id, payload FROM tournaments ORDER BY updated_at DESC, id ASC",
    );
    expect(GET_STATEMENT).toBe("SELECT id, payload FROM tournaments WHERE id = ? LIMIT 1");
    expect(DELETE_STATEMENT).toBe("DELETE FROM tournaments WHERE id = ?");
    expect(SAVE_STATEMENT).toBe(
      "INSERT INTO tournaments (id, name, updated_at, schema_version, payload) VALUES (?, ?, ?, ?, ?) " +
        "ON CONFLICT(id) DO UPDATE SET name = excluded.name, updated_at = excluded.updated_at, " +
        "schema_version = excluded.schema_version, payload = excluded.payload",
    );
  });

  it("saves the validated, upgraded record in a compact envelope stamped with the saving moment", async () => {
    const bridge = new TestBridge();
    const repository = new DesktopTournamentRepository(bridge, core, () => SAVED_AT);
    const legacy = tournament("t-2", "Été Open", {
      divisions: [
        { id: "d1", name: "Mixed 3.5", poolCount: 3, playoffQualifiersPerPool: 2 } as never,
      ],
    });
    await repository.save(legacy);
    const payload = bridge.statements[0]?.args.values as unknown[];
    const envelope = JSON.parse(String(payload[4]));
    expect(Object.keys(envelope)).toEqual(["format", "schemaVersion", "exportedAt", "tournament"]);
    expect(envelope).toMatchObject({
      format: "meloran",
      schemaVersion: 1,
      exportedAt: "2025-05-03T15:30:00.250Z",
    });
    expect(envelope.tournament.divisions[0].playoffTeamCount).toBe(6);
    expect(String(payload[4])).not.toContain("\n");
    expect(core.parseTournamentExport(String(payload[4]))).toEqual(core.validateTournament(legacy));
  });

  it("wraps the session's own text of a record once the core's envelope around it was seen to match", async () => {
    const bridge = new TestBridge();
    let built = 0;
    const spy: Core = {
      ...core,
      storedPayload: (record, savedAt) => {
        built += 1;
        return core.storedPayload(record, savedAt);
      },
    };
    const repository = new DesktopTournamentRepository(bridge, spy, () => SAVED_AT);
    const sessionCopy = (name: string): WrittenTournament => {
      const text = JSON.stringify(core.validateTournament(tournament("t-3", name)));
      return new WrittenTournament(text);
    };
    for (const name of ["Spring Open", "Spring Open — day 2", 'Été "Open"']) {
      const record = sessionCopy(name);
      await repository.save(record);
      const values = bridge.statements.at(-1)?.args.values as unknown[];
      expect(values[4]).toBe(payloadOf(record.record));
    }
    expect(built).toBe(1);
    // A plain record is still validated and enveloped by the core.
    await repository.save(tournament("t-4", "Plain"));
    expect(built).toBe(2);
  });

  it("refuses a record that does not validate, with the validation sentence, and writes nothing", async () => {
    const bridge = new TestBridge();
    const repository = new DesktopTournamentRepository(bridge, core);
    const broken = {
      ...tournament("t-3", "Broken"),
      playoffMatches: "none",
    } as unknown as Tournament;
    const failure = await repository.save(broken).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(StorageError);
    expect((failure as Error).message).toMatch(/^Tournament export/);
    expect(bridge.statements).toEqual([]);
  });

  it("reads rows back in their order through the backup reader", async () => {
    const first = tournament("t-b", "Summer Slam", { updatedAt: "2025-06-01T10:00:00.000Z" });
    const second = tournament("t-a", "Spring Fling");
    // A bare, older record in a row still reads, upgraded.
    const bare = JSON.stringify({ ...tournament("t-c", "Old Cup"), playoffMatches: undefined });
    const repository = new DesktopTournamentRepository(
      rowsBridge([
        { id: "t-b", payload: payloadOf(first) },
        { id: "t-a", payload: payloadOf(second) },
        { id: "t-c", payload: bare },
      ]),
      core,
    );
    const listed = await repository.list();
    expect(listed.map((t) => t.id)).toEqual(["t-b", "t-a", "t-c"]);
    expect(listed[0]).toEqual(core.validateTournament(first));
    expect(listed[2]?.playoffMatches).toEqual([]);
    expect(await repository.get("t-b")).toEqual(core.validateTournament(first));
  });

  it("fails the whole list with the sentence of a row it cannot read", async () => {
    const good = tournament("t-a", "Spring Fling");
    const repository = new DesktopTournamentRepository(
      rowsBridge([
        { id: "t-a", payload: payloadOf(good) },
        { id: "t-x", payload: "{not json" },
      ]),
      core,
    );
    await expect(repository.list()).rejects.toThrow(/^That file is not valid JSON\.$/);
  });

  it("gets none when no row has the id", async () => {
    const repository = new DesktopTournamentRepository(rowsBridge([]), core);
    expect(await repository.get("missing")).toBeUndefined();
  });

  it("turns a failure of the bridge into a StorageError, and a failed opening fails every operation", async () => {
    const locked = new DesktopTournamentRepository(
      new TestBridge((call) => {
        if (call.command === "plugin:sql|load") return call.args.db;
        throw new Error("database is locked");
      }),
      core,
    );
    await expect(locked.list()).rejects.toBeInstanceOf(StorageError);
    await expect(locked.delete("x")).rejects.toThrow(
      "plugin:sql|execute failed: database is locked",
    );

    const unopened = new DesktopTournamentRepository(
      new TestBridge(() => {
        throw new Error("cannot open meloran.db");
      }),
      core,
    );
    for (const operation of [
      () => unopened.list(),
      () => unopened.get("x"),
      () => unopened.save(tournament("t", "T")),
      () => unopened.delete("x"),
    ]) {
      await expect(operation()).rejects.toThrow("plugin:sql|load failed: cannot open meloran.db");
    }
  });

  it("refuses answers of the wrong shape as a storage failure", async () => {
    const cases: [command: string, answer: unknown, failing: "list" | "delete"][] = [
      ["plugin:sql|select", { rows: [] }, "list"],
      ["plugin:sql|select", null, "list"],
      ["plugin:sql|execute", [1], "delete"],
      ["plugin:sql|execute", ["1", 0], "delete"],
      ["plugin:sql|execute", null, "delete"],
      ["plugin:sql|load", "sqlite:other.db", "list"],
      ["plugin:sql|load", "sqlite:other.db", "delete"],
    ];
    for (const [command, answer, failing] of cases) {
      const repository = new DesktopTournamentRepository(
        new TestBridge((call) => (call.command === command ? answer : defaultAnswer(call))),
        core,
      );
      const operation = failing === "list" ? repository.list() : repository.delete("x");
      await expect(
        operation,
        `${command} answering ${JSON.stringify(answer)}`,
      ).rejects.toBeInstanceOf(StorageError);
    }
  });

  it("hears the program's notice of another window's write to its database only", () => {
    const page = new EventTarget();
    const repository = new DesktopTournamentRepository(rowsBridge([]), core, Date.now, page);
    let heard = 0;
    const stop = repository.watch(() => heard++);
    const notice = (detail: unknown) =>
      page.dispatchEvent(new CustomEvent(STORE_CHANGED_EVENT, { detail }));
    notice({ db: "sqlite:meloran.db" });
    notice({ db: "sqlite:other.db" });
    notice(null);
    page.dispatchEvent(new Event("storage"));
    expect(heard).toBe(1);
    stop();
    notice({ db: "sqlite:meloran.db" });
    expect(heard).toBe(1);
  });
});
