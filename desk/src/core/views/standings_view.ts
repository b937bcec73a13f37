// What the core's "standingsView" says the standings screen shows: a header,
// the ranked table of every pool in scope (grouped by division when all
// divisions are shown), or the empty-state panel.
import type { PanelView, ViewButton } from "./view_parts";

/** One team's line of a pool table; the differential is already written out. */
export interface StandingsRowView {
  rank: number;
  teamId: string;
  teamName: string;
  wins: number;
  losses: number;
  pointsFor: number;
  pointsAgainst: number;
  differential: string;
  /** "positive", "negative" or "neutral": the colour of the differential. */
  tone: "positive" | "negative" | "neutral";
  /** Why a tie-break placed the row (the step and the values it compared); empty when none did. */
  reason: string;
}

export interface StandingsCardView {
  poolId: string;
  caption: string;
  title: string;
  matchesPlayed: string;
  rows: StandingsRowView[];
}

/** A division's cards; the heading is empty when one division is shown. */
export interface StandingsBlockView {
  divisionId: string;
  heading: string;
  cards: StandingsCardView[];
}

export interface StandingsView {
  showHeader: boolean;
  heading: string;
  /** The step on to the playoffs; null when the screen offers none. */
  nextButton: ViewButton | null;
  /** The table's heading row, one text per column. */
  columns: string[];
  /** What the "+/-" column holds, shown beside its heading. */
  differentialNote: string;
  blocks: StandingsBlockView[];
  panel: PanelView | null;
}
