// Reading what a window shows from a desk session: where the session is (open
// or not, section, filter, current division), the revision that moves on with
// every command, and `read(view)`, which reruns whenever the revision moves
// on. It runs no command and saves nothing: the desk adds commands and the
// save cycle around it, and a window that only shows (a court board) can use
// it on its own.
import type { Tournament } from "../core/records";
import type { DeskArgs, DeskSession, DeskView } from "../core/session";
import type { ArgsFor, CommandData, CommandName } from "../core/commands";

export const CLOSED_VIEW: DeskView = {
  open: false,
  section: "overview",
  divisionFilter: "",
  allDivisionsMode: false,
  currentDivisionId: "",
  scheduleDisplay: "scheduled",
};

export class ViewReader {
  readonly #session: DeskSession;
  readonly #now: () => number;
  readonly #showError: (sentence: string) => void;

  #view = $state.raw<DeskView>(CLOSED_VIEW);
  #revision = $state(0);
  // The open tournament's record as last read from the core (read again only
  // when asked for after a change).
  #record: { revision: number; tournament: Tournament | null } = { revision: -1, tournament: null };
  // The views read since the last change, by name (only those read without arguments).
  #views: { revision: number; data: Map<string, unknown> } = { revision: -1, data: new Map() };

  /** `now` stamps each reading; `showError` shows a reading's failure. */
  constructor(session: DeskSession, now: () => number, showError: (sentence: string) => void) {
    this.#session = session;
    this.#now = now;
    this.#showError = showError;
  }

  /** Where the session is: open or not, section, filter, current division. */
  get view(): DeskView {
    return this.#view;
  }

  /** Moves on with every command, so screens read their views again. */
  get revision(): number {
    return this.#revision;
  }

  /** The session is now at `view` (a command's answer); the revision does not move. */
  place(view: DeskView): void {
    this.#view = view;
  }

  /** The session changed: every view is read again. */
  moveOn(): void {
    this.#revision++;
  }

  /**
   * The open tournament as it is now, or null. Each read after a change
   * copies the whole record out of the core: screens read views instead.
   */
  get tournament(): Tournament | null {
    const revision = this.#revision;
    if (this.#record.revision !== revision) {
      this.#record = { revision, tournament: this.#view.open ? this.#session.snapshot() : null };
    }
    return this.#record.tournament;
  }

  /**
   * What a screen shows, read from the core. Reading never changes the
   * record (standings draws are settled by the change that shows them); a
   * read that fails shows its sentence.
   */
  read<N extends CommandName>(name: N, ...[args]: ArgsFor<N>): CommandData<N> {
    const given: DeskArgs = args ?? {};
    const revision = this.#revision;
    if (this.#views.revision !== revision) this.#views = { revision, data: new Map() };
    // A view read without arguments is the same for everyone until the next
    // change: the context bar and the section share one reading.
    const shared = Object.keys(given).length === 0;
    if (shared && this.#views.data.has(name)) return this.#views.data.get(name) as CommandData<N>;
    const answer = this.#session.send(name, { now: this.#now(), ...given });
    // Screens read while they render, where state must not change: the
    // sentence is shown right after.
    if (answer.error) queueMicrotask(() => this.#showError(answer.error));
    if (shared) this.#views.data.set(name, answer.data);
    return answer.data as CommandData<N>;
  }
}
