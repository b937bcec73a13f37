// The view reader on its own, as a window that only shows (a court board)
// uses it: a session opened on a stored tournament, no desk, no store.
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import { deskWithTeams } from "../testing/testDesk";
import { ViewReader } from "./viewReader.svelte";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

describe("ViewReader", () => {
  it("reads a session's views, once per revision, with no save cycle around it", async () => {
    const { desk } = await deskWithTeams(core, { Open: ["Aces", "Birdies", "Cobras"] });
    const stored = desk.tournament;
    if (!stored) throw new Error("no tournament");

    const session = core.createSession();
    const errors: string[] = [];
    const reader = new ViewReader(
      session,
      () => Date.now(),
      (sentence) => errors.push(sentence),
    );
    expect(reader.view.open).toBe(false);
    expect(reader.read("heading")).toBeUndefined();

    reader.place(session.run("open", { tournament: stored }).view);
    reader.moveOn();
    expect(reader.view.open).toBe(true);
    expect(reader.read("heading")?.name).toBe("Spring Smash");
    expect(reader.tournament?.teams.map((team) => team.name)).toEqual([
      "Aces",
      "Birdies",
      "Cobras",
    ]);

    // A view read without arguments is read once until the revision moves on.
    const first = reader.read("teams");
    session.run("addTeam", { name: "Dinks" });
    expect(reader.read("teams")).toBe(first);
    reader.moveOn();
    expect(reader.read("teams")?.count).not.toBe(first?.count);
    expect(errors).toEqual([]);
  });
});
