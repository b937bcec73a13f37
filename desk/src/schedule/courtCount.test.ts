import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import { itemAt, scheduledDesk } from "../testing/testDesk";
import { editCourtCount } from "./courtCount";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const courts = (desk: Desk) => desk.read("scheduleView").courtCount;

const WHOLE = "Enter a whole number of courts, at least 1.";

describe("the Courts box", () => {
  // The tournament starts with 2 courts. `counts` is the court count after
  // each edit in `typed`; `box` what the box shows, and the tournament keeps,
  // once the last edit is completed.
  it.each([
    { typed: ["1", "12"], counts: [1, 12], box: "12", error: undefined },
    { typed: ["0"], counts: [2], box: "2", error: WHOLE },
    { typed: ["3", "3.", "3.5"], counts: [3, 3, 3], box: "3", error: WHOLE },
    { typed: [""], counts: [2], box: "2", error: WHOLE },
  ])("typing $typed completes as $box", async ({ typed, counts, box, error }) => {
    const { desk, savesSince } = await scheduledDesk(core, { Open: ["A", "B", "C", "D"] });
    const before = desk.read("scheduleView").rows;
    const saves = await savesSince();

    const seen = typed.map((text) => {
      expect(editCourtCount(desk, text, false)).toBe(text);
      return courts(desk);
    });
    expect(seen).toEqual(counts);
    expect(await saves()).toBe(0);

    expect(editCourtCount(desk, itemAt(typed, typed.length - 1), true)).toBe(box);
    expect(await saves()).toBe(1);
    expect(desk.tournament?.courtCount).toBe(Number(box));
    if (error) expect(desk.notices.current).toEqual({ text: error, error: true });
    // The schedule waits for the next generation.
    expect(desk.read("scheduleView").rows).toEqual(before);
  });
});
