// Tournaments for the standings and playoffs screens' tests, built on the
// real core through the desk's own commands: one division in one pool, every
// pool match played, and (for playoffs) the bracket generated.
import type { Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import { deskWithTeams, type TestDesk } from "../results/testDesk";
import type { PlayoffCardView } from "./playoffsView";

/**
 * One division "Open" of these teams in a single pool with its schedule, each
 * pool match won 11–5 by the side `winner` names, and `playoffTeamCount` set.
 */
export async function playedPool(
  core: Core,
  teams: string[],
  winner: (a: string, b: string) => string,
  playoffTeamCount = 2,
): Promise<TestDesk> {
  const made = await deskWithTeams(core, { Open: teams });
  const { desk } = made;
  desk.run("changeDivisionSetting", { field: "poolCount", value: 1 });
  desk.run("changeDivisionSetting", { field: "playoffTeamCount", value: playoffTeamCount });
  desk.run("generatePools");
  desk.run("generateSchedule");
  const name = (id: string | null | undefined) =>
    desk.tournament?.teams.find((t) => t.id === id)?.name ?? "";
  for (const match of desk.tournament?.matches ?? []) {
    const a = name(match.teamAId);
    const aWins = winner(a, name(match.teamBId)) === a;
    desk.run("savePoolScore", { matchId: match.id, side: "A", text: aWins ? "11" : "5" });
    desk.run("savePoolScore", { matchId: match.id, side: "B", text: aWins ? "5" : "11" });
  }
  await desk.idle();
  return made;
}

/** Pool play decided by the order of `teams` (earlier beats later), then the bracket built. */
export async function bracketDesk(
  core: Core,
  teams: string[],
  playoffTeamCount: number,
): Promise<TestDesk> {
  const made = await playedPool(
    core,
    teams,
    (a, b) => (teams.indexOf(a) < teams.indexOf(b) ? a : b),
    playoffTeamCount,
  );
  made.desk.navigateTo("playoffs");
  made.desk.selectDivision(made.desk.view.currentDivisionId);
  made.desk.run("generateBrackets");
  await made.desk.idle();
  return made;
}

/** Every card of the playoffs screen, with the title of the column it stands in. */
export function playoffCards(desk: Desk): (PlayoffCardView & { column: string })[] {
  const view = desk.read("playoffsView");
  return view.blocks.flatMap((block) =>
    block.bracket.columns.flatMap((column) =>
      column.cards.map((card) => ({ ...card, column: column.title })),
    ),
  );
}
