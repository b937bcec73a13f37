// What the setup screens hold while the operator types: the name of a new
// division, the name of a new team, and the one division and the one team
// whose names are being edited, with their edit texts. The core decides
// whether a name is usable; a text is cleared, and an edit ends, only when the
// core took the name, so a blank name leaves the field as it was. Escape
// ends an edit without saving.
import type { Desk } from "../state/desk.svelte";

export class SetupEditing {
  /** The text of the "New division name" field. */
  newDivision = $state("");
  /** The text of the "New team name" field. */
  newTeam = $state("");
  /** The edit text of the division being renamed. */
  divisionText = $state("");
  /** The edit text of the team being edited. */
  teamText = $state("");

  #divisionId = $state<string | null>(null);
  #teamId = $state<string | null>(null);

  /** The id of the division being renamed, or null. */
  get renamingDivision(): string | null {
    return this.#divisionId;
  }

  /** The id of the team being edited, or null. */
  get editingTeam(): string | null {
    return this.#teamId;
  }

  addDivision(desk: Desk): void {
    if (desk.run("addDivision", { name: this.newDivision }).changed) this.newDivision = "";
  }

  /** Starts renaming a division, its current name as the edit text. */
  startDivisionRename(divisionId: string, name: string): void {
    this.#divisionId = divisionId;
    this.divisionText = name;
  }

  saveDivisionRename(desk: Desk): void {
    const divisionId = this.#divisionId;
    if (divisionId === null) return;
    const answer = desk.run("renameDivision", { divisionId, name: this.divisionText });
    if (answer.changed) this.#divisionId = null;
  }

  /** Ends the rename without saving; the division keeps its name. */
  cancelDivisionRename(): void {
    this.#divisionId = null;
  }

  addTeam(desk: Desk): void {
    if (desk.run("addTeam", { name: this.newTeam }).changed) this.newTeam = "";
  }

  /** Starts editing a team, its current name as the edit text. */
  startTeamEdit(teamId: string, name: string): void {
    this.#teamId = teamId;
    this.teamText = name;
  }

  saveTeamEdit(desk: Desk): void {
    const teamId = this.#teamId;
    if (teamId === null) return;
    if (desk.run("renameTeam", { teamId, name: this.teamText }).changed) this.#teamId = null;
  }

  /** Ends the edit without saving; the team keeps its name. */
  cancelTeamEdit(): void {
    this.#teamId = null;
  }
}

/** The setup screens' editing state, kept while the operator moves between sections. */
export const setupEditing = new SetupEditing();
