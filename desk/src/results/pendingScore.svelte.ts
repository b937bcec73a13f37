// A pair of scores being typed on a card. Every keystroke reaches the draft
// at once (the card shows what is typed, and that it is not saved yet), but
// the pair is saved only once the operator is done with it: when the focus
// leaves the pair's score boxes, on Enter, or after a second without typing.
// A half-typed pair on its way to the whole one (the 9-1 of 9-11) is
// therefore never saved. What counts as a whole, valid pair is the core's to
// judge when the pair is saved; this class only decides when to ask.
import type { ScoreSide } from "./poolScores";

/** How long the operator may pause in a pair before it is saved, in milliseconds. */
export const SETTLE_MS = 1000;

/** What a pending pair does with the operator's typing. */
export interface ScoreEntry {
  /** One keystroke: the side's box now holds `text`; the draft changes, nothing is saved. */
  type(side: ScoreSide, text: string): void;
  /** Saves the typed pair (the core saves it only when it is whole and valid). */
  save(): void;
  /** Abandons the typed pair; the boxes show the stored result again. */
  drop(): void;
}

export class PendingScore {
  #pending = $state(false);
  #timer: ReturnType<typeof setTimeout> | undefined;
  readonly #entry: ScoreEntry;
  readonly #settleMs: number;

  constructor(entry: ScoreEntry, settleMs = SETTLE_MS) {
    this.#entry = entry;
    this.#settleMs = settleMs;
  }

  /** Typed since the pair was last saved or dropped. */
  get pending(): boolean {
    return this.#pending;
  }

  /** A keystroke in one of the pair's boxes: the pause before saving starts again. */
  typed(side: ScoreSide, text: string): void {
    this.#entry.type(side, text);
    this.#pending = true;
    this.#stopTimer();
    this.#timer = setTimeout(() => this.settle(), this.#settleMs);
  }

  /** The operator is done with the pair (Enter, or the pause ran out): saves it now. */
  settle(): void {
    this.#stopTimer();
    if (!this.#pending) return;
    this.#pending = false;
    this.#entry.save();
  }

  /** The focus moved out of a box: saves unless it went to another box inside `boxes`. */
  left(event: Pick<FocusEvent, "relatedTarget">, boxes: Pick<Element, "contains">): void {
    const to = event.relatedTarget as Node | null;
    if (to !== null && boxes.contains(to)) return;
    this.settle();
  }

  /** Escape: the typed pair is abandoned and nothing is saved. */
  drop(): void {
    this.#stopTimer();
    this.#pending = false;
    this.#entry.drop();
  }

  #stopTimer(): void {
    if (this.#timer !== undefined) clearTimeout(this.#timer);
    this.#timer = undefined;
  }
}
