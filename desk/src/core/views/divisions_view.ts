// The shape of the core's "divisions": the division cards, the current
// division's settings, and the texts shown before the first division.
import type { ViewButton } from "./view_parts";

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
