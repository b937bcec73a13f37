// The create dialog's state: whether it is open and the fields as typed. A
// tournament made from them closes the dialog and empties the form; a refusal
// keeps both, so the operator can mend what the core's sentence names.
import type { Desk, TournamentFields } from "../state/desk.svelte";

export class CreateForm {
  open = $state(false);
  fields = $state<TournamentFields>({ name: "", date: "", location: "", courts: "4" });
  readonly #desk: Pick<Desk, "createTournament" | "todayDate">;

  constructor(desk: Pick<Desk, "createTournament" | "todayDate">) {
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
    const made = await this.#desk.createTournament({ ...this.fields });
    if (made) {
      this.open = false;
      this.#reset();
    }
    return made;
  }

  #reset(): void {
    this.fields = { name: "", date: this.#desk.todayDate(), location: "", courts: "4" };
  }
}
