// The Court desk's state: what the screen shows (the core's courts view,
// read again after every change and every minute, since readiness
// moves with the clock: a team's rest runs out), the score pairs typed on
// court cards until they are whole, the match code being typed, and the last
// change to announce. Every rule, order and sentence is the core's: each
// action is one of its court commands, and a refused one changes nothing and
// shows the core's sentence.
import type { ArgsFor, CommandName } from "../core/commands";
import type { CourtsView } from "../core/views/courts_view";
import type { Desk } from "../state/desk.svelte";
import { Ticker, TICK_MS } from "./ticker.svelte";

/** How often the view is read again while nothing changes, in milliseconds. */
export const REREAD_MS = 60000;

export type ScoreSide = "A" | "B";

/** The two boxes of a court card as typed. */
export interface TypedPair {
  a: string;
  b: string;
}

const EMPTY: TypedPair = { a: "", b: "" };

export class CourtDesk {
  readonly #desk: Desk;
  /** The screen's one ticking clock, on the desk's clock port: every running time reads it. */
  readonly clock: Ticker;
  #typed = $state<Record<string, TypedPair>>({});
  #messages = $state<Record<string, string>>({});

  /** The "Match code" box's text. */
  code = $state("");
  /** The last state change, in the core's words (announced politely). */
  announcement = $state("");

  // Ticks once every REREAD_MS: the view is read again.
  readonly #reread: Ticker;

  readonly #view = $derived.by((): CourtsView | undefined => {
    void this.#reread.now;
    return this.#desk.read("courtsView", { now: this.clock.read() });
  });

  constructor(desk: Desk) {
    this.#desk = desk;
    this.clock = new Ticker(() => desk.now(), TICK_MS);
    this.#reread = new Ticker(() => desk.now(), REREAD_MS);
  }

  /** The Court desk as the core answers it now; undefined while no tournament is open. */
  get view(): CourtsView | undefined {
    return this.#view;
  }

  /** Sends the first ready match to the first free court. */
  sendNext(): boolean {
    return this.#act("sendNextReady");
  }

  /**
   * Sends the first ready match to court `court` (on deck there); without a
   * ready match the core says why nothing can be sent.
   */
  sendNextTo(court: number): boolean {
    const first = this.#view?.ready[0];
    if (!first) return this.#act("sendNextReady");
    return this.#act("sendToCourt", { matchId: first.matchId, court });
  }

  /** Sends ready match `matchId` to court `court`. */
  sendTo(matchId: string, court: number): boolean {
    return this.#act("sendToCourt", { matchId, court });
  }

  /** The match on deck at `court` goes on court now. */
  start(court: number): boolean {
    return this.#act("startOnCourt", { court });
  }

  /** An on-deck or on-court match back to the queue. */
  takeBack(matchId: string): boolean {
    this.#forget(matchId);
    return this.#act("takeBack", { matchId });
  }

  setInService(court: number, inService: boolean): boolean {
    return this.#act("setCourtInService", { court, inService });
  }

  checkIn(teamId: string, present: boolean): boolean {
    return this.#act("checkIn", { teamId, present });
  }

  /** What the card's two boxes hold for match `matchId`. */
  typed(matchId: string): TypedPair {
    return this.#typed[matchId] ?? EMPTY;
  }

  /** The sentence shown on the card of match `matchId`, or "". */
  message(matchId: string): string {
    return this.#messages[matchId] ?? "";
  }

  /** One box edited: kept until the pair is entered. */
  type(matchId: string, side: ScoreSide, text: string): void {
    const pair = this.typed(matchId);
    this.#typed[matchId] = side === "A" ? { a: text, b: pair.b } : { a: pair.a, b: text };
  }

  /**
   * Enters the typed pair (Enter in a box, or leaving the two boxes). Nothing
   * happens while a box is empty; a pair the core refuses keeps its boxes and
   * shows the core's sentence on the card. True when the result was saved.
   */
  enter(matchId: string): boolean {
    const pair = this.typed(matchId);
    if (pair.a.trim() === "" || pair.b.trim() === "") return false;
    // A playoff result that would clear later results asks first; declined,
    // the boxes keep what was typed.
    const answer = this.#desk.command("enterCourtResult", {
      matchId,
      scoreA: pair.a.trim(),
      scoreB: pair.b.trim(),
    });
    if (!answer) return false;
    if (answer.error) {
      this.#messages[matchId] = answer.error;
      this.announcement = answer.error;
      return false;
    }
    this.#forget(matchId);
    if (answer.notice) this.announcement = answer.notice;
    return answer.changed;
  }

  /** Drops what was typed on the card of `matchId` (Escape). */
  drop(matchId: string): void {
    this.#forget(matchId);
  }

  /** The match the typed code names, or null (the core's sentence is shown). */
  findCode(): string | null {
    const answer = this.#desk.run("findMatchByCode", { code: this.code });
    if (answer.error || !answer.data?.matchId) {
      this.announcement = answer.error;
      return null;
    }
    this.code = "";
    return answer.data.matchId;
  }

  /** Re-plans what is left from now, after the core's preview question. */
  replan(): boolean {
    const answer = this.#desk.command("replanFromNow");
    if (!answer) return false;
    this.announcement = answer.error || answer.notice;
    return answer.changed;
  }

  #act<N extends CommandName>(name: N, ...args: ArgsFor<N>): boolean {
    const answer = this.#desk.run(name, ...args);
    this.announcement = answer.error || answer.notice;
    return answer.changed;
  }

  #forget(matchId: string): void {
    delete this.#typed[matchId];
    delete this.#messages[matchId];
  }
}
