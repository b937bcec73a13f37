// The shapes of the core's "divisions" and "teams" views, as the setup
// screens read them.

/** The settings a division's card shows while it is the current division. */
export interface DivisionSettingsView {
  startTime: string;
  warmupMinutes: number | null;
  gameMinutes: number | null;
  minimumRestMinutes: number | null;
  poolCount: number | null;
  poolCountMax: number;
  poolRoundCount: number | null;
  /** Set when the rounds give teams of one pool unequal numbers of games. */
  poolRoundHint: string;
  playoffTeamCount: number | null;
}

export interface DivisionCardView {
  id: string;
  name: string;
  teamCount: number;
  teamCountText: string;
  current: boolean;
  settings: DivisionSettingsView | null;
}

export interface DivisionsView {
  cards: DivisionCardView[];
}

export interface TeamRowView {
  id: string;
  position: string;
  name: string;
  poolName: string;
  poolVisible: boolean;
  divisionId: string;
  moveLabel: string;
}

export interface TeamGroupView {
  divisionId: string;
  name: string;
  count: string;
  rows: TeamRowView[];
}

export interface DivisionOption {
  value: string;
  label: string;
}

export interface TeamsView {
  allDivisionsMode: boolean;
  /** Which of the screen's bodies to show. */
  panel: "groups" | "noTeams" | "rows" | "emptyDivision" | "noDivision";
  tournamentHasTeams: boolean;
  toolbar: { divisionName: string; importTeams: boolean; poolsButton: boolean } | null;
  groups: TeamGroupView[];
  count: string;
  rows: TeamRowView[];
  moveOptions: DivisionOption[];
}

export interface OverviewFigure {
  label: string;
  value: number;
}

export interface WorkflowStep {
  step: number;
  label: string;
  section: string;
  done: boolean;
  mark: string;
}

export interface OverviewReason {
  scope: string;
  id: string;
  heading: string;
  detail: string;
}

export interface OverviewView {
  name: string;
  location: string;
  date: string;
  figures: OverviewFigure[];
  workflow: WorkflowStep[];
  status: { reasons: OverviewReason[]; empty: string } | null;
}
