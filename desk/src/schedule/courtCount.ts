// The Courts box: every edit reaches the tournament's court count at once
// when the core can use it; a completed change (leaving the box or pressing
// Enter) saves, and puts the stored count back in the box, with the core's
// error, when the typed text could not be used.
import type { Desk } from "../state/desk.svelte";

/** Sends one edit of the Courts box; answers the text the box should show. */
export function editCourtCount(desk: Desk, text: string, completed: boolean): string {
  const answer = desk.run("setCourtCount", { text, completed });
  return answer.data?.boxText ?? text;
}
