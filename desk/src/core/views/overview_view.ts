// The shape of the core's "overview": the tournament's figures, the day's
// workflow and, once pools exist, what the generations would change.
import type { FinishView } from "./courts_view";

export interface OverviewFigure {
  label: string;
  value: number;
}

export interface WorkflowStep {
  step: number;
  label: string;
  section: string;
  done: boolean;
  mark: string;
}

export interface OverviewReason {
  scope: string;
  id: string;
  heading: string;
  detail: string;
}

export interface OverviewView {
  name: string;
  location: string;
  date: string;
  figures: OverviewFigure[];
  workflow: WorkflowStep[];
  status: { reasons: OverviewReason[]; empty: string } | null;
  /** The projected finish of every division and of the day. */
  finish: FinishView;
}
