import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import { scheduledDesk } from "../testing/testDesk";
import { BoardFollower, type BoardClock } from "./BoardFollower.svelte";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

/** A clock whose time moves only when told, running the timers that fall due. */
class TestClock implements BoardClock {
  #now: number;
  #timers = new Map<number, { at: number; run: () => void }>();
  #next = 1;
  constructor(now: number) {
    this.#now = now;
  }
  now(): number {
    return this.#now;
  }
  setTimeout(run: () => void, ms: number): unknown {
    const id = this.#next++;
    this.#timers.set(id, { at: this.#now + ms, run });
    return id;
  }
  clearTimeout(timer: unknown): void {
    this.#timers.delete(timer as number);
  }
  get pending(): number {
    return this.#timers.size;
  }
  /** Moves on `ms`, running each timer at its instant; answers how many ran. */
  advance(ms: number): number {
    const end = this.#now + ms;
    let ran = 0;
    for (;;) {
      const due = [...this.#timers.entries()].sort((a, b) => a[1].at - b[1].at)[0];
      if (!due || due[1].at > end) break;
      this.#timers.delete(due[0]);
      this.#now = due[1].at;
      due[1].run();
      ran++;
    }
    this.#now = end;
    return ran;
  }
}

describe("a court board window", () => {
  it("follows the desk's results, announcing only new ones, and never saves", async () => {
    const { desk, store } = await scheduledDesk(core, { Open: ["Aces", "Birdies", "Cobras"] });
    const id = desk.openId;
    const clock = new TestClock(Date.parse("2025-05-03T13:30:00.000Z"));
    const board = new BoardFollower(core, store, id, clock);
    await board.start();
    expect(board.view?.phase).toBe("planned");
    expect(board.view?.following).toBe("Court board · Spring Smash");
    expect(board.view?.courts.map((c) => c.name)).toEqual(["Court 1", "Court 2"]);
    expect(board.announcement).toBe("");

    desk.navigateTo("results");
    const card = desk.read("resultsView", { round: "all" }).cards[0];
    if (!card) throw new Error("no result card");
    desk.run("savePoolScore", { matchId: card.matchId, side: "A", text: "11" });
    desk.run("savePoolScore", { matchId: card.matchId, side: "B", text: "7" });
    await desk.idle();
    const saves = store.saves.length;
    store.announce();
    await board.reload();
    expect(board.view?.phase).toBe("live");
    expect(board.view?.results.map((r) => r.matchId)).toEqual([card.matchId]);
    expect(board.announcement).toContain(`${card.teamA.parts.join(" / ")} 11`);

    // Reading again without a new result announces nothing new.
    const said = board.announcement;
    store.announce();
    await board.reload();
    expect(board.announcement).toBe(said);

    // An hour on the board's own clock: it reads again as its clocks turn,
    // holds at most its two timers, and the store sees no write.
    const ran = clock.advance(60 * 60 * 1000 + 1000);
    expect(ran).toBeGreaterThanOrEqual(60);
    expect(clock.pending).toBeLessThanOrEqual(2);
    expect(board.view?.clock).toBe(
      new Date(clock.now())
        .toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" })
        .replace(/\s/, " "),
    );
    expect(store.saves.length).toBe(saves);
    board.stop();
    expect(clock.pending).toBe(0);
  });

  it("says so when the tournament it follows is not stored", async () => {
    const { store } = await scheduledDesk(core, { Open: ["Aces", "Birdies"] });
    const board = new BoardFollower(core, store, "gone", new TestClock(0));
    await board.start();
    expect(board.view?.phase).toBe("missing");
    expect(board.view?.message).not.toBe("");
    board.stop();
  });
});
