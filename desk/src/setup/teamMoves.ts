// Moving a team to another division on the teams screen, by dragging its row
// onto a division's group or through the row's division chooser. Rows can be
// dragged only while all divisions are shown; the core asks its question and
// decides whether the move happens.
import type { Desk } from "../state/desk.svelte";
import { teamDrag } from "./teamDrag.svelte";

/** Where a dragged row's drag image is held, from the row's top left corner. */
export const DRAG_IMAGE_OFFSET = { x: 18, y: 20 } as const;

/** The parts of a drag event the team moves use. */
export interface TeamDragEvent {
  dataTransfer: Pick<DataTransfer, "setData" | "setDragImage"> | null;
  preventDefault(): void;
}

/**
 * Starts dragging a team row: the team id is remembered and handed over as
 * plain text, and the row is the drag image. Outside the all-divisions view
 * the drag does not start.
 */
export function startTeamDrag(desk: Desk, event: TeamDragEvent, teamId: string, row: Element) {
  if (!desk.view.allDivisionsMode) {
    event.preventDefault();
    return;
  }
  teamDrag.teamId = teamId;
  event.dataTransfer?.setData("text/plain", teamId);
  event.dataTransfer?.setDragImage(row, DRAG_IMAGE_OFFSET.x, DRAG_IMAGE_OFFSET.y);
}

/** Ending a drag, dropped or not, forgets the dragged team. */
export function endTeamDrag(): void {
  teamDrag.teamId = null;
}

/**
 * Moves a team to a division; true when it moved. Asks the core's question
 * first; once moved, the dragged team is forgotten.
 */
export function moveTeam(desk: Desk, teamId: string, divisionId: string): boolean {
  const answer = desk.command("changeTeamDivision", { teamId, divisionId });
  if (!answer?.changed) return false;
  teamDrag.teamId = null;
  return true;
}

/**
 * A row dropped on a division's group: the team is the one named by the
 * dropped text, or the remembered dragged team when the text is empty.
 */
export function dropTeam(desk: Desk, divisionId: string, droppedText: string): boolean {
  const teamId = droppedText || teamDrag.teamId;
  if (!teamId) return false;
  return moveTeam(desk, teamId, divisionId);
}
