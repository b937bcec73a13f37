// The team row being dragged, on the teams screen (onto a division's group)
// or the pools screen (onto a pool card): remembered while the drag lasts,
// for drops that carry no text of their own. One drag at a time per window.

export class TeamDrag {
  /** The dragged team's id, or null when no row is being dragged. */
  teamId = $state<string | null>(null);
}

export const teamDrag = new TeamDrag();
