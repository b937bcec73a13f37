import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Tournament } from "../core/records";
import { WrittenTournament, entryOf, listText, recordOf, storedTextOf } from "./storedListText";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const record = (extra: Record<string, unknown> = {}): Tournament =>
  ({
    id: "t-1",
    name: "Spring Open",
    date: "2025-05-03",
    location: "Riverside Courts",
    courtCount: 4,
    createdAt: "2025-04-01T12:00:00.000Z",
    updatedAt: "2025-05-01T10:00:00.000Z",
    divisions: [
      {
        id: "d-1",
        tournamentId: "t-1",
        name: "Mixed 3.5",
        startTime: "2025-05-03T09:00",
        poolCount: 2,
        poolRoundCount: 3,
        warmupMinutes: 2,
        gameMinutes: 20,
        minimumRestMinutes: 15,
        playoffTeamCount: 4,
      },
    ],
    teams: [],
    pools: [],
    poolMemberships: [],
    matches: [],
    playoffMatches: [],
    standingsDraws: {},
    ...extra,
  }) as Tournament;

// The core's own text of a record, as a session's snapshot gives it.
function written(tournament: Tournament): string {
  return entryOf(core, tournament).text;
}

describe("a tournament known by the core's text of it", () => {
  it.each([
    ["a plain record", {}],
    ["a name holding the lists' key", { name: 'Open ,"divisions":[] "Final"' }],
    ["names in other scripts", { name: "Été — 大会 🏓", location: "Zürich" }],
    ["a member of its own that nests the lists' key", { notes: { divisions: [1] } }],
  ])("reads its keys from %s without reading the record", (_, extra) => {
    const tournament = record(extra);
    const text = written(tournament);
    const saved = new WrittenTournament(text);
    expect({ id: saved.id, name: saved.name, updatedAt: saved.updatedAt }).toEqual({
      id: tournament.id,
      name: tournament.name,
      updatedAt: tournament.updatedAt,
    });
    expect(storedTextOf(saved)).toBe(text);
    expect(recordOf(saved)).toEqual(JSON.parse(text));
    expect(recordOf(saved)).toBe(saved.record);
  });

  it("stands in the stored list as its text, read back by the core as the same record", () => {
    const tournament = record({ name: 'Été "Open"' });
    const saved = new WrittenTournament(written(tournament));
    const entry = entryOf(core, saved);
    expect(entry).toEqual({ id: "t-1", updatedAt: tournament.updatedAt, text: saved.text });
    expect(core.readStoredTournaments(listText([entry]))).toEqual([saved.record]);
  });

  it("refuses a text that holds no tournament's keys", () => {
    expect(() => new WrittenTournament('{"name":"No id","divisions":[]}')).toThrow(
      "A written tournament has no id, name or updatedAt.",
    );
    expect(() => new WrittenTournament("not a record")).toThrow();
  });
});
