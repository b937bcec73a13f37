import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import { enterPoolScore, restorePoolScore, type ScoreSide } from "./poolScores";
import type { ResultCardView, ResultsView } from "../core/views/results_view";
import { itemAt, matchOf, scheduledDesk } from "../testing/testDesk";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const TEAMS = { Open: ["Aces", "Birdies", "Cobras", "Dinks"] };

function resultsView(desk: Desk): ResultsView {
  return desk.read("resultsView", { round: desk.resultRound });
}

function card(desk: Desk, matchId: string): ResultCardView {
  const found = resultsView(desk).cards.find((c) => c.matchId === matchId);
  if (!found) throw new Error(`no card for ${matchId}`);
  return found;
}

/** "status a:b" of the stored match. */
function stored(desk: Desk, matchId: string): string {
  const m = matchOf(desk, matchId);
  return `${m?.status} ${m?.scoreA ?? "-"}:${m?.scoreB ?? "-"}`;
}

/** Types into a box one edit at a time, as the browser reports them. */
function typeEdits(desk: Desk, matchId: string, side: ScoreSide, edits: string[]): string[] {
  return edits.map((text) => {
    enterPoolScore(desk, matchId, side, text);
    return stored(desk, matchId);
  });
}

describe("entering pool scores", () => {
  it("saves a fresh card's result only once both sides hold a valid pair", async () => {
    const { desk, savesSince } = await scheduledDesk(core, TEAMS);
    const id = itemAt(resultsView(desk).cards, 0).matchId;
    const saves = await savesSince();

    expect(typeEdits(desk, id, "A", ["1", "11"])).toEqual(["scheduled -:-", "scheduled -:-"]);
    expect(await saves()).toBe(0);
    expect(typeEdits(desk, id, "B", ["7"])).toEqual(["completed 11:7"]);
    expect(await saves()).toBe(1);

    expect(desk.poolDrafts[id]).toEqual({ scoreA: "11", scoreB: "7", message: "" });
    expect(card(desk, id)).toMatchObject({
      completed: true,
      message: "",
      teamA: { text: "11" },
      teamB: { text: "7" },
    });
  });

  it("records every valid intermediate pair while a stored result is corrected, and stores the last", async () => {
    const { desk, store, savesSince } = await scheduledDesk(core, TEAMS);
    const id = itemAt(resultsView(desk).cards, 0).matchId;
    typeEdits(desk, id, "A", ["11"]);
    typeEdits(desk, id, "B", ["7"]);
    // Drafts forgotten: the correction starts from the stored scores.
    desk.run("clearDrafts");
    const saves = await savesSince();

    expect(typeEdits(desk, id, "A", ["1", "12"])).toEqual(["completed 1:7", "completed 12:7"]);
    // Typed faster than a save: the newer copy replaced the waiting one.
    expect(await saves()).toBe(1);
    const stored = store.saves.at(-1)?.matches.find((m) => m.id === id);
    expect([stored?.scoreA, stored?.scoreB]).toEqual([12, 7]);
  });

  it.each([
    ["equal scores", "7", "A match must have one final winner."],
    ["a negative score", "-1", "Enter two non-negative whole-number scores."],
    ["a fraction", "2.5", "Enter two non-negative whole-number scores."],
    ["an emptied box", "", ""],
  ])("with %s keeps the stored result and shows %j", async (_, text, message) => {
    const { desk, savesSince } = await scheduledDesk(core, TEAMS);
    const id = itemAt(resultsView(desk).cards, 0).matchId;
    typeEdits(desk, id, "A", ["11"]);
    typeEdits(desk, id, "B", ["7"]);
    const saves = await savesSince();

    expect(typeEdits(desk, id, "A", [text])).toEqual(["completed 11:7"]);
    expect(await saves()).toBe(0);
    // The card does not read "Completed" over a pair that is not stored: it
    // says so and shows the stored result, also after leaving and returning.
    const unsaved = {
      message,
      completed: false,
      unsaved: true,
      stored: "Saved result: 11 – 7. Press Escape to bring it back.",
      teamA: { text },
      teamB: { text: "7" },
    };
    expect(card(desk, id)).toMatchObject(unsaved);
    desk.navigateTo("schedule");
    desk.navigateTo("results");
    expect(card(desk, id)).toMatchObject(unsaved);

    // Escape brings the stored result back into the boxes.
    restorePoolScore(desk, id);
    expect(card(desk, id)).toMatchObject({
      message: "",
      completed: true,
      unsaved: false,
      stored: "",
      teamA: { text: "11" },
      teamB: { text: "7" },
    });
    expect(await saves()).toBe(0);
  });

  it("keeps each match's draft to itself, across round filters", async () => {
    const { desk } = await scheduledDesk(core, TEAMS);
    const cards = resultsView(desk).cards;
    const first = itemAt(cards, 0);
    const second = itemAt(cards, 1);
    typeEdits(desk, first.matchId, "A", ["9"]);
    typeEdits(desk, second.matchId, "B", ["4"]);
    typeEdits(desk, first.matchId, "B", ["9"]);

    expect(desk.poolDrafts).toEqual({
      [first.matchId]: { scoreA: "9", scoreB: "9", message: "A match must have one final winner." },
      [second.matchId]: { scoreA: "", scoreB: "4", message: "" },
    });
    desk.resultRound = "1";
    const roundOne = resultsView(desk).cards;
    expect(roundOne.map((c) => [c.teamA.text, c.teamB.text, c.message])).toEqual([
      ["9", "9", "A match must have one final winner."],
      ["", "4", ""],
    ]);
    expect(stored(desk, first.matchId)).toBe("scheduled -:-");
  });

  it("rebuilds an unplayed bracket from a saved result within the same save", async () => {
    const { desk, savesSince } = await scheduledDesk(core, TEAMS);
    desk.command("generateBrackets");
    await desk.idle();
    const before = desk.tournament?.playoffMatches.map((m) => m.id);
    const id = itemAt(resultsView(desk).cards, 0).matchId;
    const saves = await savesSince();

    typeEdits(desk, id, "A", ["11"]);
    typeEdits(desk, id, "B", ["3"]);

    expect(await saves()).toBe(1);
    const after = desk.tournament?.playoffMatches.map((m) => m.id) ?? [];
    expect(after).toHaveLength(before?.length ?? -1);
    expect(after.some((playoffId) => before?.includes(playoffId))).toBe(false);
  });
});
