// The shape of the core's "resultsView": the round picker and one result card
// per scheduled pool match of the round.
import type { PanelView, ViewButton, ViewOption } from "./view_parts";

export interface ScoreSideView {
  /** The team's players, joined with " / " on the card. */
  parts: string[];
  /** The accessible name of the score box: "{team} score". */
  label: string;
  /** What the box shows: the draft, else the stored score, else nothing. */
  text: string;
}

export interface ResultCardView {
  matchId: string;
  court: string;
  /** The match code. */
  code: string;
  time: string;
  /** "Sat, May 3" when the cards in view span more than one day, else "". */
  date: string;
  /** The stored result is what the boxes show. */
  completed: boolean;
  /** The boxes show a typed pair that differs from the stored result. */
  unsaved: boolean;
  /** While unsaved: the stored result, and how to bring it back. */
  stored: string;
  teamA: ScoreSideView;
  teamB: ScoreSideView;
  message: string;
  footer: string;
}

/** A round picker's choice: "all" or a round number as text. */
export type RoundOption = ViewOption;

export interface ResultsView {
  showTop: boolean;
  heading: string;
  showRoundPicker: boolean;
  round: string;
  rounds: RoundOption[];
  /** The step on to the standings; null when the screen offers none. */
  nextButton: ViewButton | null;
  /** The round's cards; only the first `limit` when the view was asked for a limit. */
  cards: ResultCardView[];
  /** How many cards the round has, also those past the limit. */
  cardCount: number;
  panel: PanelView | null;
}
