// The desk's sections with their labels and icons, and the order in which
// the previous and next buttons walk through them.

export type SectionId =
  | "overview"
  | "divisions"
  | "teams"
  | "pools"
  | "schedule"
  | "courts"
  | "sheets"
  | "results"
  | "standings"
  | "playoffs"
  | "podiums"
  | "export";

export interface Section {
  id: SectionId;
  label: string;
  icon: string;
}

/** The sections in the sidebar's order, then the export section. */
export const SECTIONS: readonly Section[] = [
  { id: "overview", label: "Overview", icon: "⌂" },
  { id: "divisions", label: "Divisions", icon: "◫" },
  { id: "teams", label: "Teams", icon: "♧" },
  { id: "pools", label: "Pools", icon: "◈" },
  { id: "schedule", label: "Schedule", icon: "◷" },
  { id: "courts", label: "Court desk", icon: "▦" },
  { id: "sheets", label: "Score sheets", icon: "▤" },
  { id: "results", label: "Enter results", icon: "✓" },
  { id: "standings", label: "Standings", icon: "↗" },
  { id: "playoffs", label: "Playoffs", icon: "◇" },
  { id: "podiums", label: "Final results", icon: "★" },
  { id: "export", label: "Export", icon: "↧" },
];

/** The sidebar's navigation: every section but export, which is a download there. */
export const SIDEBAR_SECTIONS = SECTIONS.filter((section) => section.id !== "export");

export interface SequenceEntry {
  id: SectionId | "tournaments";
  label: string;
}

/** The order of previous and next: the home screen, the sections, export. */
export const SECTION_SEQUENCE: readonly SequenceEntry[] = [
  { id: "tournaments", label: "Tournaments" },
  ...SECTIONS.map(({ id, label }) => ({ id, label })),
];

/** The entry `step` places from `section`, or undefined at either end. */
export function sequenceNeighbour(section: string, step: -1 | 1): SequenceEntry | undefined {
  const position = SECTION_SEQUENCE.findIndex((entry) => entry.id === section);
  if (position < 0) return undefined;
  return SECTION_SEQUENCE[position + step];
}

/** Goes to the previous (-1) or next (+1) entry of the section sequence. */
export function stepSection(
  desk: {
    readonly view: { section: string };
    navigateTo(section: string): void;
    closeTournament(): void;
  },
  step: -1 | 1,
): void {
  const entry = sequenceNeighbour(desk.view.section, step);
  if (!entry) return;
  if (entry.id === "tournaments") desk.closeTournament();
  else desk.navigateTo(entry.id);
}

/** The label of a section (or of the home screen). */
export function sectionLabel(section: string): string {
  return SECTION_SEQUENCE.find((entry) => entry.id === section)?.label ?? "";
}
