// Records and backups through the real WebAssembly core: the sentences arrive
// as Errors, and the texts the core writes are the ones the browser would.
import { readFileSync } from "node:fs";
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./core";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const fixture = readFileSync(
  new URL("../../../core/model/testdata/unknown_fields.json", import.meta.url),
  "utf8",
);

function valid(): Record<string, unknown> {
  return {
    id: "t1",
    name: "Spring Open",
    date: "2025-05-03",
    location: "",
    courtCount: 4,
    createdAt: "2025-05-03T14:00:00.000Z",
    updatedAt: "2025-05-03T14:00:00.000Z",
    divisions: [],
    teams: [],
    pools: [],
    poolMemberships: [],
    matches: [],
    playoffMatches: [],
    standingsDraws: {},
  };
}

describe("validateTournament", () => {
  it.each([
    ["id", undefined, "Tournament export is missing an id."],
    ["name", "   ", "Tournament export is missing a name."],
    ["date", "", "Tournament export is missing a date."],
    ["location", undefined, "Tournament export has invalid location."],
    ["courtCount", "4", "Tournament export has invalid court count."],
    ["courtCount", 2.5, "Tournament export has invalid court count."],
    ["createdAt", " ", "Tournament export is missing createdAt."],
    ["updatedAt", undefined, "Tournament export is missing updatedAt."],
    ["divisions", {}, "Tournament export has invalid divisions."],
    ["teams", null, "Tournament export has invalid teams."],
    ["pools", undefined, "Tournament export has invalid pools."],
    ["poolMemberships", 1, "Tournament export has invalid pool memberships."],
    ["matches", "[]", "Tournament export has invalid matches."],
    ["playoffMatches", undefined, "Tournament export has invalid playoff matches."],
    ["standingsDraws", [], "Tournament export has invalid standings draws."],
  ])("refuses %s = %j with its sentence", (field, value, sentence) => {
    const record = { ...valid(), [field]: value };
    expect(() => core.validateTournament(record)).toThrowError(new Error(sentence));
  });

  it("refuses a list", () => {
    expect(() => core.validateTournament([])).toThrowError(
      "Tournament export must contain a tournament object.",
    );
  });
});

describe("backup text", () => {
  it("writes the backup file exactly as JSON.stringify would, unknown fields included", () => {
    const tournament = core.parseTournamentExport(fixture);
    const text = core.backupFileText(tournament, "2025-05-03T16:00:00.000Z");
    const expected = JSON.stringify(
      {
        format: "meloran",
        schemaVersion: 1,
        exportedAt: "2025-05-03T16:00:00.000Z",
        tournament: JSON.parse(fixture),
      },
      null,
      2,
    );
    expect(text).toBe(expected);
    expect(core.storedPayload(tournament, "2025-05-03T16:00:00.000Z")).toBe(
      JSON.stringify(JSON.parse(expected)),
    );
  });

  it.each([
    ["", "That file is not valid JSON."],
    ["[1]", "That file is not a valid tournament export."],
    ['{"format":"meloran","schemaVersion":2}', "Unsupported tournament export schema version: 2."],
    ['{"format":"kovarra"}', "Unsupported tournament export schema version: undefined."],
  ])("reading %j fails with its sentence", (text, sentence) => {
    expect(() => core.parseTournamentExport(text)).toThrowError(new Error(sentence));
  });

  it("reads a chosen file's bytes with a byte-order mark", () => {
    const bytes = new TextEncoder().encode("\uFEFF" + fixture);
    expect(core.readBackupBytes(bytes).name).toBe("Été Open ☀");
  });

  it("names files by the ASCII slug", () => {
    expect(core.exportFileName("Été Open 2025")).toBe("t-open-2025.tournament");
    expect(core.exportFileName("?!")).toBe("tournament.tournament");
  });
});

describe("browser store text", () => {
  it("round-trips the current form and refuses a backup tag", () => {
    const tournament = core.validateTournament(valid());
    const stored = core.writeStoredTournaments([tournament]);
    expect(JSON.parse(stored)).toEqual({
      format: "kovarra",
      schemaVersion: 1,
      tournaments: [tournament],
    });
    expect(core.readStoredTournaments(stored)).toEqual([tournament]);
    expect(() =>
      core.readStoredTournaments('{"format":"meloran","schemaVersion":1,"tournaments":[]}'),
    ).toThrowError(
      "Saved tournament data uses an unsupported schema. Export a backup before continuing.",
    );
    expect(() => core.readStoredTournaments("{")).toThrowError(
      "Saved tournament data is not valid JSON. Exported backups are still available.",
    );
  });
});

describe("identifiers and dates", () => {
  it("makes version-4 UUIDs from the platform's random bytes", () => {
    const ids = new Set(Array.from({ length: 50 }, () => core.createIdentifier("team")));
    expect(ids.size).toBe(50);
    for (const id of ids) {
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    }
  });

  it("reads start times as the browser's Date does", () => {
    for (const text of [
      "2025-05-03T09:00",
      "2025-11-02T01:30",
      "2025-05-03",
      "2025-05-03T09:00Z",
      "2025-05-03T09:00:30.250+02:00",
    ]) {
      expect(core.parseStartTime(text)).toBe(new Date(text).getTime());
    }
    expect(core.parseStartTime("  ")).toBeNull();
    expect(core.parseStartTime("noon")).toBeNull();
    expect(core.formatInstant(Date.UTC(2025, 4, 3, 14))).toBe(
      new Date(Date.UTC(2025, 4, 3, 14)).toISOString(),
    );
  });

  it("completes generation baselines once", () => {
    const first = core.ensureGenerationBaselines(core.validateTournament(valid()));
    expect(first.changed).toBe(true);
    expect(first.tournament.generation).toEqual({ pools: {} });
    expect(core.ensureGenerationBaselines(first.tournament).changed).toBe(false);
  });
});
