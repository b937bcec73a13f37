// What a court board window shows and when it reads it again. It opens the
// tournament it follows in a desk session of its own, straight from the
// store, and reads the core's board view through the view reader; it runs
// no command that changes a record and never saves. It reads again when the
// store tells of another window's write (`watch`), when a clock on the board
// turns (the view says when), and turns pages on the instant itself, so
// nothing accumulates over a day: one timer of each kind, one view held.
import { flushSync } from "svelte";
import type { Core } from "../core/core";
import type { DeskSession } from "../core/session";
import type { BoardResultView, BoardView } from "../core/views/board_view";
import { ViewReader } from "../state/viewReader.svelte";
import type { TournamentRepository } from "../storage/TournamentRepository";
import { pageAt, untilNextPage } from "./boardPages";

/** Timers as the board needs them: the page's, or a test's. */
export interface BoardClock {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(timer: unknown): void;
}

const PAGE_CLOCK: BoardClock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (timer) => globalThis.clearTimeout(timer as ReturnType<typeof setTimeout>),
};

// However far off the view's next change is, the board looks again within a
// minute (a machine waking from sleep finds its clocks right at once).
const LONGEST_WAIT = 60_000;

/**
 * The measures each repaint leaves in the page's performance timeline (read
 * by the benchmarks): the script of reading the view and updating the
 * board, and the instant its frame is painted.
 */
export const REPAINT_MEASURE = "kovarra:board-repaint";
export const PAINTED_MARK = "kovarra:board-painted";

function resultKey(r: BoardResultView): string {
  return `${r.matchId}\u0000${r.scoreA}\u0000${r.scoreB}`;
}

export class BoardFollower {
  readonly tournamentId: string;
  readonly #session: DeskSession;
  readonly #reader: ViewReader;
  readonly #repository: TournamentRepository;
  readonly #clock: BoardClock;

  #view = $state.raw<BoardView | null>(null);
  #page = $state(0);
  #announcement = $state("");
  // The results on the strip when it was last read: only others are announced.
  #known: Set<string> | null = null;
  #loading: Promise<void> | null = null;
  #again = false;
  #stopWatching: () => void = () => undefined;
  #changeTimer: unknown = null;
  #pageTimer: unknown = null;

  constructor(
    core: Core,
    repository: TournamentRepository,
    tournamentId: string,
    clock = PAGE_CLOCK,
  ) {
    this.tournamentId = tournamentId;
    this.#session = core.createSession();
    this.#repository = repository;
    this.#clock = clock;
    this.#reader = new ViewReader(
      this.#session,
      () => clock.now(),
      (sentence) => console.warn(sentence),
    );
  }

  /** The board as last read; null until the first reading. */
  get view(): BoardView | null {
    return this.#view;
  }

  /** The page of courts on show. */
  get page(): number {
    return this.#page;
  }

  /** The sentence the live region holds: the results that came in since the last reading. */
  get announcement(): string {
    return this.#announcement;
  }

  /** Reads the tournament and follows the store's changes from now on. */
  async start(): Promise<void> {
    this.#stopWatching = this.#repository.watch(() => void this.reload());
    await this.reload();
  }

  /** Stops every timer and the store's notices. */
  stop(): void {
    this.#stopWatching();
    this.#clock.clearTimeout(this.#changeTimer);
    this.#clock.clearTimeout(this.#pageTimer);
    this.#session.dispose();
  }

  /**
   * Reads the followed tournament from the store again and shows it. Notices
   * that come while a reading is under way lead to one more reading after it.
   */
  reload(): Promise<void> {
    if (this.#loading) {
      this.#again = true;
      return this.#loading;
    }
    this.#loading = (async () => {
      do {
        this.#again = false;
        await this.#readStore();
      } while (this.#again);
      this.#loading = null;
    })();
    return this.#loading;
  }

  async #readStore(): Promise<void> {
    let stored;
    try {
      stored = await this.#repository.get(this.tournamentId);
    } catch (failure) {
      // The board keeps what it shows; the next notice reads again.
      console.warn(failure);
      return;
    }
    // Opening may complete the record's baselines in the session: the
    // board reads from that copy and saves nothing.
    if (stored) this.#session.run("open", { tournament: stored });
    else this.#session.run("close");
    this.refresh();
  }

  /** Reads the board view again at the current instant and shows it. */
  refresh(): void {
    const start = globalThis.performance?.now();
    this.#reader.moveOn();
    const view = this.#reader.read("boardView");
    if (!view) return;
    this.#announce(view.results);
    this.#view = view;
    this.#turnPage();
    // The board is on screen before the next task: the repaint's script
    // ends here, and its frame follows.
    flushSync();
    if (start !== undefined && typeof performance.measure === "function") {
      // Only the last repaint is kept: a board open all day holds no history.
      performance.clearMeasures(REPAINT_MEASURE);
      performance.measure(REPAINT_MEASURE, { start, end: performance.now() });
      if (typeof requestAnimationFrame === "function") {
        requestAnimationFrame(() =>
          setTimeout(() => {
            performance.clearMarks(PAINTED_MARK);
            performance.mark(PAINTED_MARK);
          }, 0),
        );
      }
    }
    this.#clock.clearTimeout(this.#changeTimer);
    const wait = Math.min(LONGEST_WAIT, Math.max(0, view.nextChangeAt - this.#clock.now()));
    this.#changeTimer = this.#clock.setTimeout(() => this.refresh(), wait + 1);
  }

  #announce(results: BoardResultView[]): void {
    const keys = new Set(results.map(resultKey));
    const known = this.#known;
    this.#known = keys;
    if (!known) return;
    const fresh = results.filter((r) => !known.has(resultKey(r)));
    // Oldest first, as they came in.
    if (fresh.length > 0)
      this.#announcement = fresh
        .map((r) => r.announcement)
        .reverse()
        .join(" ");
  }

  #turnPage(): void {
    const view = this.#view;
    if (!view) return;
    const now = this.#clock.now();
    this.#page = pageAt(view, now);
    this.#clock.clearTimeout(this.#pageTimer);
    const wait = untilNextPage(view, now);
    this.#pageTimer =
      wait === null ? null : this.#clock.setTimeout(() => this.#turnPage(), wait + 1);
  }
}
