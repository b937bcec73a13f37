// The Court desk's commands through the real WebAssembly core: a morning on
// two courts, the view's shape, the record's live fields and the re-plan's
// question.
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./core";
import type { DeskSession } from "./session";
import type { Tournament } from "./records";
import type {
  CourtCardView,
  CourtCountsView,
  CourtsView,
  FinishView,
  LiveCardView,
  QueueRowView,
} from "./views/courts_view";

let core: Core;
let session: DeskSession;
beforeAll(async () => {
  core = await loadCore();
});
afterEach(() => session?.dispose());

type Keys<T> = Record<keyof T, true>;
const keysOf = <T>(keys: Keys<T>) => Object.keys(keys).sort();
const membersOf = (value: unknown) => Object.keys(value as object).sort();

function oneDivision(): Tournament {
  return core.validateTournament({
    id: "t",
    name: "Spring Open",
    date: "2025-05-03",
    location: "",
    courtCount: 2,
    createdAt: "2025-05-01T10:00:00.000Z",
    updatedAt: "2025-05-01T10:00:00.000Z",
    divisions: [
      {
        id: "open",
        tournamentId: "t",
        name: "Open",
        startTime: "2025-05-03T09:00",
        poolCount: 1,
        poolRoundCount: 3,
        warmupMinutes: 2,
        gameMinutes: 13,
        minimumRestMinutes: 15,
        playoffTeamCount: 2,
      },
    ],
    teams: ["Lee", "Ng", "Ortiz", "Park"].map((name, i) => ({
      id: `a${i}`,
      divisionId: "open",
      name,
    })),
    pools: [],
    poolMemberships: [],
    matches: [],
    playoffMatches: [],
    standingsDraws: {},
  });
}

function scheduledSession(): { firstStart: number } {
  session = core.createSession();
  session.run("open", { tournament: oneDivision() });
  session.run("generatePools");
  session.run("generateSchedule");
  const starts = session.snapshot()!.matches.map((m) => Date.parse(m.scheduledStartTime!));
  return { firstStart: Math.min(...starts) };
}

