// What the core's "playoffsView" says the playoffs screen shows: a header,
// each division's bracket in columns of cards, or the empty-state panel.
import type { PanelView, ViewButton } from "./view_parts";

/** One side of a playoff card. */
export interface PlayoffSideView {
  teamId: string;
  /** A first-round team's seed label ("Pool A #1"), else "". */
  seed: string;
  /** The players one to a line, or the side's placeholder. */
  lines: string[];
  winner: boolean;
  /** What assistive technology calls the score box: "{team name} score". */
  scoreLabel: string;
  /** The score box's text on an editable card. */
  boxText: string;
  /** The stored score on a card that is not editable, or "". */
  score: string;
}

export interface PlayoffCardView {
  matchId: string;
  /** "Bronze" above the third-place match, else "". */
  caption: string;
  stage: string;
  completed: boolean;
  editable: boolean;
  sides: [PlayoffSideView, PlayoffSideView];
  /** "Save result" / "Update result", run with the card's match; or none. */
  action: ViewButton | null;
  note: string;
}

export interface BracketColumnView {
  title: string;
  cards: PlayoffCardView[];
}

export interface BracketView {
  /** "finals" when the bracket is a single round of finals. */
  layout: "finals" | "columns";
  columns: BracketColumnView[];
  /** How many equal columns the bracket is wide. */
  columnCount: number;
}

/** A division's bracket; the heading is empty when one division is shown. */
export interface PlayoffBlockView {
  divisionId: string;
  heading: string;
  bracket: BracketView;
}

export interface PlayoffsView {
  header: {
    shown: boolean;
    /** Shown only in the narrow layout. */
    narrowOnly: boolean;
    heading: string;
    /** Regenerate or export; in the wide layout the context bar holds it. */
    action: ViewButton | null;
  };
  contextBar: { regenerate: ViewButton | null; export: string };
  /** "▤ Print brackets" while a bracket is shown, else "". */
  printLabel: string;
  blocks: PlayoffBlockView[];
  panel: PanelView | null;
}

export type PlayoffSide = "A" | "B";

/** The typed but unsaved playoff scores, by match, as the core keeps them. */
export type PlayoffDrafts = Record<string, { scoreA: string; scoreB: string }>;
