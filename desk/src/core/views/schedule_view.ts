// The shape of the core's "scheduleView": the top area (heading, Courts box,
// Display picker, schedule action) and one row per displayed pool match.
import type { PanelView, ViewButton, ViewOption } from "./view_parts";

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
  displayOptions: ViewOption[];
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
