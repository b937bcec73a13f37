import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import { PendingScore } from "./pendingScore.svelte";
import {
  enterPoolScore,
  poolScoreEntry,
  restorePoolScore,
  savePoolScore,
  type ScoreSide,
} from "./poolScores";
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

/** The saves that reached the store, as "a:b" of match `matchId`. */
function storedPairs(
  saves: { matches: { id: string; scoreA?: number; scoreB?: number }[] }[],
  matchId: string,
): string[] {
  return saves.map((record) => {
    const m = record.matches.find((match) => match.id === matchId);
    return `${m?.scoreA ?? "-"}:${m?.scoreB ?? "-"}`;
  });
}

describe("entering pool scores", () => {
  it("saves a fresh card's result only once the pair is whole and the card is done", async () => {
    const { desk, savesSince } = await scheduledDesk(core, TEAMS);
    const id = itemAt(resultsView(desk).cards, 0).matchId;
    const saves = await savesSince();

    expect(typeEdits(desk, id, "A", ["1", "11"])).toEqual(["scheduled -:-", "scheduled -:-"]);
    savePoolScore(desk, id);
    expect(typeEdits(desk, id, "B", ["7"])).toEqual(["scheduled -:-"]);
    expect(await saves()).toBe(0);
    // Until then the card says the pair is not saved yet.
    expect(card(desk, id)).toMatchObject({
      completed: false,
      unsaved: true,
      stored: "Not saved yet. Press Enter to save.",
      teamA: { text: "11" },
      teamB: { text: "7" },
    });

    savePoolScore(desk, id);
    expect(stored(desk, id)).toBe("completed 11:7");
    expect(await saves()).toBe(1);
    expect(desk.poolDrafts[id]).toEqual({ scoreA: "11", scoreB: "7", message: "" });
    expect(card(desk, id)).toMatchObject({
      completed: true,
      unsaved: false,
      message: "",
      teamA: { text: "11" },
      teamB: { text: "7" },
    });
  });

  // Regression: each keystroke used to save the pair it left, so 9-11 was
  // stored as a completed 9-1 (the wrong winner) on the way.
  it("never stores the 9-1 of a typed 9-11, nor the 1-7 of a corrected 12-7", async () => {
    const { desk, store, savesSince } = await scheduledDesk(core, TEAMS);
    const id = itemAt(resultsView(desk).cards, 0).matchId;
    const pending = new PendingScore(
      poolScoreEntry(
        () => desk,
        () => id,
      ),
      40,
    );
    const saves = await savesSince();
    const before = store.saves.length;

    for (const [side, text] of [
      ["A", "9"],
      ["B", "1"],
      ["B", "11"],
    ] as const) {
      pending.typed(side, text);
    }
    expect(stored(desk, id)).toBe("scheduled -:-");
    expect(pending.pending).toBe(true);
    // A pause without typing saves the whole pair.
    await new Promise((done) => setTimeout(done, 120));
    expect(pending.pending).toBe(false);
    expect(stored(desk, id)).toBe("completed 9:11");
    expect(await saves()).toBe(1);

    // Correcting 9-11 into 12-11: the 1 of 12 comes first; Enter saves.
    for (const text of ["", "1", "12"]) pending.typed("A", text);
    expect(stored(desk, id)).toBe("completed 9:11");
    pending.settle();
    expect(stored(desk, id)).toBe("completed 12:11");
    await desk.idle();
    expect(storedPairs(store.saves.slice(before), id)).toEqual(["9:11", "12:11"]);
    // Nothing is left to save: the pause that was running does nothing.
    await new Promise((done) => setTimeout(done, 120));
    expect(await saves()).toBe(2);
  });

  it("saves when the focus leaves the pair, not when it moves between its boxes", async () => {
    const { desk, savesSince } = await scheduledDesk(core, TEAMS);
    const id = itemAt(resultsView(desk).cards, 0).matchId;
    const pending = new PendingScore(
      poolScoreEntry(
        () => desk,
        () => id,
      ),
      60_000,
    );
    // The other box of the pair, and the focus moving to it or out of the page.
    const inside = { id: "B" } as unknown as EventTarget;
    const boxes = { contains: (node: Node | null) => node === inside };
    const leaving = (to: EventTarget | null) => ({ relatedTarget: to });
    const saves = await savesSince();

    pending.typed("A", "11");
    pending.left(leaving(null), boxes);
    // A half pair: nothing to save, and nothing pending any more.
    expect(stored(desk, id)).toBe("scheduled -:-");
    pending.typed("B", "4");
    pending.left(leaving(inside), boxes);
    expect(pending.pending).toBe(true);
    expect(stored(desk, id)).toBe("scheduled -:-");
    pending.left(leaving(null), boxes);
    expect(stored(desk, id)).toBe("completed 11:4");
    expect(await saves()).toBe(1);

    // Escape abandons a typed pair: nothing is saved, the result stays.
    pending.typed("B", "13");
    pending.drop();
    pending.settle();
    expect(stored(desk, id)).toBe("completed 11:4");
    expect(card(desk, id)).toMatchObject({ completed: true, teamB: { text: "4" } });
    expect(await saves()).toBe(1);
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
    savePoolScore(desk, id);
    const saves = await savesSince();

    expect(typeEdits(desk, id, "A", [text])).toEqual(["completed 11:7"]);
    savePoolScore(desk, id);
    expect(stored(desk, id)).toBe("completed 11:7");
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
    savePoolScore(desk, id);

    expect(await saves()).toBe(1);
    const after = desk.tournament?.playoffMatches.map((m) => m.id) ?? [];
    expect(after).toHaveLength(before?.length ?? -1);
    expect(after.some((playoffId) => before?.includes(playoffId))).toBe(false);
  });
});
