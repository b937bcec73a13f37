// The desk session's command contract: every command's name, the arguments
// it takes and the data its answer carries. The core's command tables hold
// exactly these names (core/operations/command_contract_test.cc checks that
// both lists agree). A name outside this list is a programming error, never
// something to tell the operator.
import type { Tournament } from "./records";
import type { DownloadFile } from "./files";
import type { HomeCard } from "./views/home_cards_view";
import type { ImportDialogView, ImportDialogViewArgs, ImportReview } from "./views/import_review";
import type { PlayoffDrafts, PlayoffSide, PlayoffsView } from "./views/playoffs_view";
import type { PoolsView } from "./views/pools_view";
import type { ResultsView } from "./views/results_view";
import type { ScheduleView } from "./views/schedule_view";
import type { DivisionsView } from "./views/divisions_view";
import type { OverviewView } from "./views/overview_view";
import type { TeamsView } from "./views/teams_view";
import type { SheetsView } from "./views/score_sheets_view";
import type { ContextBarView } from "./views/context_bar_view";
import type { Heading } from "./views/heading_view";
import type { StandingsView } from "./views/standings_view";
import type { CourtsView } from "./views/courts_view";
import type { PodiumsView } from "./views/podiums_view";
import type { BoardView } from "./views/board_view";

/** Arguments as they cross to the core: a JSON object. */
export type DeskArgs = Record<string, unknown>;

/** A typed but unsaved pool score and its card message. */
export interface PoolDraft {
  scoreA: string;
  scoreB: string;
  message: string;
}

/** A score box's side; the core also takes the lower-case letter. */
export type SideName = PlayoffSide | Lowercase<PlayoffSide>;

/** A reason a generation would change or discard earlier work. */
export interface ChangeReason {
  id: string;
  title: string;
  detail: string;
}

/**
 * The operator's sentences for failures outside any command (the store, the
 * documents, a backup file being read) and for another window's change of
 * the open tournament.
 */
export interface SetupSentences {
  listFailed: string;
  saveFailed: string;
  createFailed: string;
  openFailed: string;
  deleteFailed: string;
  sheetsFailed: string;
  scheduleFailed: string;
  resultsFailed: string;
  bracketsFailed: string;
  /** The documents' fonts could not be read. */
  fontFailed: string;
  /** A backup file larger than the desktop store takes. */
  backupTooLarge: string;
  /** A backup file larger than a browser's storage could ever hold. */
  backupTooLargeForBrowser: string;
  /** Reading a backup file ran past its time limit. */
  backupTooSlow: string;
  /** Both windows' changes were kept. */
  bothKept: string;
  /** This window's change no longer applied; the other window's version is kept. */
  otherKept: string;
  /** The open tournament was reloaded in its newest version. */
  newestShown: string;
}

/** Any command may carry the instant it runs at, in milliseconds. */
type Timed = { now?: number };

/** No arguments but the instant. */
type None = Timed;

/** A command that takes `Args` and answers `Data` (undefined: no data). */
interface Command<Args, Data = undefined> {
  args: Args;
  data: Data;
}

/**
 * Every command of the desk session. Views the desk reads while no
 * tournament is open answer no data: their data types say so where a
 * screen can be on show then.
 */
