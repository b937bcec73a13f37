// The shape of the core's "boardView": the court board at one instant (per
// court what is on court, on deck and next; the latest results; podiums), and
// when its clocks next change.
export interface BoardMatchView {
  matchId: string;
  teamA: string;
  teamB: string;
  /** "Open · Pool A · Round 2", "Open · Semifinals". */
  label: string;
  /** A planned match's planned start ("9:30 AM"), else "". */
  time: string;
}

export interface BoardCourtView {
  number: string;
  name: string;
  /** "Out of service", or "". */
  status: string;
  onCourt: BoardMatchView | null;
  /** "12 min" while a match is on court. */
  onCourtFor: string;
  onDeck: BoardMatchView | null;
  /** The next planned matches of the court (several before anything is live). */
  next: BoardMatchView[];
}

export interface BoardResultView {
  matchId: string;
  teamA: string;
  teamB: string;
  scoreA: string;
  scoreB: string;
  /** "A", "B" or "". */
  winner: string;
  label: string;
  time: string;
  /** What a screen reader hears when the result is new. */
  announcement: string;
}

export interface BoardPlaceView {
  place: string;
  team: string;
}

export interface BoardPodiumView {
  divisionId: string;
  heading: string;
  places: BoardPlaceView[];
}

export interface BoardWords {
  onCourt: string;
  onDeck: string;
  next: string;
  free: string;
  results: string;
  podiums: string;
}

export type BoardPhase = "missing" | "empty" | "planned" | "live" | "finished";

export interface BoardView {
  phase: BoardPhase;
  tournamentId: string;
  tournamentName: string;
  /** "Court board · {tournament}". */
  following: string;
  date: string;
  /** The local time at the instant read. */
  clock: string;
  /** What the board says instead of courts ("missing", "empty", "finished"). */
  message: string;
  courts: BoardCourtView[];
  /** Courts per page, and pages; a page lasts `pageSeconds`. */
  pageSize: number;
  pageCount: number;
  pageSeconds: number;
  /** "Courts 13–24 of 24" per page on a paged board; one "" otherwise. */
  pageLabels: string[];
  /** Newest first. */
  results: BoardResultView[];
  podiums: BoardPodiumView[];
  /** When (milliseconds) a clock on the board next changes: read the view again then. */
  nextChangeAt: number;
  words: BoardWords;
}
