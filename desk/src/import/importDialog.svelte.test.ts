import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Tournament } from "../core/records";
import {
  FILE_FALLBACK,
  ImportDialog,
  PASTE_QUIET_MS,
  TEMPLATE_FILE,
  screenDivisionKey,
  type ImportHost,
} from "./importDialog.svelte";
import { coreInspector, HeldInspector } from "./testInspector";
import type { ImportReview } from "./review";

const tournament = {
  id: "t1",
  name: "Spring Open",
  date: "2025-05-03",
  divisions: [
    { id: "d1", name: "Men's 3.5" },
    { id: "d2", name: "Women 3.0" },
  ],
  teams: [{ id: "a", divisionId: "d1", name: "Ann / Bo" }],
} as unknown as Tournament;

function host(view = { section: "divisions", divisionFilter: "" }) {
  const runs: { name: string; args: Record<string, unknown> }[] = [];
  const h: ImportHost & { runs: typeof runs; answer: { changed: boolean } } = {
    tournament,
    view,
    runs,
    answer: { changed: true },
    run(name, args) {
      runs.push({ name, args });
      return h.answer;
    },
  };
  return h;
}

function csv(name: string, text: string, type = "text/csv"): File {
  return new File([text], name, { type });
}

function emptyReview(sourceName: string): ImportReview {
  return {
    sourceName,
    rows: [],
    ignoredRows: [],
    mappings: [],
    newDivisions: [],
    ignoredSheets: [],
    warnings: [],
    errors: [],
  };
}

describe("the import dialog with the real core", () => {
  it("reviews a chosen file and imports only when every included row is resolved", async () => {
    const dialog = new ImportDialog(coreInspector);
    const h = host();
    dialog.openDialog(h);
    await dialog.chooseFile(
      h,
      csv("teams.csv", "Division,Team\nM 3.5,Cy / Di\nMixed 3.5,Ed / Fa\nMixed 3.5,\n"),
    );
    expect(dialog.busy).toBe(false);
    expect(dialog.fileName).toBe("teams.csv");
    const rows = dialog.review?.rows ?? [];
    const row = (i: number) => rows[i] ?? expect.unreachable();
    expect(rows.map((r) => [r.division, r.team, r.included])).toEqual([
      ["Men's 3.5", "Cy / Di", true],
      ["Mixed 3.5", "Ed / Fa", true],
      ["Mixed 3.5", "", false],
    ]);
    expect(dialog.counts).toEqual({ ready: 2, duplicates: 0, unresolved: 0, newDivisions: 1 });
    expect(dialog.canImport).toBe(true);

    // Including the row without a team blocks the import until a team is typed.
    dialog.toggleRow(row(2).id);
    expect(dialog.canImport).toBe(false);
    dialog.editRow(row(2).id, "team", "Gi / Ho ");
    expect(dialog.canImport).toBe(true);
    expect(dialog.counts.ready).toBe(3);

    dialog.applyImport(h);
    expect(h.runs).toHaveLength(1);
    expect(h.runs[0]?.name).toBe("commitImportReview");
    const sent = h.runs[0]?.args["review"] as ImportReview;
    expect(sent.rows[2]?.team).toBe("Gi / Ho ");
    expect(dialog.open).toBe(false);
  });

  it("shows a file's error sentence and keeps the import disabled", async () => {
    const dialog = new ImportDialog(coreInspector);
    const h = host();
    dialog.openDialog(h);
    const big = { name: "big.csv", type: "text/csv", size: 10 * 1024 * 1024 + 1 } as File;
    Object.assign(big, { arrayBuffer: async () => new ArrayBuffer(0) });
    await dialog.chooseFile(h, big);
    expect(dialog.errorText).toBe(
      "This file is larger than 10 MB. Choose a smaller workbook or paste only the registration rows.",
    );
    expect(dialog.review?.rows).toEqual([]);
    expect(dialog.counts.ready).toBe(0);
    expect(dialog.canImport).toBe(false);
  });

  it("assigns unlabelled rows to the division in view on the teams section", async () => {
    const dialog = new ImportDialog(coreInspector);
    const h = host({ section: "teams", divisionFilter: "d2" });
    dialog.openDialog(h);
    expect(dialog.preselectedName(tournament)).toBe("Women 3.0");
    await dialog.chooseFile(h, csv("t.csv", "Team\nCy Li / Di Ko\n"));
    expect(dialog.review?.rows[0]?.division).toBe("Women 3.0");

    const all = new ImportDialog(coreInspector);
    all.openDialog(host({ section: "teams", divisionFilter: "all" }));
    expect(all.preselectedName(tournament)).toBe("");
  });
});

