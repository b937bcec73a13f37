// A jump by match code that lands on another screen: the Court desk or
// Enter results found the match a typed code names, and the screen that
// holds its score boxes (Enter results for a pool match, Playoffs for a
// playoff match) shows them and puts the focus in the first one.
import { tick } from "svelte";

class CodeJump {
  /** The match whose score boxes should take the focus; "" when none. */
  matchId = $state("");

  /** Asks for the focus on match `matchId`'s score boxes. */
  request(matchId: string): void {
    this.matchId = matchId;
  }

  /**
   * Once the screen has drawn, focuses the first score box inside the
   * element marked with the match's id; true when there was one.
   */
  async land(matchId: string): Promise<boolean> {
    await tick();
    const box = document.querySelector<HTMLInputElement>(
      `[data-match-id="${CSS.escape(matchId)}"] input`,
    );
    if (this.matchId === matchId) this.matchId = "";
    if (!box) return false;
    box.focus();
    box.select();
    return true;
  }
}

export const codeJump = new CodeJump();
