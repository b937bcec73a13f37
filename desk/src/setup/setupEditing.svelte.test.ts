import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import { SetupEditing } from "./setupEditing.svelte";
import { openTestDesk } from "../testing/testDesk";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

async function setup() {
  const { desk } = await openTestDesk(core);
  return { desk, editing: new SetupEditing() };
}

const divisionNames = (t: { divisions: { name?: string }[] } | null) =>
  t?.divisions.map((d) => d.name);
const teamNames = (t: { teams: { name?: string }[] } | null) => t?.teams.map((d) => d.name);

describe("adding", () => {
  it.each([
    [
      "a name with blanks around it is stored trimmed and the field cleared",
      "  Open  ",
      ["Open"],
      "",
    ],
    ["a blank name stores nothing and keeps what was typed", "   ", [], "   "],
  ])("a division: %s", async (_, typed, stored, left) => {
    const { desk, editing } = await setup();
    editing.newDivision = typed;
    editing.addDivision(desk);
    expect(divisionNames(desk.tournament)).toEqual(stored);
    expect(editing.newDivision).toBe(left);
  });

  it("a team goes to the current division, trimmed, and clears the field", async () => {
    const { desk, editing } = await setup();
    desk.run("addDivision", { name: "Open" });
    desk.run("addDivision", { name: "Senior" });
    editing.newTeam = " Aces ";
    editing.addTeam(desk);
    expect(editing.newTeam).toBe("");
    const senior = desk.tournament?.divisions.find((d) => d.name === "Senior");
    expect(desk.tournament?.teams).toEqual([
      expect.objectContaining({ name: "Aces", divisionId: senior?.id }),
    ]);
  });

  it("a team while all divisions are shown is refused and the text kept", async () => {
    const { desk, editing } = await setup();
    desk.run("addDivision", { name: "Open" });
    desk.navigateTo("teams");
    editing.newTeam = "Aces";
    editing.addTeam(desk);
    expect(desk.notices.current).toEqual({
      text: "Select a division before adding a team.",
      error: true,
    });
    expect(teamNames(desk.tournament)).toEqual([]);
    expect(editing.newTeam).toBe("Aces");
  });
});

describe("renaming", () => {
  it("a division with a blank name keeps the field open; a name saves it trimmed", async () => {
    const { desk, editing } = await setup();
    desk.run("addDivision", { name: "Open" });
    const id = desk.view.currentDivisionId;
    editing.startDivisionRename(id, "Open");
    editing.divisionText = "  ";
    editing.saveDivisionRename(desk);
    expect(editing.renamingDivision).toBe(id);
    expect(divisionNames(desk.tournament)).toEqual(["Open"]);

    editing.divisionText = " Open Mixed ";
    editing.saveDivisionRename(desk);
    expect(editing.renamingDivision).toBeNull();
    expect(divisionNames(desk.tournament)).toEqual(["Open Mixed"]);
  });

  it("a team with a blank name keeps the field open; a name saves it trimmed", async () => {
    const { desk, editing } = await setup();
    desk.run("addDivision", { name: "Open" });
    desk.run("addTeam", { name: "Aces" });
    const id = desk.tournament!.teams[0]!.id!;
    editing.startTeamEdit(id, "Aces");
    editing.teamText = "";
    editing.saveTeamEdit(desk);
    expect(editing.editingTeam).toBe(id);
    expect(teamNames(desk.tournament)).toEqual(["Aces"]);

    editing.teamText = " Aces High ";
    editing.saveTeamEdit(desk);
    expect(editing.editingTeam).toBeNull();
    expect(teamNames(desk.tournament)).toEqual(["Aces High"]);
  });

  it("Escape abandons an edit: the old names stay and nothing is saved", async () => {
    const { desk, editing } = await setup();
    desk.run("addDivision", { name: "Open" });
    desk.run("addTeam", { name: "Aces" });
    const divisionId = desk.tournament!.divisions[0]!.id!;
    const teamId = desk.tournament!.teams[0]!.id!;
    const revision = desk.revision;
    editing.startDivisionRename(divisionId, "Open");
    editing.divisionText = "Opne";
    editing.cancelDivisionRename();
    editing.startTeamEdit(teamId, "Aces");
    editing.teamText = "Acse";
    editing.cancelTeamEdit();
    expect(editing.renamingDivision).toBeNull();
    expect(editing.editingTeam).toBeNull();
    expect(divisionNames(desk.tournament)).toEqual(["Open"]);
    expect(teamNames(desk.tournament)).toEqual(["Aces"]);
    expect(desk.revision).toBe(revision);
  });
});
