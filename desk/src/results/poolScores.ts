// Pool score entry: every keystroke in a result card's score box goes to the
// core, which keeps the match's draft; the card saves the draft once the pair
// is typed whole (./pendingScore.svelte.ts). The core saves a whole, valid
// pair and, when it does, rebuilds the division's bracket if no playoff score
// exists yet; the desk then saves the record because the answer says it
// changed.
import type { Desk } from "../state/desk.svelte";
import type { ScoreEntry } from "./pendingScore.svelte";

export type ScoreSide = "A" | "B";

/** Sends one keystroke of a pool match's score box; the core keeps the draft. */
export function enterPoolScore(desk: Desk, matchId: string, side: ScoreSide, text: string): void {
  desk.run("typePoolScore", { matchId, side, text });
}

/** Saves the match's typed pair when the core finds it whole and valid. */
export function savePoolScore(desk: Desk, matchId: string): void {
  desk.run("savePoolScore", { matchId });
}

/** Drops the match's typed pair, so its boxes show the stored result again. */
export function restorePoolScore(desk: Desk, matchId: string): void {
  desk.run("dropPoolDraft", { matchId });
}

/** The score entry of the pool match `matchId()` names, on `desk()` (both read at each use). */
export function poolScoreEntry(desk: () => Desk, matchId: () => string): ScoreEntry {
  return {
    type: (side, text) => enterPoolScore(desk(), matchId(), side, text),
    save: () => savePoolScore(desk(), matchId()),
    drop: () => restorePoolScore(desk(), matchId()),
  };
}
