// Each view's answer from the real core has exactly the members its
// TypeScript shape declares, at every level the screens read. The key
// lists are typed Record<keyof Shape, true>: the compiler rejects a list that
// misses or adds a member of the shape, and the test rejects an answer whose
// members differ from the list.
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { ViewButton } from "../core/views/view_parts";
import type {
  PoolCardView,
  PoolSectionView,
  PoolTeamView,
  PoolsView,
} from "../core/views/pools_view";
import type { ScheduleRowView, ScheduleView } from "../core/views/schedule_view";
import type { ResultCardView, ResultsView, ScoreSideView } from "../core/views/results_view";
import type {
  StandingsBlockView,
  StandingsCardView,
  StandingsRowView,
  StandingsView,
} from "../core/views/standings_view";
import type {
  BracketColumnView,
  BracketView,
  PlayoffBlockView,
  PlayoffCardView,
  PlayoffSideView,
  PlayoffsView,
} from "../core/views/playoffs_view";
import type { ContextBarView } from "../core/views/context_bar_view";
import type {
  DivisionCardView,
  DivisionSettingsView,
  DivisionsView,
} from "../core/views/divisions_view";
import type { Heading } from "../core/views/heading_view";
import type { HomeCard } from "../core/views/home_cards_view";
import type {
  OverviewFigure,
  OverviewReason,
  OverviewView,
  WorkflowStep,
} from "../core/views/overview_view";
import type { SheetCardView, SheetsView } from "../core/views/score_sheets_view";
import type { TeamGroupView, TeamRowView, TeamsView } from "../core/views/teams_view";
import type { PanelView, ViewOption } from "../core/views/view_parts";
import { deskWithTeams, openTestDesk, scheduledDesk } from "../testing/testDesk";
import type { PodiumBlockView, PodiumPlaceView, PodiumsView } from "../core/views/podiums_view";
import type {
  BoardCourtView,
  BoardMatchView,
  BoardResultView,
  BoardView,
  BoardWords,
} from "../core/views/board_view";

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
const panel = keysOf<PanelView>({ icon: true, heading: true, text: true, buttons: true });
const option = keysOf<ViewOption>({ value: true, label: true });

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
        code: true,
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
        code: true,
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
        differentialNote: true,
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
        reason: true,
      }),
    );

    desk.navigateTo("playoffs");
    const playoffs = desk.read("playoffsView");
    expect(membersOf(playoffs)).toEqual(
      keysOf<PlayoffsView>({
        header: true,
        contextBar: true,
        printLabel: true,
        blocks: true,
        panel: true,
      }),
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

    desk.navigateTo("podiums");
    const podiums = desk.read("podiumsView");
    expect(membersOf(podiums)).toEqual(
      keysOf<PodiumsView>({
        heading: true,
        printLabel: true,
        makingText: true,
        counts: true,
        blocks: true,
        panel: true,
      }),
    );
    expect(membersOf(podiums.counts[0])).toEqual(["label", "value"]);
    expect(membersOf(podiums.blocks[0])).toEqual(
      keysOf<PodiumBlockView>({ divisionId: true, heading: true, status: true, places: true }),
    );
    expect(membersOf(podiums.blocks[0]?.places[0])).toEqual(
      keysOf<PodiumPlaceView>({ place: true, label: true, state: true, teamId: true, text: true }),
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

describe("the setup views and the frame's views match their TypeScript shapes", () => {
  it("before the first division exists", async () => {
    const { desk } = await openTestDesk(core);
    desk.navigateTo("divisions");
    const divisions = desk.read("divisions");
    expect(membersOf(divisions?.firstDivision)).toEqual(
      keysOf<NonNullable<DivisionsView["firstDivision"]>>({
        heading: true,
        hint: true,
        importText: true,
      }),
    );
    desk.navigateTo("teams");
    const teams = desk.read("teams");
    expect(membersOf(teams?.emptyPanel)).toEqual(panel);
    desk.navigateTo("pools");
    const pools = desk.read("poolsView");
    expect(membersOf(pools.panel)).toEqual(panel);
  });

  it("on a scheduled day of two divisions", async () => {
    const { desk } = await scheduledDesk(core, {
      Open: ["Aces", "Birdies", "Cobras", "Dinks"],
      Senior: ["Eagles", "Falcons", "Gulls", "Herons"],
    });
    // A team added after the schedule gives the overview a reason to show.
    desk.selectDivision(desk.tournament?.divisions[0]?.id ?? "");
    desk.run("addTeam", { name: "Ibis" });
    await desk.idle();

    const cards = desk.read("homeCards", { tournaments: desk.list.tournaments });
    expect(membersOf(cards[0])).toEqual(
      keysOf<HomeCard>({
        id: true,
        date: true,
        name: true,
        location: true,
        divisions: true,
        teams: true,
        courts: true,
      }),
    );
    expect(membersOf(desk.read("heading"))).toEqual(
      keysOf<Heading>({ name: true, date: true, location: true }),
    );

    desk.navigateTo("overview");
    const overview = desk.read("overview");
    expect(membersOf(overview)).toEqual(
      keysOf<OverviewView>({
        name: true,
        location: true,
        date: true,
        figures: true,
        workflow: true,
        status: true,
        finish: true,
      }),
    );
    expect(membersOf(overview?.figures[0])).toEqual(
      keysOf<OverviewFigure>({ label: true, value: true }),
    );
    expect(membersOf(overview?.workflow[0])).toEqual(
      keysOf<WorkflowStep>({ step: true, label: true, section: true, done: true, mark: true }),
    );
    expect(membersOf(overview?.status)).toEqual(
      keysOf<NonNullable<OverviewView["status"]>>({ reasons: true, empty: true }),
    );
    expect(membersOf(overview?.status?.reasons[0])).toEqual(
      keysOf<OverviewReason>({ scope: true, id: true, heading: true, detail: true }),
    );

    desk.navigateTo("divisions");
    const divisions = desk.read("divisions");
    expect(membersOf(divisions)).toEqual(
      keysOf<DivisionsView>({
        cards: true,
        nextButton: true,
        importLabel: true,
        listHeading: true,
        firstDivision: true,
      }),
    );
    expect(membersOf(divisions?.nextButton)).toEqual(button);
    const current = divisions?.cards.find((card) => card.current);
    expect(membersOf(current)).toEqual(
      keysOf<DivisionCardView>({
        id: true,
        name: true,
        teamCount: true,
        teamCountText: true,
        current: true,
        poolAdvice: true,
        settings: true,
      }),
    );
    expect(membersOf(current?.settings)).toEqual(
      keysOf<DivisionSettingsView>({
        startTime: true,
        warmupMinutes: true,
        gameMinutes: true,
        minimumRestMinutes: true,
        poolCount: true,
        poolCountMax: true,
        poolRoundCount: true,
        poolRoundHint: true,
        playoffTeamCount: true,
      }),
    );

    desk.navigateTo("teams");
    desk.selectDivision(current?.id ?? "");
    const teams = desk.read("teams");
    expect(membersOf(teams)).toEqual(
      keysOf<TeamsView>({
        allDivisionsMode: true,
        panel: true,
        tournamentHasTeams: true,
        toolbar: true,
        emptyPanel: true,
        importLabel: true,
        addFirstLabel: true,
        addInAll: true,
        moveHint: true,
        groups: true,
        count: true,
        rows: true,
        moveOptions: true,
      }),
    );
    expect(membersOf(teams?.toolbar)).toEqual(
      keysOf<NonNullable<TeamsView["toolbar"]>>({
        divisionName: true,
        importTeams: true,
        nextButton: true,
      }),
    );
    const row = keysOf<TeamRowView>({
      id: true,
      position: true,
      name: true,
      poolName: true,
      poolVisible: true,
      divisionId: true,
      moveLabel: true,
      present: true,
      presentLabel: true,
    });
    expect(membersOf(teams?.rows[0])).toEqual(row);
    expect(membersOf(teams?.moveOptions[0])).toEqual(option);

    desk.selectDivision("all");
    const grouped = desk.read("teams");
    expect(membersOf(grouped?.groups[0])).toEqual(
      keysOf<TeamGroupView>({ divisionId: true, name: true, count: true, rows: true }),
    );
    expect(membersOf(grouped?.groups[0]?.rows[0])).toEqual(row);

    const bar = desk.read("contextBar");
    expect(membersOf(bar)).toEqual(
      keysOf<ContextBarView>({
        shown: true,
        filter: true,
        options: true,
        count: true,
        nextStep: true,
        poolActions: true,
        poolAction: true,
        bracketRegeneration: true,
        regenerate: true,
        exportButton: true,
      }),
    );
    expect(membersOf(bar?.options[0])).toEqual(option);
    expect(membersOf(bar?.nextStep)).toEqual(
      keysOf<NonNullable<ContextBarView["nextStep"]>>({ label: true, section: true }),
    );

    desk.navigateTo("sheets");
    const sheets = desk.read("sheetsView", { round: "all" });
    expect(membersOf(sheets)).toEqual(
      keysOf<SheetsView>({
        showHeader: true,
        heading: true,
        showActions: true,
        round: true,
        rounds: true,
        printLabel: true,
        nextButton: true,
        cards: true,
        cardCount: true,
        panel: true,
      }),
    );
    expect(membersOf(sheets.rounds[0])).toEqual(option);
    expect(membersOf(sheets.cards[0])).toEqual(
      keysOf<SheetCardView>({
        id: true,
        court: true,
        time: true,
        teamA: true,
        teamB: true,
        footer: true,
        code: true,
      }),
    );
  });
});

describe("the court board's view matches its TypeScript shape", () => {
  it("with a result in and the next matches planned", async () => {
    const { desk } = await scheduledDesk(core, { Open: ["Aces", "Birdies", "Cobras", "Dinks"] });
    desk.navigateTo("results");
    const card = desk.read("resultsView", { round: "all" }).cards[0];
    if (!card) throw new Error("no result card");
    desk.run("savePoolScore", { matchId: card.matchId, side: "A", text: "11" });
    desk.run("savePoolScore", { matchId: card.matchId, side: "B", text: "7" });
    await desk.idle();
    const board = desk.read("boardView");
    expect(membersOf(board)).toEqual(
      keysOf<BoardView>({
        phase: true,
        tournamentId: true,
        tournamentName: true,
        following: true,
        date: true,
        clock: true,
        message: true,
        courts: true,
        pageSize: true,
        pageCount: true,
        pageSeconds: true,
        pageLabels: true,
        results: true,
        podiums: true,
        nextChangeAt: true,
        words: true,
      }),
    );
    const court = board.courts.find((c) => c.next.length > 0);
    expect(membersOf(court)).toEqual(
      keysOf<BoardCourtView>({
        number: true,
        name: true,
        status: true,
        onCourt: true,
        onCourtFor: true,
        onDeck: true,
        next: true,
      }),
    );
    expect(membersOf(court?.next[0])).toEqual(
      keysOf<BoardMatchView>({ matchId: true, teamA: true, teamB: true, label: true, time: true }),
    );
    expect(membersOf(board.results[0])).toEqual(
      keysOf<BoardResultView>({
        matchId: true,
        teamA: true,
        teamB: true,
        scoreA: true,
        scoreB: true,
        winner: true,
        label: true,
        time: true,
        announcement: true,
      }),
    );
    expect(membersOf(board.words)).toEqual(
      keysOf<BoardWords>({
        onCourt: true,
        onDeck: true,
        next: true,
        free: true,
        results: true,
        podiums: true,
      }),
    );
  });
});
