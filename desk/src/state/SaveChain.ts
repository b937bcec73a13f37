// The save chain: every change of the open tournament is saved as a whole
// record, one save at a time. Per tournament there is at most one save in
// flight and one waiting: a newer change replaces the waiting save, since the
// newer copy holds every change the older one had. The tournament list is
// refreshed once the chain has nothing more waiting, never between queued
// saves. A failed save shows its sentence (or "Could not save this
// tournament.") and the chain goes on; nothing is rolled back.
//
// Another window may save the same tournament. The chain remembers, per
// tournament, the `updatedAt` of the copy this window last read or wrote and
// hands it to the store, which refuses the save when the stored copy has
// moved on since (StaleRecordError). The chain then asks `resolveConflict`
// for the record to save in its place: the newer stored record with this
// window's changes applied again, or nothing when they no longer apply (the
// newer record is kept).
//
// A deleted tournament is never stored again by a save that was still queued:
// `drop` marks its id so its waiting save is skipped, and resolves once the
// save in flight (if any) has finished, so the deletion runs after it.
import type { Tournament } from "../core/records";
import type { SavedTournament } from "../storage/storedListText";
import {
  StaleRecordError,
  operatorSentence,
  type TournamentRepository,
} from "../storage/TournamentRepository";

/** The performance mark set as a queued save starts its work. */
export const SAVE_MARK = "kovarra:save";
/** The mark set once the save has its copy of the record and hands it to the store. */
export const SAVE_TAKEN_MARK = "kovarra:save-taken";

/** How often one save is tried again on a newer stored record before it gives up. */
const CONFLICT_ROUNDS = 3;

/**
 * A record to save: the record itself, or its id with a way to take the
 * newest copy when the save's turn comes.
 */
export type PendingSave = SavedTournament | { id: string; take(): SavedTournament | null };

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
  /** Reloads the home list; called once the chain has nothing more waiting. */
  refresh(): Promise<void>;
  /** Shows an error notice. */
  showError(sentence: string): void;
  /** The sentence of a failed save that has none of its own. */
  saveFailed: string;
  /** Waited for before each save starts; defaults to afterNextPaint. */
  yieldToScreen?(): Promise<void>;
  /**
   * Another window stored `stored` since this window last read or wrote it:
   * the record to save instead, or null to keep the stored one.
   */
  resolveConflict?(stored: Tournament): SavedTournament | null;
  /** `record` reached the store. */
  stored?(record: SavedTournament): void;
}

interface Waiting {
  pending: PendingSave;
  settled: Promise<void>;
  settle(): void;
}

function take(pending: PendingSave): SavedTournament | null {
  return "take" in pending ? pending.take() : pending;
}

export class SaveChain {
  readonly #repository: TournamentRepository;
  readonly #hooks: SaveChainHooks;
  readonly #dropped = new Set<string>();
  // Waiting saves by tournament id, in the order they were first queued.
  readonly #waiting = new Map<string, Waiting>();
  // The `updatedAt` of the copy this window last read or wrote, by id.
  readonly #bases = new Map<string, string>();
  #running: Promise<void> | null = null;
  #inFlight: SavedTournament | null = null;

  constructor(repository: TournamentRepository, hooks: SaveChainHooks) {
    this.#repository = repository;
    this.#hooks = hooks;
  }

  /**
   * Queues a save of `pending`, replacing a save of the same tournament that
   * is still waiting. The promise settles once this save (or the newer one
   * that replaced it) has finished; it never rejects.
   */
  save(pending: PendingSave): Promise<void> {
    const waiting = this.#waiting.get(pending.id);
    if (waiting) {
      waiting.pending = pending;
      return waiting.settled;
    }
    let settle!: () => void;
    const settled = new Promise<void>((resolve) => (settle = resolve));
    this.#waiting.set(pending.id, { pending, settled, settle });
    this.#running ??= this.#run();
    return settled;
  }

  /** The copy of tournament `id` this window last read or wrote was stamped `updatedAt`. */
  track(id: string, updatedAt: string): void {
    this.#bases.set(id, updatedAt);
  }

  /** The `updatedAt` of the copy of tournament `id` this window last read or wrote. */
  trackedAt(id: string): string | undefined {
    return this.#bases.get(id);
  }

  /** True while a save of tournament `id` waits or is in flight. */
  pending(id: string): boolean {
    return this.#waiting.has(id) || this.#inFlight?.id === id;
  }

