// The shape of the core's "poolsView": the pools action, which body to show,
// and the pool cards, grouped by division.
import type { PanelView, ViewButton, ViewOption } from "./view_parts";
import type { PoolAdviceView } from "./divisions_view";

export interface PoolTeamView {
  teamId: string;
  name: string;
  /** The accessible name of the row's pool picker: "Move {team} to pool". */
  pickerLabel: string;
}

export interface PoolCardView {
  poolId: string;
  name: string;
  teamCount: string;
  teams: PoolTeamView[];
}

/** A pool picker's choice. */
export type PoolOption = ViewOption;

/** A division's pool cards; heading and count only in all-divisions mode. */
export interface PoolSectionView {
  divisionId: string;
  heading: string;
  teamCount: string;
  poolOptions: PoolOption[];
  pools: PoolCardView[];
}

export interface PoolsView {
  actionLabel: string;
  /** The action with its icon: "⤨ {label}". */
  actionButton: string;
  showToolbar: boolean;
  body: "noDivisions" | "ready" | "pools";
  /** The step on to the schedule (wide layout only); null when none. */
  nextButton: ViewButton | null;
  sections: PoolSectionView[];
  panel: PanelView | null;
  /** Before pools exist, what each division in view makes; after, those whose pairings repeat. */
  advice: { divisionId: string; heading: string; advice: PoolAdviceView }[];
}
