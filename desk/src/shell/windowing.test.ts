import { describe, expect, it } from "vitest";
import { DRAW_AHEAD, STEP_LIMIT, drawnAfter, gridColumns, spacerHeight } from "./windowing";

describe("drawing a long list in steps", () => {
  it.each([
    ["nothing more when the spacer is out of reach", { drawn: 40, gap: -5 }, 40],
    ["enough rows to fill the gap", { drawn: 40, gap: 500 }, 45],
    ["whole rows of a grid", { drawn: 40, gap: 250, columns: 3 }, 49],
    ["at least one row even for a sliver", { drawn: 40, gap: 1, columns: 2 }, 42],
    ["never more than one step at a time", { drawn: 40, gap: DRAW_AHEAD * 10 }, 40 + STEP_LIMIT],
    ["never past the end", { drawn: 990, gap: DRAW_AHEAD }, 1000],
    ["a list that shrank keeps its count within the list", { drawn: 80, total: 12, gap: 300 }, 12],
  ])("%s", (_name, reach, expected) => {
    expect(drawnAfter({ total: 1000, rowHeight: 100, columns: 1, ...reach })).toBe(expected);
  });

  it("keeps the scrollbar about the size of the waiting items", () => {
    expect(spacerHeight(0, 80, 1)).toBe(0);
    expect(spacerHeight(10, 80, 1)).toBe(800);
    expect(spacerHeight(10, 80, 3)).toBe(320);
  });

  it.each([
    ["none", 1],
    ["", 1],
    ["340px", 1],
    ["340px 340px 340px", 3],
    ["minmax(0px, 1fr) 200px", 2],
  ])("reads %j as %i columns", (template, columns) => {
    expect(gridColumns(template)).toBe(columns);
  });
});
