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
  rows: ScheduleRowView[];
  panel: PanelView | null;
}
