import { beforeAll, beforeEach, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import { deskWithTeams, itemAt } from "../testing/testDesk";
import { dropDraggedTeam } from "./poolMoves";
import { teamDrag } from "../setup/teamDrag.svelte";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

// One drag at a time per window: each test starts with none.
beforeEach(() => {
  teamDrag.teamId = null;
});

const DIVISIONS = {
  Open: ["Aces", "Birdies", "Cobras", "Dinks"],
  Senior: ["Eagles", "Falcons", "Gulls", "Herons"],
};

/** Every pool card in view as "Name: count [teams]", by pool id. */
function cards(desk: Desk) {
  const view = desk.read("poolsView");
  return view.sections.flatMap((s) =>
    s.pools.map((p) => ({
      division: s.heading,
      poolId: p.poolId,
      text: `${p.name}: ${p.teamCount} [${p.teams.map((t) => t.name).join(", ")}]`,
      teamIds: p.teams.map((t) => t.teamId),
    })),
  );
}

async function pooled() {
  const made = await deskWithTeams(core, DIVISIONS);
  made.desk.navigateTo("pools");
  made.desk.selectDivision("all");
  made.desk.command("generatePools");
  await made.desk.idle();
  const all = cards(made.desk);
  const open = all.filter((c) => c.division === "Open");
  const senior = all.filter((c) => c.division === "Senior");
  return { ...made, open, senior };
}

describe("moving teams between pools", () => {
  it("drops the dragged team on another pool of its division, saves once and forgets it", async () => {
    const { desk, open, savesSince } = await pooled();
    const from = itemAt(open, 0);
    const to = itemAt(open, 1);
    const team = itemAt(from.teamIds, 0);
    const saves = await savesSince();

    teamDrag.teamId = team;
    dropDraggedTeam(desk, to.poolId);

    expect(await saves()).toBe(1);
    expect(teamDrag.teamId).toBeNull();
    const after = cards(desk).filter((c) => c.division === "Open");
    expect(after.find((c) => c.poolId === from.poolId)?.teamIds).toEqual(from.teamIds.slice(1));
    expect(after.find((c) => c.poolId === to.poolId)?.teamIds).toContain(team);
    expect(after.map((c) => c.text.split(" [")[0])).toEqual(["Pool A: 1 teams", "Pool B: 3 teams"]);
    expect(desk.read("poolsView").actionLabel).toBe("Re-generate all");
  });

  it.each([
    ["its own pool", "own", null],
    ["a pool of another division", "other", "Teams can only move within their division."],
  ])("leaves the pools as they are on %s", async (_, target, error) => {
    const { desk, open, senior, savesSince } = await pooled();
    const before = cards(desk);
    const shown = desk.notices.current;
    const team = itemAt(itemAt(open, 0).teamIds, 0);
    const saves = await savesSince();

    teamDrag.teamId = team;
    dropDraggedTeam(desk, itemAt(target === "own" ? open : senior, 0).poolId);

    expect(await saves()).toBe(0);
    expect(cards(desk)).toEqual(before);
    expect(desk.notices.current).toEqual(error ? { text: error, error: true } : shown);
  });

  it("ignores a drop when no team is being dragged", async () => {
    const { desk, open, savesSince } = await pooled();
    const before = cards(desk);
    const saves = await savesSince();
    dropDraggedTeam(desk, itemAt(open, 1).poolId);
    expect(await saves()).toBe(0);
    expect(cards(desk)).toEqual(before);
  });
});
