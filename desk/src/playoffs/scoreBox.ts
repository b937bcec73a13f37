// Typing in a playoff score box. The drafts live in the core's session: each
// edit goes there, and the box then holds what the core kept (digits only).
import type { Desk } from "../state/desk.svelte";
import type { PlayoffSide } from "../core/views/playoffs_view";

/** Hands what the box now says to the core; returns the text the box should hold. */
export function typePlayoffScore(
  desk: Desk,
  matchId: string,
  side: PlayoffSide,
  text: string,
): string {
  const drafts = desk.run("playoffScoreInput", { matchId, side, text }).data;
  const draft = drafts?.[matchId];
  return (side === "A" ? draft?.scoreA : draft?.scoreB) ?? "";
}
