// The shape of the core's "contextBar": the division tools above a section.
import type { ViewButton, ViewOption } from "./view_parts";

/** The division chooser's choice: "all" or a division's id. */
export type ContextBarOption = ViewOption;

export interface ContextBarView {
  shown: boolean;
  filter: string;
  options: ContextBarOption[];
  count: string;
  nextStep: { label: string; section: string } | null;
  poolActions: boolean;
  poolAction: string;
  bracketRegeneration: boolean;
  regenerate: ViewButton | null;
  exportButton: boolean;
}