export interface Commands {
  open: Command<{ tournament: Tournament }>;
  close: Command<None>;
  navigateTo: Command<{ section: string }>;
  selectDivision: Command<{ divisionId: string }>;
  /** Stamps the open tournament; `hold` keeps the copy before the stamp. */
  stamp: Command<{ hold?: boolean }>;
  generatePools: Command<None>;
  generateSchedule: Command<None>;
  generateBrackets: Command<None>;
  refreshBracketAfterPoolResult: Command<{ divisionId: string }>;
  playoffScoreInput: Command<{ matchId: string; side: SideName; text: string }, PlayoffDrafts>;
  editPlayoff: Command<{ matchId: string }, PlayoffDrafts>;
  savePlayoff: Command<{ matchId: string }, PlayoffDrafts>;
  clearDrafts: Command<None>;
  reviewPools: Command<None, { action: string; reasons: ChangeReason[] }>;
  reviewSchedule: Command<
    None,
    { action: string; reasons: ChangeReason[]; rebuildPoolMatches: boolean }
  >;
  /** The courts as typed (text) or as a number; the core judges both. */
  createTournament: Command<
    { name: string; date: string; location?: string; courts: string | number },
    { tournament: Tournament }
  >;
  /** What keeps the create form from making a tournament, said next to that field; null when none. */
  createFormProblem: Command<
    { name: string; courts: string | number },
    { field: "name" | "courts"; message: string } | null
  >;
  openCreated: Command<{ tournament: Tournament }>;
  restoreBackup: Command<{ text: string }, { tournament: Tournament }>;
  openRestored: Command<{ tournament: Tournament }>;
  backupFile: Command<None, Extract<DownloadFile, { text: string }>>;
  setupSentences: Command<None, SetupSentences>;
  /**
   * What "Find a team" says: `shown` of `total` items; `schedule` when the
   * list is the schedule's, whose search also reaches played matches.
   */
  findStatus: Command<{ shown: number; total: number; schedule?: boolean }, { sentence: string }>;
  addDivision: Command<{ name: string }>;
  renameDivision: Command<{ divisionId: string; name: string }>;
  /** The value as typed (text) or as a number. */
  changeDivisionSetting: Command<{ field: string; value: string | number }>;
  /** The division's pools and rounds become its pool advice's suggestion. */
  applyPoolAdvice: Command<{ divisionId: string }>;
  deleteDivision: Command<{ divisionId: string }>;
  addTeam: Command<{ name: string }>;
  renameTeam: Command<{ teamId: string; name: string }>;
  removeTeam: Command<{ teamId: string }>;
  changeTeamDivision: Command<{ teamId: string; divisionId: string }>;
  homeCards: Command<{ tournaments: Tournament[] }, HomeCard[]>;
  heading: Command<None, Heading | undefined>;
  overview: Command<None, OverviewView | undefined>;
  contextBar: Command<None, ContextBarView | undefined>;
  divisions: Command<None, DivisionsView | undefined>;
  teams: Command<None, TeamsView | undefined>;
  moveTeamToPool: Command<{ teamId: string; poolId: string }>;
  /** One keystroke in a pool score box: the draft changes, nothing is saved. */
  typePoolScore: Command<
    { matchId: string; side: SideName; text: string },
    { matchId: string; draft: PoolDraft }
  >;
  /** Saves the match's draft when it is a whole, valid pair; `side`/`text` edit it first. */
  savePoolScore: Command<
    { matchId: string; side?: SideName; text?: string },
    { matchId: string; draft: PoolDraft }
  >;
  /** `completed`: the operator left the box or pressed Enter; the change saves. */
  setCourtCount: Command<
    { text: string; completed: boolean },
    { courtCount: number; boxText: string }
  >;
  setScheduleDisplay: Command<{ display: "scheduled" | "all" }>;
  poolsView: Command<None, PoolsView>;
  scheduleView: Command<{ rows?: "all"; limit?: number }, ScheduleView>;
  /** `round`: "all" or a round number as text. */
  resultsView: Command<{ round: string; limit?: number }, ResultsView>;
  standingsView: Command<None, StandingsView>;
  playoffsView: Command<None, PlayoffsView>;
  podiumsView: Command<None, PodiumsView>;
  poolDrafts: Command<None, Record<string, PoolDraft>>;
  dropPoolDraft: Command<{ matchId: string }>;
  sheetsView: Command<{ round: string; limit?: number }, SheetsView>;
  commitImportReview: Command<{ review: ImportReview }>;
  importDialogView: Command<ImportDialogViewArgs, ImportDialogView>;
  openNextPrerequisite: Command<None>;
  /** The Court desk at the instant passed as `now`. */
  courtsView: Command<None, CourtsView>;
  /** The first ready match to the first free court (it goes on deck). */
  sendNextReady: Command<None>;
  sendToCourt: Command<{ matchId: string; court: number }>;
  /** On deck → on court; `startAt` (milliseconds) defaults to `now`. */
  startOnCourt: Command<{ court: number; startAt?: number }>;
  /** An on-deck or on-court match back to the queue. */
  takeBack: Command<{ matchId: string }>;
  setCourtInService: Command<{ court: number; inService: boolean }>;
  checkIn: Command<{ teamId: string; present: boolean }>;
  /** The two score boxes of a court card, as typed. */
  enterCourtResult: Command<{ matchId: string; scoreA: string; scoreB: string }>;
  /** The match a typed code names; the answer's error says when none does. */
  findMatchByCode: Command<{ code: string }, { matchId: string }>;
  /** Asks first (its question previews what moves); declining changes nothing. */
  replanFromNow: Command<None>;
  /** The court board at the instant passed as `now`; also with no tournament open. */
  boardView: Command<None, BoardView>;
}

export const COMMAND_NAMES = [
  "open",
  "close",
  "navigateTo",
  "selectDivision",
  "stamp",
  "generatePools",
  "generateSchedule",
  "generateBrackets",
  "refreshBracketAfterPoolResult",
  "playoffScoreInput",
  "editPlayoff",
  "savePlayoff",
  "clearDrafts",
  "reviewPools",
  "reviewSchedule",
  "createTournament",
  "createFormProblem",
  "openCreated",
  "restoreBackup",
  "openRestored",
  "backupFile",
  "setupSentences",
  "findStatus",
  "addDivision",
  "renameDivision",
  "changeDivisionSetting",
  "applyPoolAdvice",
  "deleteDivision",
  "addTeam",
  "renameTeam",
  "removeTeam",
  "changeTeamDivision",
  "homeCards",
  "heading",
  "overview",
  "contextBar",
  "divisions",
  "teams",
  "moveTeamToPool",
  "typePoolScore",
  "savePoolScore",
  "setCourtCount",
  "setScheduleDisplay",
  "poolsView",
  "scheduleView",
  "resultsView",
  "standingsView",
  "playoffsView",
  "podiumsView",
  "poolDrafts",
  "dropPoolDraft",
  "sheetsView",
  "commitImportReview",
  "importDialogView",
  "openNextPrerequisite",
  "courtsView",
  "sendNextReady",
  "sendToCourt",
  "startOnCourt",
  "takeBack",
  "setCourtInService",
  "checkIn",
  "enterCourtResult",
  "findMatchByCode",
  "replanFromNow",
  "boardView",
] as const;

export type CommandName = (typeof COMMAND_NAMES)[number];

/** The arguments command `N` takes. */
export type CommandArgs<N extends CommandName> = Commands[N]["args"];

/** The data command `N` answers. */
export type CommandData<N extends CommandName> = Commands[N]["data"];

/**
 * The arguments after a command's name: optional when the command takes
 * none, or none it cannot do without.
 */
export type ArgsFor<N extends CommandName> =
  Partial<CommandArgs<N>> extends CommandArgs<N>
    ? [args?: CommandArgs<N> & Timed]
    : [args: CommandArgs<N> & Timed];

// The list and the map name the same commands: a name in one but not the
// other fails the type check here.
type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;
export const LIST_AND_MAP_AGREE: Same<CommandName, keyof Commands> = true;

const known = new Set<string>(COMMAND_NAMES);

export function isCommandName(name: string): name is CommandName {
  return known.has(name);
}
