// The changes this window made to the open tournament that the store may not
// hold yet: each a core command with its arguments, in order. When another
// window saved the same tournament meanwhile, the desk takes the newer record
// and runs these commands on it again (see reapplyChanges); once a copy is
// stored, the commands it holds are forgotten.
import type { CommandName } from "../core/commands";
import type { SavedTournament } from "../storage/storedListText";
import type { DeskArgs, DeskView } from "../core/session";

export interface LoggedChange {
  name: CommandName;
  args: DeskArgs;
  /** The section and division the change was made in. */
  place: Pick<DeskView, "section" | "divisionFilter">;
}

export class ChangeLog {
  #changes: { seq: number; change: LoggedChange }[] = [];
  #seq = 0;
  // The last change each taken copy holds.
  readonly #taken = new WeakMap<SavedTournament, number>();

  /** Records a command that changed the open tournament. */
  add(change: LoggedChange): void {
    this.#changes.push({ seq: ++this.#seq, change });
  }

  /** Notes that `record` was copied now, so it holds every change logged so far. */
  taken<T extends SavedTournament>(record: T): T {
    this.#taken.set(record, this.#seq);
    return record;
  }

  /** `record` reached the store: the changes it holds are forgotten. */
  stored(record: SavedTournament): void {
    const seq = this.#taken.get(record);
    if (seq !== undefined) this.#changes = this.#changes.filter((c) => c.seq > seq);
  }

  /** The changes not yet known to be stored, oldest first. */
  get changes(): LoggedChange[] {
    return this.#changes.map((c) => c.change);
  }

  get empty(): boolean {
    return this.#changes.length === 0;
  }

  clear(): void {
    this.#changes = [];
  }
}
