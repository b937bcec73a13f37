import { describe, expect, it } from "vitest";
import type { ImportReview } from "./review";
import { loadImportCore } from "./testInspector";
import { WARM_UP_ROWS, warmUpCsv, warmUpRound, warmUpRows, warmUpSheets } from "./warmUp";

// The warm-up is worth its time only if the core reads the made-up list as a
// registration list all the way through, the way it reads an operator's.
describe("the import module's warm-up", () => {
  it("is read as a whole registration list, as a CSV file and as a workbook alike", async () => {
    const m = await loadImportCore();
    const rows = warmUpRows(WARM_UP_ROWS);
    const [fromCsv, fromSheet] = warmUpRound(
      m,
      warmUpCsv(rows),
      JSON.stringify(warmUpSheets(rows)),
    ) as (ImportReview | undefined)[];
    for (const review of [fromCsv, fromSheet]) {
      expect(review?.errors).toEqual([]);
      expect(review?.ignoredRows).toEqual([]);
      expect(review?.rows).toHaveLength(WARM_UP_ROWS);
      expect(review?.rows.every((row) => row.division !== "" && row.team !== "")).toBe(true);
    }
    const proposed = (review: ImportReview | undefined) =>
      review?.rows.map((row) => [row.division, row.team]);
    // A field the CSV had to quote (a comma in it) lands in its own column.
    expect(proposed(fromSheet)).toEqual(proposed(fromCsv));
    expect(new Set(fromCsv?.rows.map((row) => row.division)).size).toBeGreaterThan(1);
  });
});
