// The desk session through the real WebAssembly core: the operations a
// director runs on a small event, their questions, notices and errors.
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./core";
import type { CommandName } from "./commands";
import type { DeskSession } from "./session";
import type { Tournament } from "./records";

let core: Core;
let session: DeskSession;
beforeAll(async () => {
  core = await loadCore();
});
afterEach(() => session?.dispose());

function smallEvent(): Tournament {
  const division = (id: string, name: string) => ({
    id,
    tournamentId: "t",
    name,
    startTime: "2025-05-03T09:00",
    poolCount: 2,
    poolRoundCount: 3,
    warmupMinutes: 2,
    gameMinutes: 13,
    minimumRestMinutes: 15,
    playoffTeamCount: 4,
  });
  const teams = ["Aces", "Birdies", "Cobras", "Dinks", "Eagles", "Falcons", "Gulls", "Hawks"].map(
    (name, i) => ({ id: `t${i}`, divisionId: i < 4 ? "open" : "mixed", name }),
  );
  return core.validateTournament({
    id: "t",
    name: "Spring Open",
    date: "2025-05-03",
    location: "",
    courtCount: 2,
    createdAt: "2025-05-01T10:00:00.000Z",
    updatedAt: "2025-05-01T10:00:00.000Z",
    divisions: [division("open", "Open"), division("mixed", "Mixed")],
    teams,
    pools: [],
    poolMemberships: [],
    matches: [],
    playoffMatches: [],
    standingsDraws: {},
  });
}

