// The shape of the core's "teams": the team rows with their positions and
// pools, grouped by division in all-divisions mode, and the empty states.
import type { PanelView, ViewButton, ViewOption } from "./view_parts";

export interface TeamRowView {
  id: string;
  position: string;
  name: string;
  poolName: string;
  poolVisible: boolean;
  divisionId: string;
  moveLabel: string;
  /** The team is checked in. */
  present: boolean;
  /** The check-in toggle's accessible name: "{team} is here". */
  presentLabel: string;
}

export interface TeamGroupView {
  divisionId: string;
  name: string;
  count: string;
  rows: TeamRowView[];
}

/** A "Move to division" choice. */
export type DivisionOption = ViewOption;

export interface TeamsView {
  allDivisionsMode: boolean;
  /** Which of the screen's bodies to show. */
  panel: "groups" | "noTeams" | "rows" | "emptyDivision" | "noDivision";
  tournamentHasTeams: boolean;
  toolbar: {
    divisionName: string;
    importTeams: boolean;
    /** The step on to the pools; null when the toolbar offers none. */
    nextButton: ViewButton | null;
  } | null;
  /** The empty state's icon, heading and text; its only core button is "Go to divisions". */
  emptyPanel: PanelView | null;
  /** The import action's label, in the toolbar and the empty states. */
  importLabel: string;
  /** The empty division's action that focuses the new team's name. */
  addFirstLabel: string;
  /** In all-divisions mode: adding a team starts by choosing its division. */
  addInAll: { hint: string; chooserLabel: string; button: string } | null;
  /** In all-divisions mode with teams: how a team moves to another division. */
  moveHint: string;
  groups: TeamGroupView[];
  count: string;
  rows: TeamRowView[];
  moveOptions: DivisionOption[];
}
