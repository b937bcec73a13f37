// The save chain: every change of the open tournament is saved as a whole
// record, one save at a time and in the order of the changes, each followed by
// a refresh of the tournament list. A failed save shows its sentence (or "Could
// not save this tournament.") and the chain goes on; nothing is rolled back.
//
// A deleted tournament is never stored again by a save that was still queued:
// `drop` marks its id so queued saves of it are skipped, and resolves once the
// save in flight (if any) has finished, so the deletion runs after it.
import type { Tournament } from "../core/records";
import { operatorSentence, type TournamentRepository } from "../storage/TournamentRepository";

export const SAVE_FALLBACK = "Could not save this tournament.";

/**
 * A record to save: the record itself, or its id with a way to take the
 * record when the save's turn comes (a copy kept at the moment of the change).
 */
export type PendingSave = Tournament | { id: string; take(): Tournament | null };

/**
 * Resolves once the change that queued a save has reached the screen: after
 * the next frame where there are frames, else on the next task. Copying and
 * writing a large record then never delays the frame that shows the change.
 * A hidden window draws no frames, so a save never waits longer than
 * PAINT_WAIT_MS for one.
 */
export const PAINT_WAIT_MS = 100;

export function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => {
    const nextTask = () => void setTimeout(resolve, 0);
    if (typeof requestAnimationFrame === "function") {
      requestAnimationFrame(nextTask);
      setTimeout(resolve, PAINT_WAIT_MS);
    } else {
      nextTask();
    }
  });
}

export interface SaveChainHooks {
  /** Reloads the home list; called after every save that succeeded. */
  refresh(): Promise<void>;
  /** Shows an error notice. */
  showError(sentence: string): void;
  /** Waited for before each save starts; defaults to afterNextPaint. */
  yieldToScreen?(): Promise<void>;
}

export class SaveChain {
  readonly #repository: TournamentRepository;
  readonly #hooks: SaveChainHooks;
  #tail: Promise<void> = Promise.resolve();
  readonly #dropped = new Set<string>();

  constructor(repository: TournamentRepository, hooks: SaveChainHooks) {
    this.#repository = repository;
    this.#hooks = hooks;
  }

  /**
   * Queues a save of `pending` (already stamped and copied by the caller).
   * The promise settles when this step has finished; it never rejects.
   */
  save(pending: PendingSave): Promise<void> {
    const step = this.#tail.then(async () => {
      await (this.#hooks.yieldToScreen ?? afterNextPaint)();
      // Taken even when skipped, so the copies kept for later saves stay in order.
      const record = "take" in pending ? pending.take() : pending;
      if (!record || this.#dropped.has(pending.id)) return;
      try {
        await this.#repository.save(record);
      } catch (failure) {
        this.#hooks.showError(operatorSentence(failure, SAVE_FALLBACK));
        return;
      }
      try {
        await this.#hooks.refresh();
      } catch {
        // The refresh reports its own failures.
      }
    });
    this.#tail = step;
    return step;
  }

  /**
   * Skips every queued save of tournament `id` from now on and resolves once
   * the chain is idle, so a deletion that follows cannot be undone by them.
   */
  drop(id: string): Promise<void> {
    this.#dropped.add(id);
    return this.#tail;
  }

  /** Saves of tournament `id` reach the store again (it was restored or re-created). */
  allow(id: string): void {
    this.#dropped.delete(id);
  }

  /** Resolves when every queued save has finished. */
  idle(): Promise<void> {
    return this.#tail;
  }
}
