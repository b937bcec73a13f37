import { beforeAll, beforeEach, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import { dropTeam, endTeamDrag, moveTeam, startTeamDrag } from "./teamMoves";
import { openTestDesk } from "../testing/testDesk";
import { teamDrag } from "./teamDrag.svelte";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

// One drag at a time per window: each test starts with none.
beforeEach(() => {
  teamDrag.teamId = null;
});

/** Divisions Open (Aces, Birdies) and Senior (Cobras), all divisions shown. */
async function twoDivisions() {
  const opened = await openTestDesk(core);
  const { desk } = opened;
  desk.run("addDivision", { name: "Open" });
  desk.run("addTeam", { name: "Aces" });
  desk.run("addTeam", { name: "Birdies" });
  desk.run("addDivision", { name: "Senior" });
  desk.run("addTeam", { name: "Cobras" });
  desk.navigateTo("teams");
  const division = (name: string) => desk.tournament!.divisions.find((d) => d.name === name)!.id!;
  const team = (name: string) => desk.tournament!.teams.find((t) => t.name === name)!.id!;
  return { ...opened, division, team };
}

const divisionOf = (desk: Desk, teamId: string) =>
  desk.tournament?.teams.find((t) => t.id === teamId)?.divisionId;

function fakeDrag() {
  const calls: unknown[][] = [];
  let prevented = false;
  return {
    event: {
      dataTransfer: {
        setData: (...args: unknown[]) => void calls.push(["setData", ...args]),
        setDragImage: (...args: unknown[]) => void calls.push(["setDragImage", ...args]),
      },
      preventDefault: () => void (prevented = true),
    },
    calls,
    prevented: () => prevented,
  };
}

describe("dragging a team row", () => {
  it("hands over the id as text, holds the row at 18,20 and remembers the team", async () => {
    const { desk, team } = await twoDivisions();
    const drag = fakeDrag();
    const row = {} as Element;
    startTeamDrag(desk, drag.event, team("Aces"), row);
    expect(drag.prevented()).toBe(false);
    expect(drag.calls).toEqual([
      ["setData", "text/plain", team("Aces")],
      ["setDragImage", row, 18, 20],
    ]);
    expect(teamDrag.teamId).toBe(team("Aces"));
    endTeamDrag();
    expect(teamDrag.teamId).toBeNull();
  });

  it("does not start for one division", async () => {
    const { desk, division, team } = await twoDivisions();
    desk.selectDivision(division("Open"));
    const drag = fakeDrag();
    startTeamDrag(desk, drag.event, team("Aces"), {} as Element);
    expect(drag.prevented()).toBe(true);
    expect(drag.calls).toEqual([]);
    expect(teamDrag.teamId).toBeNull();
  });
});

describe("dropping on a division's group", () => {
  it.each([
    ["the team named by the dropped text", "Birdies", "Birdies"],
    ["the remembered team when the text is empty", "", "Aces"],
  ])("moves %s", async (_, droppedName, movedName) => {
    const { desk, division, team } = await twoDivisions();
    teamDrag.teamId = team("Aces");
    const text = droppedName ? team(droppedName) : "";
    expect(dropTeam(desk, division("Senior"), text)).toBe(true);
    expect(divisionOf(desk, team(movedName))).toBe(division("Senior"));
    const other = movedName === "Aces" ? "Birdies" : "Aces";
    expect(divisionOf(desk, team(other))).toBe(division("Open"));
    expect(desk.notices.current?.text).toBe(`${movedName} moved to Senior.`);
    expect(teamDrag.teamId).toBeNull();
  });

  it("does nothing without a dropped or remembered team", async () => {
    const { desk, division } = await twoDivisions();
    const before = desk.tournament;
    expect(dropTeam(desk, division("Senior"), "")).toBe(false);
    expect(desk.tournament).toBe(before);
  });

  it("onto the team's own division does nothing and says nothing", async () => {
    const { desk, division, team } = await twoDivisions();
    desk.notices.show("earlier");
    teamDrag.teamId = team("Cobras");
    expect(dropTeam(desk, division("Senior"), team("Cobras"))).toBe(false);
    expect(divisionOf(desk, team("Cobras"))).toBe(division("Senior"));
    expect(desk.notices.current?.text).toBe("earlier");
  });
});

describe("moving a team with dependent data", () => {
  async function withPools() {
    const opened = await twoDivisions();
    const { desk, division } = opened;
    desk.selectDivision(division("Senior"));
    desk.run("addTeam", { name: "Dinks" });
    desk.navigateTo("pools");
    desk.selectDivision(division("Senior"));
    desk.run("generatePools");
    desk.navigateTo("teams");
    expect(desk.tournament?.pools.length).toBeGreaterThan(0);
    return opened;
  }

  it("asks first and, on no, leaves the team and the pools where they were", async () => {
    const { desk, asked, answers, division, team } = await withPools();
    answers.push(false);
    const pools = desk.tournament?.pools;
    teamDrag.teamId = team("Aces");
    expect(moveTeam(desk, team("Aces"), division("Senior"))).toBe(false);
    expect(asked).toEqual([
      "Move Aces to Senior? This will clear pools, matches, schedules, results, and playoffs for both divisions so they can be rebuilt.",
    ]);
    expect(divisionOf(desk, team("Aces"))).toBe(division("Open"));
    expect(desk.tournament?.pools).toEqual(pools);
    expect(teamDrag.teamId).toBe(team("Aces"));
  });

  it("on yes moves the team and clears both divisions' pools", async () => {
    const { desk, answers, division, team } = await withPools();
    answers.push(true);
    expect(moveTeam(desk, team("Aces"), division("Senior"))).toBe(true);
    expect(divisionOf(desk, team("Aces"))).toBe(division("Senior"));
    expect(desk.tournament?.pools).toEqual([]);
  });
});
