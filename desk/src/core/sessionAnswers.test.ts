// The desk session's answers as they leave the real WebAssembly core: JSON
// text in ASCII alone, each character beyond it a \u escape, that JSON.parse
// reads as the very texts the core holds.
import { readFile } from "node:fs/promises";
import { beforeAll, describe, expect, it } from "vitest";
import createKovarraCore, {
  type KovarraCoreModule,
  type NativeSession,
} from "./generated/kovarra-core.mjs";
import type { StandingsView } from "./views/standings_view";
import type { Tournament } from "./records";

let core: KovarraCoreModule;
beforeAll(async () => {
  const wasmBinary = await readFile(new URL("./generated/kovarra-core.wasm", import.meta.url));
  core = await createKovarraCore({ wasmBinary });
});

// Names with characters of two, three and four UTF-8 bytes, with quotes,
// backslashes and control characters right beside them, and the last
// characters before and after each boundary of the escapes.
const names = [
  "Nguyễn / Dvořák",
  "Łukasz — Zoë",
  '🏓 "Ace" 🏓',
  'é\\"ü\\',
  "Tab\tÉ\u0001ñ\n",
  "\u007f\u0080 \u07ff\u0800",
  "\uffff / \u{10000}\u{10ffff}",
  "Plain ASCII / Team",
];

function event(): Tournament {
  return {
    id: "t",
    name: "Côte — Open 🏓",
    date: "2025-05-03",
    location: "Łódź",
    courtCount: 2,
    createdAt: "2025-05-01T10:00:00.000Z",
    updatedAt: "2025-05-01T10:00:00.000Z",
    divisions: [
      {
        id: "d",
        tournamentId: "t",
        name: "Mixed — 3.5",
        startTime: "2025-05-03T09:00",
        poolCount: 2,
        poolRoundCount: 3,
        warmupMinutes: 2,
        gameMinutes: 13,
        minimumRestMinutes: 15,
        playoffTeamCount: 4,
      },
    ],
    teams: names.map((name, i) => ({ id: `team${i}`, divisionId: "d", name })),
    pools: [],
    poolMemberships: [],
    matches: [],
    playoffMatches: [],
    standingsDraws: {},
  };
}

function run(session: NativeSession, name: string, args: object = {}): string {
  return session.run(name, JSON.stringify(args));
}

describe("session answers", () => {
  it("leave in ASCII and read back as the names the core holds", () => {
    const session = new core.Session();
    try {
      const opened = run(session, "open", { tournament: event() });
      expect(JSON.parse(opened)).toMatchObject({ error: "", changed: true });
      run(session, "navigateTo", { section: "pools" });
      expect(JSON.parse(run(session, "generatePools")).error).toBe("");
      run(session, "navigateTo", { section: "standings" });

      const answer = run(session, "standingsView");
      // Printable ASCII and DEL: control characters are escaped as JSON.stringify escapes them.
      expect(answer).toMatch(/^[\x20-\x7f]*$/);
      const view = (JSON.parse(answer) as { data: StandingsView }).data;
      const shown = view.blocks.flatMap((block) =>
        block.cards.flatMap((card) => card.rows.map((row) => [row.teamId, row.teamName] as const)),
      );
      expect(new Map(shown)).toEqual(new Map(names.map((name, i) => [`team${i}`, name])));

      // A backup file's text crosses inside an answer, escaped with it, and
      // reads back as the canonical text, every character written as itself.
      const backup = JSON.parse(run(session, "backupFile", { now: Date.UTC(2025, 4, 3) })) as {
        data: { text: string };
      };
      for (const name of names)
        expect(backup.data.text).toContain(`"name": ${JSON.stringify(name)}`);

      // The snapshot is the record's own UTF-8 text, decoded as it is.
      const snapshot = session.snapshot();
      expect(snapshot).toContain("Nguyễn / Dvořák");
      const record = JSON.parse(snapshot) as Tournament;
      expect(record.teams.map((team) => team.name)).toEqual(names);
      expect([record.name, record.location, record.divisions[0]?.name]).toEqual([
        "Côte — Open 🏓",
        "Łódź",
        "Mixed — 3.5",
      ]);
    } finally {
      session.delete();
    }
  });
});
