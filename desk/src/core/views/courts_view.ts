// The shapes of the core's Court desk answers ("courtsView", and the
// projected finish the overview carries too): what is on each court, the
// Ready now list, the matches waiting for check-in, the counts and the
// projected finish. Written by core/operations/courts_view.cc.

/** A match on a court card: on court (with its running time) or on deck. */
export interface LiveCardView {
  matchId: string;
  code: string;
  playoff: boolean;
  teamA: string;
  teamB: string;
  /** Each team's players, one a line. */
  teamAParts: string[];
  teamBParts: string[];
  /** The accessible labels of the card's two score boxes. */
  scoreLabelA: string;
  scoreLabelB: string;
  divisionName: string;
  /** "Pool A · Round 2", or the playoff stage. */
  matchLabel: string;
  /** When it was called to the court, "9:05 AM". */
  calledAt: string;
  /** The instant it went on court (milliseconds); null while on deck. */
  onCourtSince: number | null;
  /** Time on court at the view's instant, "12:05"; empty while on deck. */
  elapsed: string;
  /** Time on court turns amber past these minutes, red past the second. */
  amberAfterMinutes: number;
  redAfterMinutes: number;
  /** "", "amber" or "red" at the view's instant. */
  tone: "" | "amber" | "red";
}

/** The last result on a court. */
export interface PreviousResultView {
  matchId: string;
  code: string;
  teams: string;
  /** "11 – 7" */
  score: string;
  resultTime: string;
}

export interface CourtCardView {
  number: number;
  /** "Court 3" */
  label: string;
  inService: boolean;
  /** The service toggle's text: "Out of service" or "Back in service". */
  serviceLabel: string;
  /** In service with nothing on deck: a ready match can be sent here. */
  canSend: boolean;
  onCourt: LiveCardView | null;
  onDeck: LiveCardView | null;
  previous: PreviousResultView | null;
}

/** A match of the Ready now list. */
export interface QueueRowView {
  matchId: string;
  code: string;
  teams: string;
  divisionName: string;
  matchLabel: string;
  /** The planned start and court, "9:30 AM" and "C3"; empty without a plan. */
  plannedTime: string;
  plannedCourt: string;
}

/** A match ready but for check-in. */
export interface WaitingRowView extends QueueRowView {
  /** "waiting for: Lee / Ng" */
  waitingFor: string;
}

export interface CourtCountsView {
  toDo: number;
  ready: number;
  onDeck: number;
  onCourt: number;
  done: number;
}

export interface DivisionFinishView {
  divisionId: string;
  name: string;
  /** "Pool play ends 1:40 PM", "Pool play done"; empty without pool matches. */
  poolPlay: string;
  /** "Playoffs end 3:10 PM", "Playoffs done"; empty without a bracket. */
  playoffs: string;
  poolPlayEnd: number | null;
  playoffsEnd: number | null;
}

export interface FinishView {
  divisions: DivisionFinishView[];
  /** "Day ends 3:10 PM", "Every match is done", or empty. */
  day: string;
  dayEnd: number | null;
}

export interface CourtsView {
  /** "All Divisions" or the division's name. */
  heading: string;
  counts: CourtCountsView;
  /** "12 to do · 4 ready · 2 on deck · 3 on court · 40 done" */
  countsText: string;
  courts: CourtCardView[];
  ready: QueueRowView[];
  waiting: WaitingRowView[];
  /** The courts a ready match can be sent to, ascending. */
  freeCourts: number[];
  finish: FinishView;
  /** The instant the view was worked out at (milliseconds). */
  now: number;
}
