// The shape of the core's "podiumsView" (core/operations/podiums_view.h):
// the day's counts and each division's first, second and third place, or the
// empty panel.
import type { PanelView } from "./view_parts";

export interface PodiumPlaceView {
  /** 1, 2 or 3. */
  place: number;
  /** "First", "Second", "Third". */
  label: string;
  state: "decided" | "pending" | "vacant";
  teamId: string;
  /** The team's name, "to be decided", or "—" when nobody can take the place. */
  text: string;
}

export interface PodiumBlockView {
  divisionId: string;
  heading: string;
  /** Where the places stand: "Playoffs complete", "Pool play under way (no playoffs)", … */
  status: string;
  places: PodiumPlaceView[];
}

export interface PodiumsView {
  heading: string;
  /** "▤ Print results", or "" when there is nothing to print. */
  printLabel: string;
  /** Shown while the results PDF is made. */
  makingText: string;
  /** "24" "matches played", "16" "teams", "2" "divisions". */
  counts: { value: string; label: string }[];
  blocks: PodiumBlockView[];
  panel: PanelView | null;
}
