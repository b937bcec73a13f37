// Each competition screen's answer from the real core has exactly the members
// its TypeScript shape declares, at every level the screen reads. The key
// lists are typed Record<keyof Shape, true>: the compiler rejects a list that
// misses or adds a member of the shape, and the test rejects an answer whose
// members differ from the list.
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { ViewButton } from "../state/desk.svelte";
import type { PoolCardView, PoolSectionView, PoolTeamView, PoolsView } from "../pools/poolsView";
import type { ScheduleRowView, ScheduleView } from "../schedule/scheduleView";
import type { ResultCardView, ResultsView, ScoreSideView } from "../results/resultsView";
import type {
  StandingsBlockView,
  StandingsCardView,
  StandingsRowView,
  StandingsView,
} from "../standings/standingsView";
import type {
  BracketColumnView,
  BracketView,
  PlayoffBlockView,
  PlayoffCardView,
  PlayoffSideView,
  PlayoffsView,
} from "../playoffs/playoffsView";
import { deskWithTeams, scheduledDesk } from "../testing/testDesk";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

type Keys<T> = Record<keyof T, true>;

function keysOf<T>(keys: Keys<T>): string[] {
  return Object.keys(keys).sort();
}

function membersOf(value: unknown): string[] {
  expect(value).toBeTypeOf("object");
  expect(value).not.toBeNull();
  return Object.keys(value as object).sort();
}

const button = keysOf<ViewButton>({ label: true, command: true, args: true, primary: true });

