import { describe, expect, it } from "vitest";
import { testInspectionLimit } from "./inspector";

describe("the inspection's time limit", () => {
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
