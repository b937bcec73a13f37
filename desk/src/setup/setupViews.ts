// The shapes of the core's "divisions" and "teams" views, as the setup
// screens read them.
import type { ViewButton } from "../state/desk.svelte";
import type { PanelView } from "../shell/ViewPanel.svelte";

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

/** What a division's settings make, and a warning with a one-action mend when pairings repeat. */
export interface PoolAdviceView {
  /** "These settings make 12 matches: 2 pools of 2 teams, 6 rounds." */
  matches: string;
  /** "In pools of 2 the same teams meet 6 times."; "" when no pairing repeats. */
  warning: string;
  suggestion: { text: string; button: ViewButton } | null;
}

export interface DivisionCardView {
  id: string;
  name: string;
  teamCount: number;
  teamCountText: string;
  current: boolean;
  /** Null when the settings make no matches (fewer than two teams). */
  poolAdvice: PoolAdviceView | null;
  settings: DivisionSettingsView | null;
}

export interface DivisionsView {
  cards: DivisionCardView[];
  /** The step on to the teams. */
  nextButton: ViewButton;
  /** The import action's label. */
  importLabel: string;
  /** The heading of the list of division cards. */
  listHeading: string;
  /** The texts shown before the first division exists; null once one does. */
  firstDivision: { heading: string; hint: string; importText: string } | null;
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
  toolbar: {
    divisionName: string;
    importTeams: boolean;
    /** The step on to the pools; null when the toolbar offers none. */
    nextButton: ViewButton | null;
  } | null;
  /** The empty state's icon, heading and text; its only core button is "Go to divisions". */
  emptyPanel: PanelView | null;
  /** The import action's label, in the toolbar and the empty states. */
  importLabel: string;
  /** The empty division's action that focuses the new team's name. */
  addFirstLabel: string;
  /** In all-divisions mode: adding a team starts by choosing its division. */
  addInAll: { hint: string; chooserLabel: string; button: string } | null;
  /** In all-divisions mode with teams: how a team moves to another division. */
  moveHint: string;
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
