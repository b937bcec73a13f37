// A desk on the real core for the competition screens' tests: an in-memory
// store that records every save, a platform that says yes to every question,
// and a tournament built through the desk's own commands.
import type { Core } from "../core/core";
import type { Match } from "../core/records";
import { Desk } from "../state/desk.svelte";
import { MemoryRepository } from "../storage/testRepository";

export interface TestDesk {
  desk: Desk;
  store: MemoryRepository;
  /**
   * Waits for the saves queued so far; answers a counter of the saves that
   * reach the store after that.
   */
  savesSince(): Promise<() => Promise<number>>;
}

/** An open tournament with these divisions of teams, nothing generated yet. */
export async function deskWithTeams(
  core: Core,
  divisions: Record<string, string[]>,
): Promise<TestDesk> {
  const store = new MemoryRepository();
  let clock = Date.parse("2025-05-03T14:00:00.000Z");
  const desk = new Desk(core, store, {
    confirm: () => true,
    download: () => undefined,
    now: () => (clock += 1000),
  });
  desk.form = { name: "Spring Smash", date: "2025-05-03", location: "Gym", courts: "2" };
  await desk.createTournament();
  for (const [division, teams] of Object.entries(divisions)) {
    desk.run("addDivision", { name: division });
    for (const team of teams) desk.run("addTeam", { name: team });
  }
  await desk.idle();
  const savesSince = async () => {
    await desk.idle();
    const before = store.saves.length;
    return async () => {
      await desk.idle();
      return store.saves.length - before;
    };
  };
  return { desk, store, savesSince };
}

/** Pools and a schedule generated for every division. */
export async function scheduledDesk(
  core: Core,
  divisions: Record<string, string[]>,
): Promise<TestDesk> {
  const made = await deskWithTeams(core, divisions);
  made.desk.navigateTo("pools");
  made.desk.selectDivision("all");
  made.desk.command("generatePools");
  made.desk.navigateTo("schedule");
  made.desk.command("generateSchedule");
  await made.desk.idle();
  return made;
}

/** The open tournament's match of that id. */
export function matchOf(desk: Desk, matchId: string): Match | undefined {
  return desk.tournament?.matches.find((m) => m.id === matchId);
}

/** The list's item at that index; fails the test when there is none. */
export function itemAt<T>(list: readonly T[], index: number): T {
  const item = list[index];
  if (item === undefined) throw new Error(`no item ${index} in a list of ${list.length}`);
  return item;
}
