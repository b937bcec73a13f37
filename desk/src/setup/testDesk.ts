// A desk over the real core for setup tests: an open tournament in a store in
// memory, and a confirmation that answers as scripted and records what it was
// asked.
import type { Core } from "../core/core";
import { MemoryRepository } from "../storage/testRepository";
import { Desk } from "../state/desk.svelte";

export interface TestDesk {
  desk: Desk;
  /** Every question the operator was asked, in order. */
  asked: string[];
  /** The answers the operator gives next, in order; no once they run out. */
  answers: boolean[];
}

/** A desk with the tournament "Spring" (2025-05-03) open on its overview. */
export async function openTestDesk(core: Core): Promise<TestDesk> {
  const asked: string[] = [];
  const answers: boolean[] = [];
  let clock = Date.parse("2025-05-03T14:00:00.000Z");
  const desk = new Desk(core, new MemoryRepository(), {
    confirm: (question) => {
      asked.push(question);
      return answers.shift() ?? false;
    },
    download: () => {},
    now: () => (clock += 1000),
  });
  desk.form = { name: "Spring", date: "2025-05-03", location: "", courts: "4" };
  await desk.createTournament();
  return { desk, asked, answers };
}
