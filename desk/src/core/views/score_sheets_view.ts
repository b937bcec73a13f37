// The shape of the core's "sheetsView": the header with the round chooser and
// the print button, and one preview card per listed match, or the empty panel.
import type { RoundOption } from "./results_view";
import type { PanelView, ViewButton } from "./view_parts";

export interface SheetCardView {
  id: string;
  court: string;
  time: string;
  teamA: string;
  teamB: string;
  footer: string;
  /** The match code, printed at the right end of the footer line. */
  code: string;
}

export interface SheetsView {
  showHeader: boolean;
  heading: string;
  showActions: boolean;
  round: string;
  rounds: RoundOption[];
  printLabel: string;
  /** The step on to entering results; null when the screen offers none. */
  nextButton: ViewButton | null;
  /** The listed matches' cards; only the first `limit` when the view was asked for a limit. */
  cards: SheetCardView[];
  /** How many matches are listed, also those past the limit. */
  cardCount: number;
  panel: PanelView | null;
}
