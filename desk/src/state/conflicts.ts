// What a window does when another window saved the tournament it has open:
// it opens the newer record in its session and runs its own unsaved changes
// on it again, each from the section and division it was made in, then
// returns to the section and division it shows. When one of them no longer
// applies (it fails, or changes nothing), the newer record stays as it is and
// the operator is told.
import type { Tournament } from "../core/records";
import type { DeskSession, DeskView } from "../core/session";
import type { LoggedChange } from "./changeLog";

/** Opens `stored` in the session where `view` was: same section and division. */
export function openInPlace(session: DeskSession, stored: Tournament, view: Place): DeskView {
  session.run("open", { tournament: stored });
  return goTo(session, view);
}

/** Where a change was made. */
export type Place = Pick<DeskView, "section" | "divisionFilter">;

function goTo(session: DeskSession, place: Place): DeskView {
  session.run("navigateTo", { section: place.section });
  return session.run("selectDivision", { divisionId: place.divisionFilter }).view;
}

/**
 * Runs `changes` again on `stored`; `applied` is true when each one applied.
 * Otherwise the session holds `stored` unchanged.
 */
export function reapplyChanges(
  session: DeskSession,
  stored: Tournament,
  view: Place,
  changes: LoggedChange[],
): { applied: boolean; view: DeskView } {
  session.run("open", { tournament: stored });
  for (const { name, args, place } of changes) {
    goTo(session, place);
    const answer = session.send(name, args);
    if (answer.error || !answer.changed) {
      return { applied: false, view: openInPlace(session, stored, view) };
    }
  }
  return { applied: true, view: goTo(session, view) };
}
