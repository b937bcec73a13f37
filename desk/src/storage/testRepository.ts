// A store in memory for the desk's tests: it records every save, lists the
// newest first as the real stores do, and can be told to check records, to
// fail, or to hold a save back until a gate opens; `announce()` plays another
// window's write being announced.
import type { Tournament } from "../core/records";
import type { TournamentRepository } from "./TournamentRepository";
import { recordOf, type SavedTournament } from "./storedListText";

export class MemoryRepository implements TournamentRepository {
  readonly records = new Map<string, Tournament>();
  readonly saves: Tournament[] = [];
  /** Thrown by every save while set. */
  failSave: unknown = null;
  /** Thrown by every deletion while set. */
  failDelete: unknown = null;
  /** Saves wait for this before they start while set. */
  gate: Promise<void> | null = null;
  readonly #check: (tournament: Tournament) => void;
  readonly #listeners = new Set<() => void>();

  /** `check` runs on every record before it is kept, as a store validates. */
  constructor(check: (tournament: Tournament) => void = () => undefined) {
    this.#check = check;
  }

  async list() {
    return [...this.records.values()].sort((a, b) => (a.updatedAt < b.updatedAt ? 1 : -1));
  }
  async get(id: string) {
    return this.records.get(id);
  }
  async save(saved: SavedTournament) {
    const tournament = recordOf(saved);
    if (this.gate) await this.gate;
    if (this.failSave) throw this.failSave;
    this.#check(tournament);
    this.saves.push(tournament);
    this.records.set(tournament.id, tournament);
  }
  async delete(id: string) {
    if (this.failDelete) throw this.failDelete;
    this.records.delete(id);
  }
  watch(listener: () => void) {
    const own = () => listener();
    this.#listeners.add(own);
    return () => void this.#listeners.delete(own);
  }
  /** Calls every watcher, as a write of another window would. */
  announce(): void {
    for (const listener of this.#listeners) listener();
  }
}
