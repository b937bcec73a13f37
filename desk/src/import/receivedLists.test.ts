// Registration lists as directors receive them (files made by tools that
// are not ours, scripts/make-import-fixtures), through the real import core
// and spreadsheet reader, and imported through the real desk core: each
// gives its expected review and adds each team once; the workbooks that
// once brought the page down each end in a sentence.
import { readFile } from "node:fs/promises";
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Tournament } from "../core/records";
import { AS_RECEIVED, CRASHES } from "../../../e2e/web/fixtures/import-received.mjs";
import type { ImportReview } from "./review";
import { coreInspector } from "./testInspector";

const FIXTURES = new URL("../../../e2e/web/fixtures/import/", import.meta.url);

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const empty = {
  id: "t1",
  name: "Spring Open",
  date: "2025-05-03",
  location: "",
  courtCount: 4,
  createdAt: "2025-05-01T10:00:00.000Z",
  updatedAt: "2025-05-01T10:00:00.000Z",
  divisions: [],
  teams: [],
  pools: [],
  poolMemberships: [],
  matches: [],
  playoffMatches: [],
  standingsDraws: {},
} as unknown as Tournament;

async function inspected(file: string): Promise<ImportReview> {
  const bytes = await readFile(new URL(file, FIXTURES));
  return coreInspector.inspectFile(new File([bytes], file), {
    divisions: [],
    teams: [],
    preselected: null,
  });
}

describe("registration lists as directors receive them", () => {
  for (const list of AS_RECEIVED.filter((l) => !l.pdf)) {
    it(`reads ${list.file} into each team once, in its division`, async () => {
      const review = await inspected(list.file);
      expect(review.errors).toEqual([]);
      expect(review.rows.map((r) => [r.division, r.team])).toEqual(list.rows);
      for (const [index, note] of list.notes ?? []) {
        expect(review.rows[index]?.notes).toEqual([note]);
      }
      if (list.excluded) {
        expect(review.ignoredRows.map((r) => [r.place, r.reason])).toEqual(list.excluded);
      }
      if (list.notImported) expect(review.notImported).toEqual(list.notImported);

      const session = core.createSession();
      session.run("open", { tournament: empty });
      const answer = session.run("commitImportReview", { review });
      expect(answer.error ?? "").toBe("");
      expect(answer.notice).toBe(`${list.imported} teams imported.`);
      if (list.divisions !== undefined) expect(review.newDivisions).toHaveLength(list.divisions);
    });
  }

  it("reads a sheet named __proto__ like any other", async () => {
    const review = await inspected("prototype-pollution.xlsx");
    expect(review.rows.map((r) => [r.division, r.team])).toEqual([
      ["Division A", "Quin Yu / Rae Zo"],
      ["Division B", "Sam Ab / Tia Bo"],
    ]);
    expect(Object.getOwnPropertyNames(Object.prototype)).not.toContain("!ref");
  });

  for (const [file, sentence] of CRASHES) {
    it(`answers ${file} with a sentence`, async () => {
      const review = await inspected(file ?? "");
      expect(review.errors).toEqual([sentence]);
      expect(review.rows).toEqual([]);
    });
  }
});
