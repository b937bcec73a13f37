import { beforeAll, describe, expect, it } from "vitest";
import { render } from "svelte/server";
import { loadCore, type Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import PlayoffsScreen from "./PlayoffsScreen.svelte";
import type { PlayoffCardView } from "../core/views/playoffs_view";
import { buttons, headings, pageText, scoreBoxes } from "./renderedHtml";
import { typePlayoffScore } from "./scoreBox";
import { bracketDesk, playoffCards } from "../testing/testDesk";

// Seeded by the pool, so the semifinals are Ann / Bo v Gus / Hal and Cy / Di v Ed / Flo.
const FOUR = ["Ann / Bo", "Cy / Di", "Ed / Flo", "Gus / Hal"];

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

function screen(desk: Desk, narrow = false): string {
  return render(PlayoffsScreen, { props: { desk, narrow } }).body;
}

function card(desk: Desk, stage: string, index = 0): PlayoffCardView {
  const found = playoffCards(desk).filter((c) => c.stage === stage)[index];
  if (!found) throw new Error(`no ${stage} card ${index}`);
  return found;
}

/** Types both scores of a card and presses its button, as the card does. */
function saveScores(desk: Desk, matchId: string, a: string, b: string): void {
  typePlayoffScore(desk, matchId, "A", a);
  typePlayoffScore(desk, matchId, "B", b);
  const action = playoffCards(desk).find((c) => c.matchId === matchId)?.action;
  if (!action) throw new Error("the card offers no button");
  desk.press(action, { matchId });
}

describe("a playoff score box", () => {
  let desk: Desk;
  let semi: string;
  beforeAll(async () => {
    ({ desk } = await bracketDesk(core, FOUR, 4));
    semi = card(desk, "Semifinals").matchId;
    typePlayoffScore(desk, semi, "B", "9");
  });

  it.each([
    ["1x1", "11"],
    ["-7", "7"],
    ["2.5", "25"],
    ["", ""],
  ])("typed as %j holds %j, and the other side keeps its draft", (typed, kept) => {
    expect(typePlayoffScore(desk, semi, "A", typed)).toBe(kept);
    expect(scoreBoxes(screen(desk)).slice(0, 2)).toEqual([
      { label: "Ann / Bo score", value: kept },
      { label: "Gus / Hal score", value: "9" },
    ]);
  });
});

describe("a playoff card", () => {
  it("saves a result, offers Update result, and saving the change moves the other team on", async () => {
    const { desk, store } = await bracketDesk(core, FOUR, 4);
    const semi = card(desk, "Semifinals").matchId;
    expect(card(desk, "Semifinals").action?.label).toBe("Save result");

    saveScores(desk, semi, "11", "4");
    await desk.idle();
    expect(desk.notices.current?.text).toBe("Playoff result saved and bracket advanced.");
    expect(store.saves.at(-1)?.playoffMatches.find((m) => m.id === semi)?.winnerId).toBe(
      card(desk, "Semifinals").sides[0].teamId,
    );
    let done = card(desk, "Semifinals");
    expect(done).toMatchObject({ completed: true, editable: false });
    expect(done.sides.map((s) => [s.score, s.winner])).toEqual([
      ["11", true],
      ["4", false],
    ]);
    expect(done.action).toMatchObject({ label: "Update result", command: "editPlayoff" });
    expect(scoreBoxes(screen(desk)).map((b) => b.label)).toEqual([
      "Cy / Di score",
      "Ed / Flo score",
    ]);
    expect(card(desk, "Finals").sides[0].lines).toEqual(["Ann", "Bo"]);

    desk.press(done.action!, { matchId: semi });
    done = card(desk, "Semifinals");
    expect(done).toMatchObject({ editable: true });
    expect(done.action).toMatchObject({ label: "Update result", command: "savePlayoff" });
    const html = screen(desk);
    expect(scoreBoxes(html).slice(0, 2)).toEqual([
      { label: "Ann / Bo score", value: "11" },
      { label: "Gus / Hal score", value: "4" },
    ]);
    expect(buttons(html).slice(0, 2)).toEqual(["▤ Print brackets", "Update result"]);

    saveScores(desk, semi, "11", "13");
    await desk.idle();
    expect(card(desk, "Semifinals").sides.map((s) => s.winner)).toEqual([false, true]);
    expect(card(desk, "Finals").sides[0].lines).toEqual(["Gus", "Hal"]);
    expect(card(desk, "Third Place").sides[0].lines).toEqual(["Ann", "Bo"]);
  });

  it("keeps a typed score while other results are saved and the screen is left", async () => {
    const { desk } = await bracketDesk(core, FOUR, 4);
    const first = card(desk, "Semifinals", 0).matchId;
    typePlayoffScore(desk, first, "A", "9");
    saveScores(desk, card(desk, "Semifinals", 1).matchId, "11", "7");
    desk.navigateTo("standings");
    desk.navigateTo("playoffs");
    desk.selectDivision(desk.view.currentDivisionId);

    expect(scoreBoxes(screen(desk))).toEqual([
      { label: "Ann / Bo score", value: "9" },
      { label: "Gus / Hal score", value: "" },
    ]);
  });
});

describe("the playoffs screen", () => {
  it.each([
    [2, ["Finals"]],
    [4, ["Semifinals", "Finals"]],
  ])("with %i playoff teams heads its columns %j", async (teams, titles) => {
    const { desk } = await bracketDesk(core, FOUR, teams);
    const html = screen(desk);
    expect(headings(html, 2)).toEqual(["Open"]);
    expect(headings(html, 3)).toEqual(titles);
  });

  it("puts the Bronze match under the final and the regenerate button in the header only when narrow", async () => {
    const { desk } = await bracketDesk(core, FOUR, 4);
    const wide = pageText(screen(desk));
    expect(wide).toMatch(
      /Winner of Semifinals 1 Winner of Semifinals 2 Bronze Loser of Semifinal 1/,
    );
    expect(buttons(screen(desk))).not.toContain("↻ Regenerate bracket");
    expect(buttons(screen(desk, true))[0]).toBe("↻ Regenerate bracket");
  });
});
