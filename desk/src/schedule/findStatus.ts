// What "Find a team" says on the schedule while it searches.
import type { ScheduleView } from "../core/views/schedule_view";

/**
 * What "Find a team" says on the schedule: how many of the searched matches
 * are shown, and that played matches are searched too while the display
 * shows only the scheduled ones.
 */
export function findStatus(view: ScheduleView, shown: number): string {
  const counted = `${shown} of ${view.rowCount} shown`;
  return view.display === "all" ? counted : `${counted}, completed matches included`;
}
