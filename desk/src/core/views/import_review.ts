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
}

export interface IgnoredImportRow {
  source: ImportSource;
  preview: string;
  reason: string;
}

export interface ImportReview {
  sourceName: string;
  rows: ImportReviewRow[];
  ignoredRows: IgnoredImportRow[];
  mappings: unknown[];
  newDivisions: string[];
  ignoredSheets: { sheet: string; reason: string }[];
  warnings: string[];
  errors: string[];
}
