// The create dialog's state: whether it is open, the fields as typed, and
// what keeps them from making a tournament. A tournament made from them
// closes the dialog and empties the form; a refusal keeps both, so the
// operator can mend what the core's sentence names. An empty name or an
// unusable court count is said next to its field (the core's sentence).
import type { Desk, TournamentFields } from "../state/desk.svelte";

type FormDesk = Pick<Desk, "createTournament" | "todayDate" | "read">;

/** The field that keeps the form from making a tournament, and why. */
export interface FieldProblem {
  field: "name" | "courts";
  message: string;
}

export class CreateForm {
  open = $state(false);
  fields = $state<TournamentFields>({ name: "", date: "", location: "", courts: "4" });
  problem = $state<FieldProblem | null>(null);
  readonly #desk: FormDesk;

  constructor(desk: FormDesk) {
    this.#desk = desk;
    this.#reset();
  }

  show(): void {
    this.open = true;
  }

  close(): void {
    this.open = false;
  }

  /** Creates the tournament; true when it was made and opened. */
  async submit(): Promise<boolean> {
    this.problem = this.#desk.read("createFormProblem", {
      name: this.fields.name,
      courts: this.fields.courts,
    });
    if (this.problem) return false;
    const made = await this.#desk.createTournament({ ...this.fields });
    if (made) {
      this.open = false;
      this.#reset();
    }
    return made;
  }

  /** The operator changed `field`: what was said about it no longer holds. */
  edited(field: FieldProblem["field"]): void {
    if (this.problem?.field === field) this.problem = null;
  }

  #reset(): void {
    this.problem = null;
    this.fields = { name: "", date: this.#desk.todayDate(), location: "", courts: "4" };
  }
}
