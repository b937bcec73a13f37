// The home screen's list of stored tournaments, read through the repository
// chosen at start, in the repository's order. A failed refresh keeps the
// list as it was and hands the failure back for the desk to report.
import type { Tournament } from "../core/records";
import { operatorSentence, type TournamentRepository } from "../storage/TournamentRepository";

export type HomeListState =
  | { kind: "loading" }
  | { kind: "listed"; tournaments: Tournament[] }
  | { kind: "failed"; sentence: string; tournaments: Tournament[] };

export class HomeList {
  readonly #listFailed: string;
  #state = $state.raw<HomeListState>({ kind: "loading" });
  #latest = 0;
  #stale = false;

  /** `listFailed`: the sentence of a failure that has none of its own. */
  constructor(listFailed: string) {
    this.#listFailed = listFailed;
  }

  get state(): HomeListState {
    return this.#state;
  }

  /** The tournaments last listed (none before the first answer). */
  get tournaments(): Tournament[] {
    return this.#state.kind === "loading" ? [] : this.#state.tournaments;
  }

  /** True when the store changed since the list was last read (see markStale). */
  get stale(): boolean {
    return this.#stale;
  }

  /**
   * The store changed while the list was not on screen: it is listed again
   * by the next `freshen` instead of at once.
   */
  markStale(): void {
    this.#stale = true;
  }

  /** Lists again when marked stale; resolves as `refresh` does. */
  freshen(repository: TournamentRepository): Promise<unknown> {
    return this.#stale ? this.refresh(repository) : Promise.resolve(undefined);
  }

  /**
   * Lists the stored tournaments again; only the latest refresh is shown.
   * Resolves with the failure when listing failed, else undefined.
   */
  async refresh(repository: TournamentRepository): Promise<unknown> {
    const refresh = ++this.#latest;
    this.#stale = false;
    try {
      const tournaments = await repository.list();
      if (refresh === this.#latest) this.#state = { kind: "listed", tournaments };
      return undefined;
    } catch (failure) {
      if (refresh === this.#latest) {
        // A list that could not be read is still out of date.
        this.#stale = true;
        const sentence = operatorSentence(failure, this.#listFailed);
        this.#state = { kind: "failed", sentence, tournaments: this.tournaments };
      }
      return failure ?? new Error("");
    }
  }
}
