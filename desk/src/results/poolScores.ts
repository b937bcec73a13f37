// Pool score entry: every edit of a result card's score box goes to the core
// with the match's draft, and the draft the core answers replaces it. The core
// saves a valid pair the moment it is typed and, when it does, rebuilds the
// division's bracket if no playoff score exists yet; the desk then saves the
// record because the answer says it changed.
import type { Desk, PoolDraft } from "../state/desk.svelte";

export type ScoreSide = "a" | "b";

/** What savePoolScore answers. */
interface SavedScore {
  matchId: string;
  draft: PoolDraft;
}

/** Sends one edit of a pool match's score box and keeps the draft it answers. */
export function enterPoolScore(desk: Desk, matchId: string, side: ScoreSide, text: string): void {
  const answer = desk.run<SavedScore>("savePoolScore", {
    matchId,
    side,
    text,
    draft: desk.poolDrafts[matchId],
  });
  const saved = answer.data;
  if (saved) desk.poolDrafts = { ...desk.poolDrafts, [saved.matchId]: saved.draft };
}

/** Drops the match's typed pair, so its boxes show the stored result again. */
export function restorePoolScore(desk: Desk, matchId: string): void {
  const drafts = { ...desk.poolDrafts };
  delete drafts[matchId];
  desk.poolDrafts = drafts;
}
