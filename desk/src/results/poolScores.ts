// Pool score entry: every edit of a result card's score box goes to the core,
// which keeps the match's draft. The core
// saves a valid pair the moment it is typed and, when it does, rebuilds the
// division's bracket if no playoff score exists yet; the desk then saves the
// record because the answer says it changed.
import type { Desk } from "../state/desk.svelte";

export type ScoreSide = "A" | "B";

/** Sends one edit of a pool match's score box; the core keeps the draft. */
export function enterPoolScore(desk: Desk, matchId: string, side: ScoreSide, text: string): void {
  desk.run("savePoolScore", { matchId, side, text });
}

/** Drops the match's typed pair, so its boxes show the stored result again. */
export function restorePoolScore(desk: Desk, matchId: string): void {
  desk.run("dropPoolDraft", { matchId });
}
