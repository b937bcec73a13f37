// The shape of the core's "scheduleView": the top area (heading, Courts box,
// Display picker, schedule action) and one row per displayed pool match.
import type { ViewButton } from "../state/desk.svelte";
import type { PanelView } from "../shell/ViewPanel.svelte";
import type { RoundOption } from "../results/resultsView";

export interface ScheduleRowView {
  matchId: string;
  time: string;
  /** The date under the time; empty when the time repeats the previous row's. */
  date: string;
  court: string;
  /** The match code. */
  code: string;
  divisionName: string;
  matchLabel: string;
  teams: string;
  status: string;
  completed: boolean;
}

export interface ScheduleView {
  showTop: boolean;
  heading: string;
  showToolbar: boolean;
  courtCount: number;
  showDisplayPicker: boolean;
  display: string;
  action: ViewButton | null;
  /** The Display picker's choices. */
  displayOptions: RoundOption[];
  /** The print button's label; empty when there is no schedule to print. */
  printLabel: string;
  /** The step on to the score sheets; null when the screen offers none. */
  nextButton: ViewButton | null;
  /** The rows listed; only the first `limit` when the view was asked for a limit. */
  rows: ScheduleRowView[];
  /** How many rows are listed, also those past the limit. */
  rowCount: number;
  panel: PanelView | null;
}

/**
 * What "Find a team" says on the schedule: how many of the searched matches
 * are shown, and that played matches are searched too while the display
 * shows only the scheduled ones.
 */
export function findStatus(view: ScheduleView, shown: number): string {
  const counted = `${shown} of ${view.rowCount} shown`;
  return view.display === "all" ? counted : `${counted}, completed matches included`;
}