  /**
   * Skips every queued save of tournament `id` from now on and resolves once
   * the chain is idle, so a deletion that follows cannot be undone by them.
   */
  drop(id: string): Promise<void> {
    this.#dropped.add(id);
    const waiting = this.#waiting.get(id);
    if (waiting) {
      this.#waiting.delete(id);
      waiting.settle();
    }
    return this.idle();
  }

  /** Saves of tournament `id` reach the store again (it was restored or re-created). */
  allow(id: string): void {
    this.#dropped.delete(id);
  }

  /** Resolves when every queued save has finished. */
  idle(): Promise<void> {
    return this.#running ?? Promise.resolve();
  }

  /**
   * Writes the newest copy of every waiting save, and the save in flight,
   * at once through the store's synchronous write (the page is going away).
   * Returns false when the store has none.
   */
  flushNow(): boolean {
    const saveNow = this.#repository.saveNow?.bind(this.#repository);
    if (!saveNow) return false;
    const records: SavedTournament[] = [];
    for (const [id, waiting] of this.#waiting) {
      this.#waiting.delete(id);
      const record = take(waiting.pending);
      if (record) records.push(record);
      waiting.settle();
    }
    if (this.#inFlight && !records.some((r) => r.id === this.#inFlight?.id)) {
      records.push(this.#inFlight);
    }
    for (const record of records) {
      if (this.#dropped.has(record.id)) continue;
      try {
        this.#write(record, (attempt, base) => saveNow(attempt, base));
      } catch {
        // Nothing more can be done while the page goes away.
      }
    }
    return true;
  }

  async #run(): Promise<void> {
    let stored = false;
    while (this.#waiting.size > 0) {
      // Changes made meanwhile replace the waiting copy.
      await (this.#hooks.yieldToScreen ?? afterNextPaint)();
      const next = this.#waiting.entries().next();
      if (next.done) break;
      const [id, waiting] = next.value;
      this.#waiting.delete(id);
      // Where the save's own work starts, for the web benchmark's clock.
      globalThis.performance?.mark?.(SAVE_MARK);
      const record = take(waiting.pending);
      globalThis.performance?.mark?.(SAVE_TAKEN_MARK);
      if (record && !this.#dropped.has(id)) {
        this.#inFlight = record;
        try {
          stored = (await this.#store(record)) || stored;
        } finally {
          this.#inFlight = null;
        }
      }
      if (this.#waiting.size === 0 && stored) {
        stored = false;
        try {
          await this.#hooks.refresh();
        } catch {
          // The refresh reports its own failures.
        }
      }
      waiting.settle();
    }
    this.#running = null;
  }

  // Saves one record, giving way to a newer stored copy as resolveConflict
  // says; true when something was written.
  async #store(record: SavedTournament): Promise<boolean> {
    try {
      let attempt: SavedTournament | null = record;
      for (let round = 0; attempt && round < CONFLICT_ROUNDS; round++) {
        const base = this.#bases.get(attempt.id);
        try {
          await this.#repository.save(attempt, base);
          this.#bases.set(attempt.id, attempt.updatedAt);
          this.#hooks.stored?.(attempt);
          return true;
        } catch (failure) {
          attempt = this.#giveWay(failure);
        }
      }
      return false;
    } catch (failure) {
      this.#hooks.showError(operatorSentence(failure, this.#hooks.saveFailed));
      return false;
    }
  }

  // The synchronous form of #store, for the page going away.
  #write(record: SavedTournament, saveNow: (record: SavedTournament, base?: string) => void): void {
    let attempt: SavedTournament | null = record;
    for (let round = 0; attempt && round < CONFLICT_ROUNDS; round++) {
      try {
        saveNow(attempt, this.#bases.get(attempt.id));
        this.#bases.set(attempt.id, attempt.updatedAt);
        this.#hooks.stored?.(attempt);
        return;
      } catch (failure) {
        attempt = this.#giveWay(failure);
      }
    }
  }

  // After a refused save: the record to try next, null to keep the stored
  // one; any other failure is thrown on.
  #giveWay(failure: unknown): SavedTournament | null {
    if (!(failure instanceof StaleRecordError) || !this.#hooks.resolveConflict) throw failure;
    this.#bases.set(failure.stored.id, failure.stored.updatedAt);
    return this.#hooks.resolveConflict(failure.stored);
  }
}
