import { describe, expect, it } from "vitest";
import { findTeams } from "./findTeam";

const rows = [
  { id: "1", names: ["Dink Dynasty", "Ana Núñez", "Bo Li"] },
  { id: "2", names: ["Kitchen  Kings"] },
  { id: "3", names: ["Net Ninjas", "Chloé Martin"] },
];

describe("finding a team", () => {
  it.each([
    ["", ["1", "2", "3"]],
    ["   ", ["1", "2", "3"]],
    ["kings", ["2"]],
    ["KITCHEN kings", ["2"]],
    ["nunez", ["1"]],
    ["chloe", ["3"]],
    ["n", ["1", "2", "3"]],
    ["nobody", []],
  ])("%j finds %j", (typed, ids) => {
    expect(findTeams(rows, typed, (row) => row.names).map((row) => row.id)).toEqual(ids);
  });

  it("hands back the same list when nothing is typed", () => {
    expect(findTeams(rows, "", (row) => row.names)).toBe(rows);
  });
});
