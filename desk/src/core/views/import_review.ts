// The import review as the core writes it (see core/import/import_review.h).

export interface ImportSource {
  sheet: string;
  row: number;
  columns: number[];
}

export interface ImportReviewRow {
  id: string;
  division: string;
  team: string;
  source: ImportSource;
  confidence: "high" | "medium" | "low";
  reasons: string[];
  warnings: string[];
  included: boolean;
  fallbackGroup?: string;
  duplicate?: "existing" | "source";
  /** What the review shows under the row: what it (may) duplicate, a carried division. */
  notes?: string[];
}

export interface IgnoredImportRow {
  source: ImportSource;
  preview: string;
  reason: string;
  /** "row 5", or "Page 2 · row 5" in a source of several sheets. */
  place?: string;
}

export interface ImportReview {
  sourceName: string;
  rows: ImportReviewRow[];
  ignoredRows: IgnoredImportRow[];
  mappings: unknown[];
  newDivisions: string[];
  ignoredSheets: { sheet: string; reason: string }[];
  /** Sheets and columns not imported, one sentence each. */
  notImported?: string[];
  warnings: string[];
  errors: string[];
}

/** The arguments of the core's "importDialogView" (a type: command arguments are records). */
export type ImportDialogViewArgs = {
  review: {
    /** [division, team, included, flagged as a duplicate] */
    rows: [string, string, boolean, boolean][];
    errors: string[];
  } | null;
  busy: boolean;
  preselectedDivisionId: string;
  inspectionLimitMs: number;
};

/** The core's "importDialogView": the dialog's sentences, counts and decision. */
export interface ImportDialogView {
  help: string;
  fileNote: string;
  accept: string;
  counts: { ready: number; duplicates: number; unresolved: number; newDivisions: number };
  canImport: boolean;
  importLabel: string;
  stoppedSentence: string;
  fileFailure: string;
  pasteFailure: string;
}
