// The desk tests' kit: a desk on the real core with ports of its own (a clock
// that moves a second per reading, a confirmation that answers as told and
// records what it was asked, downloads kept in a list, backups and documents
// read and made on the test's thread), an in-memory store that records every
// save, and tournaments built through the desk's own commands.
import type { Core } from "../core/core";
import type { DownloadFile } from "../core/files";
import type { Match } from "../core/records";
import { readBackupFile } from "../backup/backupReader";
import { deliverPdf } from "../documents/deliverPdf";
import { loadFontPack } from "../documents/fonts";
import type { PlayoffCardView } from "../core/views/playoffs_view";
import { Desk } from "../state/desk.svelte";
import type { DeskPorts } from "../state/ports";
import { MemoryRepository } from "../storage/testRepository";

export interface TestPorts {
  ports: DeskPorts;
  /** Every question the operator was asked, in order. */
  asked: string[];
  /** The answers the operator gives next, in order; then `otherwise`. */
  answers: boolean[];
  /** Every file offered to the operator, in order. */
  downloads: DownloadFile[];
  /** Moves the clock on by `millis` (a live day's minutes passing). */
  advance(millis: number): void;
}

/**
 * Ports for a desk under test. The clock starts at 2025-05-03 14:00 UTC;
 * once `answers` run out every question is answered `otherwise`.
 */
export function testPorts(otherwise = false, answers: boolean[] = []): TestPorts {
  let clock = Date.parse("2025-05-03T14:00:00.000Z");
  const asked: string[] = [];
  const downloads: DownloadFile[] = [];
  const download = (file: DownloadFile) => void downloads.push(file);
  const ports: DeskPorts = {
    confirm: (question) => {
      asked.push(question);
      return answers.shift() ?? otherwise;
    },
    download,
    now: () => (clock += 1000),
    readBackup: readBackupFile,
    makeDocument: null,
    fontPack: loadFontPack,
    deliverPdf: (bytes, fileName) => deliverPdf(download, bytes, fileName),
  };
  const advance = (millis: number) => void (clock += millis);
  return { ports, asked, answers, downloads, advance };
}

export interface TestDesk extends TestPorts {
  desk: Desk;
  store: MemoryRepository;
  /**
   * Waits for the saves queued so far; answers a counter of the saves that
   * reach the store after that.
   */
  savesSince(): Promise<() => Promise<number>>;
}

export interface OpenOptions {
  name?: string;
  location?: string;
  courts?: string;
  /** The answer to every question once `answers` run out. */
  otherwise?: boolean;
  store?: MemoryRepository;
}

/**
 * A desk with a new tournament (2025-05-03) open on its overview: "Spring",
 * four courts, every question answered no unless `answers` say otherwise.
 */
export async function openTestDesk(core: Core, options: OpenOptions = {}): Promise<TestDesk> {
  const store = options.store ?? new MemoryRepository();
  const made = testPorts(options.otherwise ?? false);
  const desk = new Desk(core, store, made.ports);
  await desk.createTournament({
    name: options.name ?? "Spring",
    date: "2025-05-03",
    location: options.location ?? "",
    courts: options.courts ?? "4",
  });
  const savesSince = async () => {
    await desk.idle();
    const before = store.saves.length;
    return async () => {
      await desk.idle();
      return store.saves.length - before;
    };
  };
  return { ...made, desk, store, savesSince };
}

/**
 * An open tournament "Spring Smash" (two courts, every question answered
 * yes) with these divisions of teams, nothing generated yet.
 */
export async function deskWithTeams(
  core: Core,
  divisions: Record<string, string[]>,
  options: OpenOptions = {},
): Promise<TestDesk> {
  const made = await openTestDesk(core, {
    name: "Spring Smash",
    location: "Gym",
    courts: "2",
    otherwise: true,
    ...options,
  });
  for (const [division, teams] of Object.entries(divisions)) {
    made.desk.run("addDivision", { name: division });
    for (const team of teams) made.desk.run("addTeam", { name: team });
  }
  await made.desk.idle();
  return made;
}

/** Pools and a schedule generated for every division. */
export async function scheduledDesk(
  core: Core,
  divisions: Record<string, string[]>,
  options: OpenOptions = {},
): Promise<TestDesk> {
  const made = await deskWithTeams(core, divisions, options);
  made.desk.navigateTo("pools");
  made.desk.selectDivision("all");
  made.desk.command("generatePools");
  made.desk.navigateTo("schedule");
  made.desk.command("generateSchedule");
  await made.desk.idle();
  return made;
}

/**
 * One division "Open" of these teams in a single pool with its schedule, each
 * pool match won 11–5 by the side `winner` names, and `playoffTeamCount` set.
 */
export async function playedPool(
  core: Core,
  teams: string[],
  winner: (a: string, b: string) => string,
  playoffTeamCount = 2,
): Promise<TestDesk> {
  const made = await deskWithTeams(core, { Open: teams });
  const { desk } = made;
  desk.run("changeDivisionSetting", { field: "poolCount", value: 1 });
  desk.run("changeDivisionSetting", { field: "playoffTeamCount", value: playoffTeamCount });
  desk.run("generatePools");
  desk.run("generateSchedule");
  const name = (id: string | null | undefined) =>
    desk.tournament?.teams.find((t) => t.id === id)?.name ?? "";
  for (const match of desk.tournament?.matches ?? []) {
    const a = name(match.teamAId);
    const aWins = winner(a, name(match.teamBId)) === a;
    desk.run("savePoolScore", { matchId: match.id, side: "A", text: aWins ? "11" : "5" });
    desk.run("savePoolScore", { matchId: match.id, side: "B", text: aWins ? "5" : "11" });
  }
  await desk.idle();
  return made;
}

/** Pool play decided by the order of `teams` (earlier beats later), then the bracket built. */
export async function bracketDesk(
  core: Core,
  teams: string[],
  playoffTeamCount: number,
): Promise<TestDesk> {
  const made = await playedPool(
    core,
    teams,
    (a, b) => (teams.indexOf(a) < teams.indexOf(b) ? a : b),
    playoffTeamCount,
  );
  made.desk.navigateTo("playoffs");
  made.desk.selectDivision(made.desk.view.currentDivisionId);
  made.desk.run("generateBrackets");
  await made.desk.idle();
  return made;
}

/** Every card of the playoffs screen, with the title of the column it stands in. */
export function playoffCards(desk: Desk): (PlayoffCardView & { column: string })[] {
  const view = desk.read("playoffsView");
  return view.blocks.flatMap((block) =>
    block.bracket.columns.flatMap((column) =>
      column.cards.map((card) => ({ ...card, column: column.title })),
    ),
  );
}

/** The open tournament's match of that id. */
export function matchOf(desk: Desk, matchId: string): Match | undefined {
  return desk.tournament?.matches.find((m) => m.id === matchId);
}

/** The list's item at that index; fails the test when there is none. */
export function itemAt<T>(list: readonly T[], index: number): T {
  const item = list[index];
  if (item === undefined) throw new Error(`no item ${index} in a list of ${list.length}`);
  return item;
}
