// The import dialog's state: the source (a chosen file or pasted text), the
// latest inspection's review as the operator edits it, and the counts that
// decide whether it can be imported. Only the result of the latest
// inspection reaches the screen: each new source, edit of the paste area or
// closing of the dialog moves the inspection generation on, and older
// results are dropped.
import { getContext, setContext } from "svelte";
import type { Division, Tournament } from "../core/records";
import type { InspectionContext } from "./messages";
import { workerInspector, type Inspector } from "./inspector";
import type { ImportReview, ImportReviewRow } from "./review";

/** Pasted text is inspected once it has rested this long. */
export const PASTE_QUIET_MS = 120;

export const FILE_FALLBACK = "Could not inspect this file.";
export const PASTE_FALLBACK = "Could not inspect the pasted data.";

export const TEMPLATE_FILE = {
  fileName: "teams-template.csv",
  mediaType: "text/csv;charset=utf-8",
  text: "division,team\nMixed 3.5,Smith / Jones\nMixed 3.5,Davis / Chen",
};

type SourceMode = "none" | "file" | "text";

/** What the dialog needs of the desk. */
export interface ImportHost {
  readonly tournament: Tournament | null;
  readonly view: { section: string; divisionFilter: string };
  run(name: string, args: Record<string, unknown>): { changed: boolean };
}

/**
 * The key by which the screen counts new divisions: words of letters and
 * digits, lower-cased, apostrophes dropped, sorted. It expands no
 * abbreviation ("M 3.5" counts as new beside "Men's 3.5").
 */
export function screenDivisionKey(name: string): string {
  return name
    .trim()
    .toLowerCase()
    .replace(/['\u2019\u2018\u0060\u00b4]/g, "")
    .replace(/[^\p{L}\p{N}]+/gu, " ")
    .trim()
    .split(" ")
    .filter((word) => word !== "")
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))
    .join(" ");
}

const DIALOG = Symbol("import dialog");

/**
 * Makes the window's import dialog for the components inside the caller (the
 * shell); called while the caller is set up, so its state is read reactively.
 */
export function provideImportDialog(): ImportDialog {
  return setContext(DIALOG, new ImportDialog());
}

/** The window's import dialog, as the shell provided it. */
export function useImportDialog(): ImportDialog {
  const dialog = getContext<ImportDialog | undefined>(DIALOG);
  if (!dialog) throw new Error("No import dialog: an import control stands outside the shell.");
  return dialog;
}

export class ImportDialog {
  open = $state(false);
  // Replaced whole on every edit (never proxied row by row): a review of
  // thousands of rows reaches the screen without a proxy per row.
  review = $state.raw<ImportReview | null>(null);
  fileName = $state("");
  sourceMode = $state<SourceMode>("none");
  preselectedDivisionId = $state("");
  busy = $state(false);
  errorText = $state("");
  pastedText = $state("");

  #timer: ReturnType<typeof setTimeout> | undefined;
  #generation = 0;
  readonly #inspector: Inspector;

  constructor(inspector: Inspector = workerInspector) {
    this.#inspector = inspector;
  }

  #divisionKeys = $state.raw<string[]>([]);
  readonly counts = $derived.by(() => countsOf(this.review, this.#divisionKeys));

  /** Every included row has a division and a team, and at least one is ready. */
  get canImport(): boolean {
    const r = this.review;
    return (
      r !== null &&
      !this.busy &&
      r.errors.length === 0 &&
      this.counts.ready > 0 &&
      this.counts.unresolved === 0
    );
  }

  /** The division rows without a label will take, by name; empty without one. */
  preselectedName(tournament: Tournament | null): string {
    return this.#preselected(tournament)?.name ?? "";
  }

  #preselected(tournament: Tournament | null): Division | undefined {
    if (!this.preselectedDivisionId || !tournament) return undefined;
    return tournament.divisions.find((d) => d.id === this.preselectedDivisionId);
  }

  #cancelPendingInspection(): number {
    if (this.#timer !== undefined) clearTimeout(this.#timer);
    this.#timer = undefined;
    return ++this.#generation;
  }

  #context(tournament: Tournament): InspectionContext {
    return {
      divisions: tournament.divisions,
      teams: tournament.teams,
      preselected: this.#preselected(tournament) ?? null,
    };
  }

  openDialog(host: ImportHost): void {
    this.#cancelPendingInspection();
    this.#inspector.prepare?.();
    this.open = true;
    this.review = null;
    this.fileName = "";
    this.sourceMode = "none";
    this.busy = false;
    this.errorText = "";
    this.pastedText = "";
    const { section, divisionFilter } = host.view;
    this.preselectedDivisionId =
      section === "teams" && divisionFilter !== "all" ? divisionFilter : "";
    this.#divisionKeys = (host.tournament?.divisions ?? []).map((d) => screenDivisionKey(d.name));
  }

