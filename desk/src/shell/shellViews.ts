// The shapes of the core's "heading" (the sidebar's tournament heading) and
// "contextBar" (the division tools above a section) views.
import type { ViewButton } from "../core/commands";

export interface Heading {
  name: string;
  date: string;
  location: string;
}

export interface ContextBarOption {
  value: string;
  label: string;
}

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
