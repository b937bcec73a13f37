import { describe, expect, it } from "vitest";
import { INSPECTION_LIMIT_MS, testInspectionLimit, tooSlowSentence } from "./inspector";

describe("the inspection's time limit", () => {
  it("names the limit in the sentence of a stopped inspection", () => {
    expect(tooSlowSentence(INSPECTION_LIMIT_MS)).toBe(
      "Could not read this workbook: reading it took longer than 20 seconds, so it was stopped.",
    );
    expect(tooSlowSentence(1000)).toBe(
      "Could not read this workbook: reading it took longer than 1 second, so it was stopped.",
    );
  });

  it("lets the page's address only shorten the limit", () => {
    const cases: [string, number | undefined][] = [
      ["", undefined],
      ["?test-import-limit-ms=2000", 2000],
      ["?other=1&test-import-limit-ms=100", 100],
      ["?test-import-limit-ms=99", undefined],
      ["?test-import-limit-ms=20000", undefined],
      ["?test-import-limit-ms=999999", undefined],
      ["?test-import-limit-ms=1e3", undefined],
      ["?test-import-limit-ms=-5", undefined],
      ["?test-import-limit-ms=", undefined],
    ];
    for (const [search, limit] of cases) expect(testInspectionLimit(search), search).toBe(limit);
  });
});