describe("the competition views match their TypeScript shapes", () => {
  it("on a scheduled day with results and brackets", async () => {
    const { desk } = await scheduledDesk(core, { Open: ["Aces", "Birdies", "Cobras", "Dinks"] });
    desk.navigateTo("playoffs");
    desk.command("generateBrackets");
    await desk.idle();

    desk.navigateTo("pools");
    const pools = desk.read("poolsView");
    expect(membersOf(pools)).toEqual(
      keysOf<PoolsView>({
        actionLabel: true,
        actionButton: true,
        showToolbar: true,
        body: true,
        nextButton: true,
        sections: true,
        panel: true,
        advice: true,
      }),
    );
    const section = pools.sections[0];
    expect(membersOf(section)).toEqual(
      keysOf<PoolSectionView>({
        divisionId: true,
        heading: true,
        teamCount: true,
        poolOptions: true,
        pools: true,
      }),
    );
    expect(membersOf(section?.pools[0])).toEqual(
      keysOf<PoolCardView>({ poolId: true, name: true, teamCount: true, teams: true }),
    );
    expect(membersOf(section?.pools[0]?.teams[0])).toEqual(
      keysOf<PoolTeamView>({ teamId: true, name: true, pickerLabel: true }),
    );

    desk.navigateTo("schedule");
    const schedule = desk.read("scheduleView");
    expect(membersOf(schedule)).toEqual(
      keysOf<ScheduleView>({
        showTop: true,
        heading: true,
        showToolbar: true,
        courtCount: true,
        showDisplayPicker: true,
        display: true,
        action: true,
        displayOptions: true,
        printLabel: true,
        nextButton: true,
        rows: true,
        rowCount: true,
        panel: true,
      }),
    );
    expect(schedule.printLabel).toBe("Print schedule");
    expect(schedule.displayOptions).toEqual([
      { value: "scheduled", label: "Scheduled" },
      { value: "all", label: "Show all" },
    ]);
    expect(membersOf(schedule.rows[0])).toEqual(
      keysOf<ScheduleRowView>({
        matchId: true,
        time: true,
        date: true,
        court: true,
        divisionName: true,
        matchLabel: true,
        teams: true,
        status: true,
        completed: true,
      }),
    );

    desk.navigateTo("results");
    const results = desk.read("resultsView", { round: "all" });
    expect(membersOf(results)).toEqual(
      keysOf<ResultsView>({
        showTop: true,
        heading: true,
        showRoundPicker: true,
        round: true,
        rounds: true,
        nextButton: true,
        cards: true,
        cardCount: true,
        panel: true,
      }),
    );
    const card = results.cards[0];
    expect(membersOf(card)).toEqual(
      keysOf<ResultCardView>({
        matchId: true,
        court: true,
        time: true,
        date: true,
        completed: true,
        unsaved: true,
        stored: true,
        teamA: true,
        teamB: true,
        message: true,
        footer: true,
      }),
    );
    expect(membersOf(card?.teamA)).toEqual(
      keysOf<ScoreSideView>({ parts: true, label: true, text: true }),
    );

    desk.navigateTo("standings");
    const standings = desk.read("standingsView");
    expect(membersOf(standings)).toEqual(
      keysOf<StandingsView>({
        showHeader: true,
        heading: true,
        nextButton: true,
        columns: true,
        blocks: true,
        panel: true,
      }),
    );
    const block = standings.blocks[0];
    expect(membersOf(block)).toEqual(
      keysOf<StandingsBlockView>({ divisionId: true, heading: true, cards: true }),
    );
    expect(membersOf(block?.cards[0])).toEqual(
      keysOf<StandingsCardView>({
        poolId: true,
        caption: true,
        title: true,
        matchesPlayed: true,
        rows: true,
      }),
    );
    expect(membersOf(block?.cards[0]?.rows[0])).toEqual(
      keysOf<StandingsRowView>({
        rank: true,
        teamId: true,
        teamName: true,
        wins: true,
        losses: true,
        pointsFor: true,
        pointsAgainst: true,
        differential: true,
        tone: true,
      }),
    );

    desk.navigateTo("playoffs");
    const playoffs = desk.read("playoffsView");
    expect(membersOf(playoffs)).toEqual(
      keysOf<PlayoffsView>({ header: true, contextBar: true, blocks: true, panel: true }),
    );
    expect(membersOf(playoffs.header)).toEqual(
      keysOf<PlayoffsView["header"]>({
        shown: true,
        narrowOnly: true,
        heading: true,
        action: true,
      }),
    );
    expect(membersOf(playoffs.header.action)).toEqual(button);
    expect(membersOf(playoffs.contextBar)).toEqual(
      keysOf<PlayoffsView["contextBar"]>({ regenerate: true, export: true }),
    );
    const bracketBlock = playoffs.blocks[0];
    expect(membersOf(bracketBlock)).toEqual(
      keysOf<PlayoffBlockView>({ divisionId: true, heading: true, bracket: true }),
    );
    expect(membersOf(bracketBlock?.bracket)).toEqual(
      keysOf<BracketView>({ layout: true, columns: true, columnCount: true }),
    );
    const column = bracketBlock?.bracket.columns[0];
    expect(membersOf(column)).toEqual(keysOf<BracketColumnView>({ title: true, cards: true }));
    expect(membersOf(column?.cards[0])).toEqual(
      keysOf<PlayoffCardView>({
        matchId: true,
        caption: true,
        stage: true,
        completed: true,
        editable: true,
        sides: true,
        action: true,
        note: true,
      }),
    );
    expect(membersOf(column?.cards[0]?.sides[0])).toEqual(
      keysOf<PlayoffSideView>({
        teamId: true,
        lines: true,
        seed: true,
        winner: true,
        scoreLabel: true,
        boxText: true,
        score: true,
      }),
    );
  });

  it("offer the next step of the day as the core's button before any division exists", async () => {
    const { desk } = await deskWithTeams(core, {});
    const steps = [
      ["pools", desk.read("poolsView").nextButton],
      ["schedule", desk.read("scheduleView").nextButton],
      ["sheets", desk.read("sheetsView", { round: "all" }).nextButton],
      ["results", desk.read("resultsView", { round: "all" }).nextButton],
      ["standings", desk.read("standingsView").nextButton],
    ] as const;
    for (const [, next] of steps) expect(membersOf(next)).toEqual(button);
    expect(steps.map(([screen, next]) => [screen, next?.label, next?.args["section"]])).toEqual([
      ["pools", "Schedule →", "schedule"],
      ["schedule", "Score sheets →", "sheets"],
      ["sheets", "Enter results →", "results"],
      ["results", "Standings →", "standings"],
      ["standings", "Playoffs →", "playoffs"],
    ]);
    expect(desk.read("scheduleView").printLabel).toBe("");
  });
});