describe("the Court desk through the WebAssembly core", () => {
  it("sends, starts and enters a result, and the view and record say so", () => {
    const { firstStart: nine } = scheduledSession();
    const minute = 60000;
    expect(session.run("sendNextReady", { now: nine }).notice).toBe("On deck at Court 1.");
    expect(session.run("sendNextReady", { now: nine }).notice).toBe("On deck at Court 2.");
    expect(session.run("startOnCourt", { court: 1, now: nine + minute }).changed).toBe(true);

    const view = session.run("courtsView", { now: nine + 10 * minute }).data as CourtsView;
    expect(membersOf(view)).toEqual(
      keysOf<CourtsView>({
        heading: true,
        counts: true,
        countsText: true,
        courts: true,
        ready: true,
        waiting: true,
        freeCourts: true,
        finish: true,
        now: true,
      }),
    );
    expect(membersOf(view.counts)).toEqual(
      keysOf<CourtCountsView>({ toDo: true, ready: true, onDeck: true, onCourt: true, done: true }),
    );
    expect(membersOf(view.courts[0]!)).toEqual(
      keysOf<CourtCardView>({
        number: true,
        label: true,
        inService: true,
        serviceLabel: true,
        canSend: true,
        onCourt: true,
        onDeck: true,
        previous: true,
      }),
    );
    const card = view.courts[0]!.onCourt!;
    expect(membersOf(card)).toEqual(
      keysOf<LiveCardView>({
        matchId: true,
        code: true,
        playoff: true,
        teamA: true,
        teamB: true,
        teamAParts: true,
        teamBParts: true,
        scoreLabelA: true,
        scoreLabelB: true,
        divisionName: true,
        matchLabel: true,
        calledAt: true,
        onCourtSince: true,
        elapsed: true,
        amberAfterMinutes: true,
        redAfterMinutes: true,
        tone: true,
      }),
    );
    expect(card.elapsed).toBe("9:00");
    expect(card.code).toMatch(/^[2-9A-HJKMNP-Z]{4}$/);
    expect(view.courts[1]!.onDeck).not.toBeNull();
    expect(view.countsText).toBe("4 to do · 0 ready · 1 on deck · 1 on court · 0 done");
    expect(membersOf(view.finish)).toEqual(
      keysOf<FinishView>({ divisions: true, day: true, dayEnd: true }),
    );
    expect(view.finish.day).toMatch(/^Day ends \d{1,2}:\d\d [AP]M$/);

    const found = session.run("findMatchByCode", { code: card.code.toLowerCase() });
    expect(found.data).toEqual({ matchId: card.matchId });
    expect(session.run("findMatchByCode", { code: "0000" }).error).toBe(
      "No match has the code 0000.",
    );

    const result = session.run("enterCourtResult", {
      matchId: card.matchId,
      scoreA: "11",
      scoreB: "4",
      now: nine + 16 * minute,
    });
    expect(result.changed).toBe(true);
    const played = session.snapshot()!.matches.find((m) => m.id === card.matchId)!;
    expect(played).toMatchObject({
      status: "completed",
      scoreA: 11,
      scoreB: 4,
      liveCourtNumber: 1,
      calledAt: new Date(nine).toISOString(),
      onCourtAt: new Date(nine + minute).toISOString(),
      resultAt: new Date(nine + 16 * minute).toISOString(),
    });
    const after = session.run("courtsView", { now: nine + 16 * minute }).data as CourtsView;
    expect(after.courts[0]!.onCourt).toBeNull();
    expect(after.courts[0]!.previous?.score).toBe("11 – 4");
  });

  it("answers bad input with its sentence and changes nothing", () => {
    const { firstStart: nine } = scheduledSession();
    session.run("sendNextReady", { now: nine });
    const before = JSON.stringify(session.snapshot());
    const answers = [
      session.run("sendToCourt", { matchId: "nowhere", court: 7, now: nine }),
      session.run("startOnCourt", { court: 1, startAt: nine - 60000, now: nine }),
      session.run("startOnCourt", { court: 2, now: nine }),
    ];
    expect(answers.map((a) => a.error)).toEqual([
      "There is no court 7: courts are numbered 1 to 2.",
      "A match cannot go on court before it was called there.",
      "Court 2 has no match on deck.",
    ]);
    expect(answers.every((a) => !a.changed)).toBe(true);
    expect(JSON.stringify(session.snapshot())).toBe(before);
  });

  it("keeps check-in and courts out of service in the record, and lists who is awaited", () => {
    const { firstStart: nine } = scheduledSession();
    expect(session.run("checkIn", { teamId: "a0", present: true, now: nine }).notice).toBe(
      "Lee is here.",
    );
    session.run("setCourtInService", { court: 2, inService: false, now: nine });
    const record = session.snapshot()!;
    expect(record.teams[0]!.checkedInAt).toBe(new Date(nine).toISOString());
    expect(record.courtsOutOfService).toEqual([2]);
    const view = session.run("courtsView", { now: nine }).data as CourtsView;
    expect(view.ready).toEqual([]);
    expect(view.waiting.length).toBe(6);
    const row: QueueRowView = view.waiting[0]!;
    expect(view.waiting[0]!.waitingFor).toMatch(/^waiting for: /);
    expect(row.plannedTime).toMatch(/AM$/);
    expect(view.courts[1]!.inService).toBe(false);
    expect(view.freeCourts).toEqual([1]);
  });

  it("asks before re-planning and re-plans only when run", () => {
    const { firstStart: nine } = scheduledSession();
    const late = nine + 50 * 60000;
    expect(session.question("replanFromNow", { now: late })).toMatch(
      /^Re-planning moves 6 matches; Open ends at \d{1,2}:\d\d [AP]M instead of \d{1,2}:\d\d [AP]M\.$/,
    );
    const before = session.snapshot()!.matches.map((m) => m.scheduledStartTime);
    expect(session.snapshot()!.matches.map((m) => m.scheduledStartTime)).toEqual(before);
    expect(session.run("replanFromNow", { now: late }).notice).toBe(
      "Re-planned from now: 6 matches moved.",
    );
    const starts = session.snapshot()!.matches.map((m) => Date.parse(m.scheduledStartTime!));
    expect(Math.min(...starts)).toBe(late);
  });
});
