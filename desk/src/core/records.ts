// The tournament record as the interface reads it from the core's JSON.
// Fields a stored record may lack are optional; fields the desk does not know
// are kept by the core and pass through untouched.

export interface Division {
  id: string;
  tournamentId: string;
  name: string;
  startTime: string;
  poolCount: number;
  poolRoundCount: number;
  warmupMinutes: number;
  gameMinutes: number;
  minimumRestMinutes: number;
  playoffTeamCount: number;
}

export interface Team {
  id: string;
  divisionId: string;
  name: string;
  /** When the team was marked present; absent while it is not. */
  checkedInAt?: string;
}

export interface Pool {
  id: string;
  divisionId: string;
  name: string;
  sortOrder: number;
}

export interface PoolMembership {
  poolId: string;
  teamId: string;
}

export interface Match {
  id: string;
  divisionId: string;
  matchType: "pool";
  poolId: string;
  roundNumber: number;
  teamAId: string;
  teamBId: string;
  status: "scheduled" | "completed";
  scheduledStartTime?: string;
  courtNumber?: number;
  scoreA?: number;
  scoreB?: number;
  /** Live state beside the plan: the court it was sent to, and when it was
   * called there (on deck), went on court and had its result entered. */
  liveCourtNumber?: number;
  calledAt?: string;
  onCourtAt?: string;
  resultAt?: string;
}

export type PlayoffStage =
  "Opening Round" | "Round of 16" | "Quarterfinals" | "Semifinals" | "Finals" | "Third Place";

export interface PlayoffMatch {
  id: string;
  divisionId: string;
  matchType: "playoff";
  roundNumber: number;
  status: "scheduled" | "completed";
  stage: PlayoffStage;
  bracketPosition: number;
  teamAId?: string;
  teamBId?: string;
  placeholderA: string;
  placeholderB: string;
  isBye?: boolean;
  sourceMatchAId?: string;
  sourceMatchBId?: string;
  winnerAdvancesToId?: string;
  winnerSlot?: "A" | "B";
  loserAdvancesToId?: string;
  loserSlot?: "A" | "B";
  winnerId?: string;
  scoreA?: number;
  scoreB?: number;
  /** Live state beside the plan: the court it was sent to, and when it was
   * called there (on deck), went on court and had its result entered. */
  liveCourtNumber?: number;
  calledAt?: string;
  onCourtAt?: string;
  resultAt?: string;
}

export interface PoolGenerationBaseline {
  poolCount: number;
  teamIds: string[];
  poolSizes: number[];
}

export interface PoolLayoutEntry {
  id: string;
  sortOrder: number;
  teamIds: string[];
}

export interface DivisionScheduleBaseline {
  poolCount: number;
  poolRoundCount: number;
  startTime: string;
  warmupMinutes: number;
  gameMinutes: number;
  minimumRestMinutes: number;
  teamIds: string[];
  pools: PoolLayoutEntry[];
}

export interface ScheduleGenerationBaseline {
  courtCount: number;
  divisions: Record<string, DivisionScheduleBaseline>;
}

export interface GenerationBaseline {
  pools: Record<string, PoolGenerationBaseline>;
  schedule?: ScheduleGenerationBaseline;
}

export interface Tournament {
  id: string;
  name: string;
  date: string;
  location: string;
  courtCount: number;
  createdAt: string;
  updatedAt: string;
  divisions: Division[];
  teams: Team[];
  pools: Pool[];
  poolMemberships: PoolMembership[];
  matches: Match[];
  playoffMatches: PlayoffMatch[];
  standingsDraws: Record<string, number>;
  generation?: GenerationBaseline;
  /** The courts taken out of service; absent while every court is in service. */
  courtsOutOfService?: number[];
}