describe("desk session", () => {
  it("runs pools, schedule, standings and brackets with their notices", () => {
    session = core.createSession();
    expect(session.run("open", { tournament: smallEvent() }).changed).toBe(true);
    session.run("navigateTo", { section: "pools" });

    expect(session.run("generatePools").notice).toBe("Pools generated. (2 divisions.)");
    expect(session.snapshot()?.pools.map((p) => p.name)).toEqual([
      "Pool A",
      "Pool B",
      "Pool A",
      "Pool B",
    ]);

    const scheduled = session.run("generateSchedule");
    expect(scheduled.error).toBe("");
    expect(scheduled.notice).toBe("Pool schedule generated.");
    expect(scheduled.view.section).toBe("schedule");
    const matches = session.snapshot()?.matches ?? [];
    expect(matches).toHaveLength(12); // four pools of two, three rounds each
    expect(matches.every((m) => m.courtNumber === 1 || m.courtNumber === 2)).toBe(true);

    // Regenerating pools now would discard the matches: the core asks first.
    session.run("navigateTo", { section: "pools" });
    expect(session.question("generatePools")).toBe(
      "Regenerate pools and discard all divisions’ pool schedules and results?",
    );

    // Arriving on the standings records the first draw of each pool.
    expect(session.run("navigateTo", { section: "standings" }).changed).toBe(true);
    const standings = session.run("standingsView");
    expect(standings.changed).toBe(false);
    expect(
      standings.data?.blocks.flatMap((b) => b.cards.flatMap((c) => c.rows.map((r) => r.rank))),
    ).toEqual([1, 2, 1, 2, 1, 2, 1, 2]);
    expect(session.run("standingsView").changed).toBe(false);

    session.run("navigateTo", { section: "playoffs" });
    expect(session.run("generateBrackets").notice).toBe("Playoff brackets created (2 divisions).");
  });

  it("sets a tournament up from nothing: create, divisions, teams, backup", () => {
    session = core.createSession();
    const created = session.run("createTournament", {
      name: "  Club Night  ",
      date: "2025-05-03",
      location: "",
      courts: 4,
    });
    expect(created.error).toBe("");
    const record = created.data?.tournament;
    expect(record?.name).toBe("Club Night");
    if (!record) throw new Error("no tournament created");
    expect(session.run("openCreated", { tournament: record }).notice).toBe("Tournament created.");

    expect(session.run("addDivision", { name: "Mixed 3.5" }).notice).toBe("Division added.");
    const division = session.snapshot()?.divisions[0];
    expect(division?.startTime).toBe("2025-05-03T09:00");
    if (!division) throw new Error("no division added");
    session.run("navigateTo", { section: "teams" });
    expect(session.run("addTeam", { name: "Aces" }).error).toBe(
      "Select a division before adding a team.",
    );
    session.run("selectDivision", { divisionId: division.id });
    expect(session.run("addTeam", { name: "Aces" }).changed).toBe(true);

    const backup = session.run("backupFile");
    expect(backup.data?.fileName).toBe("club-night.tournament");
    expect(core.parseTournamentExport(backup.data?.text ?? "").teams[0]?.name).toBe("Aces");

    expect(
      session.run("createTournament", { name: "X", date: "2025-05-03", courts: 2.5 }).error,
    ).toBe("Tournament export has invalid court count.");
  });

  it("saves typed pool scores and shows the standings with their formats", () => {
    session = core.createSession();
    session.run("open", { tournament: smallEvent() });
    session.run("navigateTo", { section: "pools" });
    session.run("generatePools");
    session.run("navigateTo", { section: "schedule" });
    session.run("generateSchedule");
    const match = session.snapshot()?.matches[0];
    expect(match).toBeDefined();
    if (!match) return;

    // The typed side is kept in the session between the two boxes.
    let saved = session.run("savePoolScore", { matchId: match.id, side: "a", text: "11" });
    saved = session.run("savePoolScore", { matchId: match.id, side: "b", text: "11" });
    expect(saved.changed).toBe(false); // equal scores are never saved
    expect(saved.data?.draft.message).not.toBe("");
    saved = session.run("savePoolScore", { matchId: match.id, side: "b", text: "4" });
    expect(saved.changed).toBe(true);
    const stored = session.snapshot()?.matches.find((m) => m.id === match.id);
    expect([stored?.status, stored?.scoreA, stored?.scoreB]).toEqual(["completed", 11, 4]);

    session.run("navigateTo", { section: "standings" });
    const view = JSON.stringify(session.run("standingsView").data);
    expect(view).toContain('"+7.0"');
    expect(view).toContain('"-7.0"');
  });

  it("answers failures with the operator's sentence", () => {
    session = core.createSession();
    session.run("open", { tournament: smallEvent() });
    session.run("navigateTo", { section: "schedule" });
    expect(session.run("generateSchedule").error).toBe("Generate pools for all divisions first.");
    // An unknown name is a programming error, not a sentence for the operator.
    expect(() => session.send("no-such-command")).toThrow("Unknown desk command: no-such-command");
    // The core refuses it too, as a thrown Error, and the session still works.
    expect(() => session.question("no-such-command" as CommandName)).toThrow(
      "Unknown desk command: no-such-command",
    );
    expect(session.run("generateSchedule").error).toBe("Generate pools for all divisions first.");
  });

  it("gives after every change the same text a first snapshot of the same record gives", () => {
    // Names in several scripts, emoji beyond U+FFFF and escapes, changed at
    // the start, the middle and the end of the record and back again.
    const renames: [string, string, string][] = [
      ["renameDivision", "open", "Été 3.5 — Öffen"],
      ["renameTeam", "t7", 'Hawks 🦅 & "Owls"'],
      ["renameTeam", "t0", "Ace\u0301s 大会"],
      ["renameDivision", "mixed", "Mixed 🏓🏓"],
      ["renameTeam", "t7", "Hawks"],
      ["renameTeam", "t3", "Dinks\n/ Drops"],
      ["renameDivision", "open", "Open"],
    ];
    session = core.createSession();
    session.run("open", { tournament: smallEvent() });
    const expected = JSON.parse(session.snapshotText()) as Tournament;
    for (const [name, id, newName] of renames) {
      const answer =
        name === "renameDivision"
          ? session.run(name, { divisionId: id, name: newName })
          : session.run("renameTeam", { teamId: id, name: newName });
      expect(answer.error).toBe("");
      const text = session.snapshotText();
      expect(session.snapshotText()).toBe(text);
      const renamed =
        name === "renameDivision"
          ? expected.divisions.find((d) => d.id === id)
          : expected.teams.find((t) => t.id === id);
      if (renamed) renamed.name = newName;
      expect(JSON.parse(text)).toEqual(expected);
      const fresh = core.createSession();
      try {
        fresh.run("open", { tournament: JSON.parse(text) as Tournament });
        expect(text).toBe(fresh.snapshotText());
      } finally {
        fresh.dispose();
      }
    }
  });

  it("gives a snapshot's id, name and updatedAt as its text holds them, and none when closed", () => {
    session = core.createSession();
    expect(session.snapshotWritten()).toBeNull();
    session.run("open", { tournament: { ...smallEvent(), name: 'Nguyễn "Cup" — 🏓' } });
    const keysOf = (text: string) => {
      const { id, name, updatedAt } = JSON.parse(text) as Tournament;
      return { id, name, updatedAt };
    };
    const first = session.snapshotWritten()!;
    expect(first).toEqual({ ...keysOf(first.text), text: first.text });
    expect(first.name).toBe('Nguyễn "Cup" — 🏓');
    session.run("stamp", { now: Date.parse("2031-02-03T04:05:06.789Z") });
    const stamped = session.snapshotWritten()!;
    expect(stamped.updatedAt).toBe("2031-02-03T04:05:06.789Z");
    expect(stamped).toEqual({ ...keysOf(stamped.text), text: stamped.text });
    session.run("close");
    expect(session.snapshotWritten()).toBeNull();
  });

  // The snapshot crosses in parts, most of them kept from the snapshot
  // before: after every change its text is the whole canonical text, the
  // same as a fresh session writes of the same record.
  it("snapshots the whole canonical text after every change", () => {
    const names = ["Zoë / Łukasz", 'Quote " and \\ slash', "Nguyễn — 𝄞", "Plain"];
    const event = smallEvent();
    const many = Array.from({ length: 400 }, (_, i) => ({
      id: `m${i}`,
      divisionId: "mixed",
      name: `${names[i % names.length]} ${i}`,
    }));
    session = core.createSession();
    session.run("open", { tournament: { ...event, teams: [...event.teams, ...many] } });
    const canonical = () => {
      const text = session.snapshotText();
      expect(text).toBe(JSON.stringify(JSON.parse(text)));
      const fresh = core.createSession();
      fresh.run("open", { tournament: JSON.parse(text) as Tournament });
      expect(fresh.snapshotText()).toBe(text);
      fresh.dispose();
      return JSON.parse(text) as Tournament;
    };
    canonical();
    session.run("renameTeam", { teamId: "m200", name: "Ångström\ttab 🏓" });
    expect(canonical().teams.find((t) => t.id === "m200")?.name).toBe("Ångström\ttab 🏓");
    session.run("changeDivisionSetting", { field: "gameMinutes", value: 11 });
    expect(canonical().divisions[0]?.gameMinutes).toBe(11);
    session.run("removeTeam", { teamId: "m17" });
    expect(canonical().teams.some((t) => t.id === "m17")).toBe(false);
    session.run("addTeam", { name: "Newcomers" });
    expect(canonical().teams.some((t) => t.name === "Newcomers")).toBe(true);
    session.run("open", { tournament: smallEvent() });
    expect(canonical().teams).toHaveLength(8);
  });
});
