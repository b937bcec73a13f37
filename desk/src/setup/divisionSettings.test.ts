import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import { applySetting, type SettingField } from "./divisionSettings";
import { openTestDesk } from "../testing/testDesk";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

/** Divisions Open and Senior, Senior current. */
async function twoDivisions() {
  const { desk } = await openTestDesk(core);
  desk.run("addDivision", { name: "Open" });
  desk.run("addDivision", { name: "Senior" });
  return desk;
}

describe("applying a division setting", () => {
  it.each<[string, SettingField, string, string, unknown]>([
    ["0 pools stores 1", "poolCount", "0", "1", 1],
    ["an emptied warm-up stores 0", "warmupMinutes", "", "0", 0],
    ["a fraction is stored as typed", "gameMinutes", "12.5", "12.5", 12.5],
    [
      "a start time is stored as typed",
      "startTime",
      "2025-05-03T11:30",
      "2025-05-03T11:30",
      "2025-05-03T11:30",
    ],
  ])("%s and the field shows it", async (_, field, typed, shown, stored) => {
    const desk = await twoDivisions();
    expect(applySetting(desk, field, typed)).toBe(shown);
    const senior = desk.tournament?.divisions.find((d) => d.name === "Senior");
    expect(senior?.[field]).toEqual(stored);
  });

  it("changes only the current division", async () => {
    const desk = await twoDivisions();
    applySetting(desk, "poolRoundCount", "3");
    const rounds = desk.tournament?.divisions.map((d) => [d.name, d.poolRoundCount]);
    expect(rounds).toEqual([
      ["Open", 6],
      ["Senior", 3],
    ]);
  });

  it("an emptied start time stores empty text and sorts the division last", async () => {
    const desk = await twoDivisions();
    applySetting(desk, "startTime", "2025-05-03T08:00");
    const order = () => desk.read("divisions")?.cards.map((c) => c.name);
    expect(order()).toEqual(["Senior", "Open"]);
    expect(applySetting(desk, "startTime", "")).toBe("");
    expect(order()).toEqual(["Open", "Senior"]);
  });
});
