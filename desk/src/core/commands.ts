// The names of the desk session's commands: the core's command tables hold
// exactly these (core/operations/command_contract_test.cc checks that both
// lists agree). A name outside this list is a programming error, never
// something to tell the operator.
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
  "drafts",
  "clearDrafts",
  "standings",
  "reviewPools",
  "reviewSchedule",
  "createTournament",
  "openCreated",
  "restoreBackup",
  "openRestored",
  "backupFile",
  "setupSentences",
  "addDivision",
  "renameDivision",
  "changeDivisionSetting",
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
  "formatTournamentDate",
  "formatClockTime",
  "teamName",
  "teamNameParts",
  "divisionName",
  "matchLabel",
  "moveTeamToPool",
  "savePoolScore",
  "setCourtCount",
  "setScheduleDisplay",
  "poolsView",
  "scheduleView",
  "resultsView",
  "standingsView",
  "playoffsView",
  "poolDrafts",
  "dropPoolDraft",
  "sheetsView",
  "commitImportReview",
  "openNextPrerequisite",
] as const;

export type CommandName = (typeof COMMAND_NAMES)[number];

const known = new Set<string>(COMMAND_NAMES);

export function isCommandName(name: string): name is CommandName {
  return known.has(name);
}
