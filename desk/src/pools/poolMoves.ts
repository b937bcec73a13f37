// Moving a team to another pool by hand, from a row's pool picker or by
// dragging its row onto a pool card. The core refuses a pool of another
// division with its sentence and ignores a move into the team's own pool.
import type { Desk } from "../state/desk.svelte";
import { teamDrag } from "../setup/teamDrag.svelte";

/** Moves the team into the pool and forgets the dragged team. */
export function moveTeam(desk: Desk, teamId: string, poolId: string): void {
  desk.run("moveTeamToPool", { teamId, poolId });
  teamDrag.teamId = null;
}

/** A drop on a pool card: moves the dragged team there, when there is one. */
export function dropDraggedTeam(desk: Desk, poolId: string): void {
  const teamId = teamDrag.teamId;
  if (teamId !== null) moveTeam(desk, teamId, poolId);
}
