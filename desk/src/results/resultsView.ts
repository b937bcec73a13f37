// The shape of the core's "resultsView": the round picker and one result card
// per scheduled pool match of the round.
import type { PanelView } from "../shell/ViewPanel.svelte";

export interface ScoreSideView {
  /** The team's name in lines, one per player. */
  parts: string[];
  /** The accessible name of the score box: "{team} score". */
  label: string;
  /** What the box shows: the draft, else the stored score, else nothing. */
  text: string;
}

export interface ResultCardView {
  matchId: string;
  court: string;
  time: string;
  completed: boolean;
  teamA: ScoreSideView;
  teamB: ScoreSideView;
  message: string;
  footer: string;
}

export interface RoundOption {
  value: string;
  label: string;
}

export interface ResultsView {
  showTop: boolean;
  heading: string;
  showRoundPicker: boolean;
  round: string;
  rounds: RoundOption[];
  showStandingsButton: boolean;
  cards: ResultCardView[];
  panel: PanelView | null;
}
