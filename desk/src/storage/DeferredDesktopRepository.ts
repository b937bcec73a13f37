// The desktop store, available at once: the desk is given a repository when
// it starts, while the desktop repository is still being created (the core
// loading, the database opening). Every operation waits for it, then passes
// the call on unchanged; when creating it failed, every operation fails with
// that same failure.
import type { Tournament } from "../core/records";
import type { SavedTournament } from "./storedListText";
import { DESKTOP_BACKUP_LIMIT, type TournamentRepository } from "./TournamentRepository";

export class DeferredDesktopRepository implements TournamentRepository {
  readonly backupLimit = DESKTOP_BACKUP_LIMIT;
  readonly #repository: Promise<TournamentRepository>;

  /** Starts `create` at once. */
  constructor(create: () => Promise<TournamentRepository>) {
    this.#repository = (async () => create())();
    this.#repository.catch(() => undefined);
  }

  async list(): Promise<Tournament[]> {
    return (await this.#repository).list();
  }

  async get(id: string): Promise<Tournament | undefined> {
    return (await this.#repository).get(id);
  }

  async save(tournament: SavedTournament, base?: string): Promise<void> {
    return (await this.#repository).save(tournament, base);
  }

  async delete(id: string): Promise<void> {
    return (await this.#repository).delete(id);
  }

  watch(listener: () => void): () => void {
    let stop: (() => void) | undefined;
    let stopped = false;
    void this.#repository.then(
      (repository) => {
        if (!stopped) stop = repository.watch(listener);
      },
      () => undefined,
    );
    return () => {
      stopped = true;
      stop?.();
    };
  }
}