describe("the import dialog's timing", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("inspects pasted text once it has rested, and shows a quoting fault by its line", async () => {
    const dialog = new ImportDialog(coreInspector);
    const h = host();
    dialog.openDialog(h);
    dialog.pastedTextChanged(h, 'a,b\nc,d\n"open');
    dialog.pastedTextChanged(h, 'a,b\nc,d\n"open,');
    expect(dialog.busy).toBe(true);
    expect(dialog.canImport).toBe(false);
    await vi.advanceTimersByTimeAsync(PASTE_QUIET_MS - 1);
    expect(dialog.review).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(() => expect(dialog.busy).toBe(false));
    expect(dialog.errorText).toBe("Line 3: unterminated quoted field.");

    dialog.pastedTextChanged(h, "   ");
    expect(dialog.review).toBeNull();
    expect(dialog.sourceMode).toBe("none");
  });

  it("drops the result of an inspection overtaken by a newer source or by closing", async () => {
    const inspector = new HeldInspector();
    const dialog = new ImportDialog(inspector);
    const h = host();
    dialog.openDialog(h);
    const first = dialog.chooseFile(h, csv("first.csv", "x"));
    await vi.waitFor(() => expect(inspector.pending).toHaveLength(1));
    dialog.usePastedText();
    dialog.pastedTextChanged(h, "Team\nA / B");
    await vi.advanceTimersByTimeAsync(PASTE_QUIET_MS);
    expect(inspector.pending).toHaveLength(2);

    inspector.at(0).reject(new Error("stale failure"));
    await first;
    expect(dialog.errorText).toBe("");
    expect(dialog.busy).toBe(true);

    inspector.at(1).resolve(emptyReview("pasted.csv"));
    await vi.waitFor(() => expect(dialog.busy).toBe(false));
    expect(dialog.review?.sourceName).toBe("pasted.csv");

    dialog.pastedTextChanged(h, "Team\nC / D");
    await vi.advanceTimersByTimeAsync(PASTE_QUIET_MS);
    dialog.closeDialog();
    inspector.at(2).resolve(emptyReview("late"));
    await vi.advanceTimersByTimeAsync(0);
    expect(dialog.review).toBeNull();
    expect(dialog.busy).toBe(false);
  });

  it("names the fallback when a file inspection fails without a sentence", async () => {
    const inspector = new HeldInspector();
    const dialog = new ImportDialog(inspector);
    const h = host();
    dialog.openDialog(h);
    const chosen = dialog.chooseFile(h, csv("a.csv", "x"));
    await vi.waitFor(() => expect(inspector.pending).toHaveLength(1));
    inspector.at(0).reject(new Error(""));
    await chosen;
    expect(dialog.errorText).toBe(FILE_FALLBACK);
  });
});

describe("screen keys and the template", () => {
  it("counts M 3.5 as a new division beside Men's 3.5", () => {
    expect(screenDivisionKey(" Men's  3.5 ")).toBe("3 5 mens");
    expect(screenDivisionKey("M 3.5")).not.toBe(screenDivisionKey("Men's 3.5"));
    expect(screenDivisionKey("3.5 Men\u2019s")).toBe(screenDivisionKey("Men's 3.5"));
  });

  it("offers the three-line template without a final line break", () => {
    expect(TEMPLATE_FILE.fileName).toBe("teams-template.csv");
    expect(TEMPLATE_FILE.text.split("\n")).toEqual([
      "division,team",
      "Mixed 3.5,Smith / Jones",
      "Mixed 3.5,Davis / Chen",
    ]);
  });
});