  closeDialog(): void {
    this.#cancelPendingInspection();
    this.#inspector.release?.();
    this.open = false;
    this.review = null;
    this.fileName = "";
    this.sourceMode = "none";
    this.preselectedDivisionId = "";
    this.busy = false;
    this.errorText = "";
  }

  async chooseFile(host: ImportHost, file: File | undefined): Promise<void> {
    const tournament = host.tournament;
    if (!file || !tournament) return;
    const generation = this.#cancelPendingInspection();
    this.sourceMode = "file";
    this.busy = true;
    this.errorText = "";
    this.review = null;
    this.fileName = file.name;
    this.pastedText = "";
    const current = () => generation === this.#generation && this.sourceMode === "file";
    try {
      const review = await this.#inspector.inspectFile(file, this.#context(tournament));
      if (current()) this.#receive(review);
    } catch (failure) {
      if (current()) this.errorText = messageOf(failure) || FILE_FALLBACK;
    } finally {
      if (current()) this.busy = false;
    }
  }

  usePastedText(): void {
    this.#cancelPendingInspection();
    this.sourceMode = "none";
    this.busy = false;
    this.errorText = "";
    this.review = null;
    this.fileName = "";
    this.pastedText = "";
  }

  pastedTextChanged(host: ImportHost, text: string): void {
    this.pastedText = text;
    if (!host.tournament || this.sourceMode === "file") return;
    const generation = this.#cancelPendingInspection();
    const blank = text.trim() === "";
    this.sourceMode = blank ? "none" : "text";
    this.fileName = "";
    this.errorText = "";
    if (blank) {
      this.busy = false;
      this.review = null;
      return;
    }
    this.busy = true;
    this.#timer = setTimeout(
      () => void this.#inspectPastedText(host, text, generation),
      PASTE_QUIET_MS,
    );
  }

  async #inspectPastedText(host: ImportHost, text: string, generation: number): Promise<void> {
    const tournament = host.tournament;
    const current = () => generation === this.#generation && this.sourceMode === "text";
    if (!tournament || !current()) return;
    try {
      const review = await this.#inspector.inspectText(text, this.#context(tournament));
      if (current()) this.#receive(review);
    } catch (failure) {
      if (current()) this.errorText = messageOf(failure) || PASTE_FALLBACK;
    } finally {
      if (current()) this.busy = false;
    }
  }

  #receive(review: ImportReview): void {
    this.review = review;
    if (review.errors.length > 0) this.errorText = review.errors[0] ?? "";
  }

  editRow(id: string, field: "division" | "team", value: string): void {
    this.#changeRow(id, (row) => ({ ...row, [field]: value }));
  }

  toggleRow(id: string): void {
    this.#changeRow(id, (row) => ({ ...row, included: !row.included }));
  }

  #changeRow(id: string, change: (row: ImportReviewRow) => ImportReviewRow): void {
    const review = this.review;
    const index = review?.rows.findIndex((r) => r.id === id) ?? -1;
    if (!review || index < 0) return;
    const rows = review.rows.slice();
    rows[index] = change(rows[index] as ImportReviewRow);
    this.review = { ...review, rows };
  }

  /** Commits the review through the desk's save cycle; closes on success. */
  applyImport(host: ImportHost): void {
    if (!host.tournament || !this.review || !this.canImport) return;
    const answer = host.run("commitImportReview", { review: $state.snapshot(this.review) });
    if (answer.changed) this.closeDialog();
  }
}

export interface ReviewCounts {
  ready: number;
  duplicates: number;
  unresolved: number;
  newDivisions: number;
}

function countsOf(review: ImportReview | null, existingKeys: string[]): ReviewCounts {
  const counts: ReviewCounts = { ready: 0, duplicates: 0, unresolved: 0, newDivisions: 0 };
  if (!review) return counts;
  const existing = new Set(existingKeys);
  const fresh = new Set<string>();
  // Thousands of rows share a handful of division names: each is keyed once.
  const keys = new Map<string, string>();
  for (const row of review.rows) {
    if (row.duplicate) counts.duplicates++;
    if (!row.included) continue;
    const resolved = row.division.trim() !== "" && row.team.trim() !== "";
    if (resolved) counts.ready++;
    else counts.unresolved++;
    if (row.division.trim() === "") continue;
    let key = keys.get(row.division);
    if (key === undefined) {
      key = screenDivisionKey(row.division);
      keys.set(row.division, key);
    }
    if (!existing.has(key)) fresh.add(key);
  }
  counts.newDivisions = fresh.size;
  return counts;
}

function messageOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : "";
}
