// The home screen's list of stored tournaments, read through the repository
// chosen at start: loading, listed (in the repository's order), or failed
// with the sentence the operator is shown.
import type { Tournament } from "../core/records";
import { operatorSentence, type TournamentRepository } from "../storage/TournamentRepository";

export const LIST_FALLBACK = "Could not load saved tournaments.";

export type HomeListState =
  | { kind: "loading" }
  | { kind: "listed"; tournaments: Tournament[] }
  | { kind: "failed"; sentence: string };

export class HomeList {
  #state = $state.raw<HomeListState>({ kind: "loading" });
  #latest = 0;

  get state(): HomeListState {
    return this.#state;
  }

  /** Lists the stored tournaments again; only the latest refresh is shown. */
  async refresh(repository: TournamentRepository): Promise<void> {
    const refresh = ++this.#latest;
    let next: HomeListState;
    try {
      next = { kind: "listed", tournaments: await repository.list() };
    } catch (failure) {
      next = { kind: "failed", sentence: operatorSentence(failure, LIST_FALLBACK) };
    }
    if (refresh === this.#latest) this.#state = next;
  }
}

export const homeList = new HomeList();
