// The import dialog's state: the source (a chosen file or pasted text) and
// the latest inspection's review as the operator edits it. What the dialog
// says and whether the review can be imported are the core's (its
// "importDialogView", read through the desk). Only the result of the latest
// inspection reaches the screen: each new source, edit of the paste area or
// closing of the dialog moves the inspection generation on, and older
// results are dropped.
import { getContext, setContext } from "svelte";
import type { Division, Tournament } from "../core/records";
import type { InspectionContext } from "./messages";
import { InspectionStopped, workerInspector, type Inspector } from "./inspector";
import type {
  ImportDialogView,
  ImportDialogViewArgs,
  ImportReview,
  ImportReviewRow,
} from "./review";

/** Pasted text is inspected once it has rested this long. */
export const PASTE_QUIET_MS = 120;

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
  read(name: "importDialogView", args: ImportDialogViewArgs): ImportDialogView;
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

  /**
   * What the dialog shows and decides, from the core: its sentences, the
   * review's counts, whether it can be imported and the button's label.
   */
  view(host: ImportHost): ImportDialogView {
    const review = this.review;
    return host.read("importDialogView", {
      review: review && {
        rows: review.rows.map((r) => [r.division, r.team, r.included, r.duplicate !== undefined]),
        errors: review.errors,
      },
      busy: this.busy,
      preselectedDivisionId: this.preselectedDivisionId,
      inspectionLimitMs: this.#inspector.limitMs ?? 0,
    });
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
      if (current()) this.#fail(host, failure, "file");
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
      if (current()) this.#fail(host, failure, "text");
    } finally {
      if (current()) this.busy = false;
    }
  }

  // An inspection that failed, or was stopped at its time limit: the core's
  // sentence for it, or the failure's own.
  #fail(host: ImportHost, failure: unknown, source: "file" | "text"): void {
    const view = this.view(host);
    if (failure instanceof InspectionStopped) this.errorText = view.stoppedSentence;
    else
      this.errorText =
        messageOf(failure) || (source === "file" ? view.fileFailure : view.pasteFailure);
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
    if (!host.tournament || !this.review || !this.view(host).canImport) return;
    const answer = host.run("commitImportReview", { review: $state.snapshot(this.review) });
    if (answer.changed) this.closeDialog();
  }
}

function messageOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : "";
}
