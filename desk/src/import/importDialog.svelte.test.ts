import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Tournament } from "../core/records";
import {
  ImportDialog,
  PASTE_QUIET_MS,
  TEMPLATE_FILE,
  type ImportHost,
} from "./importDialog.svelte";
import { InspectionStopped } from "./inspector";
import { coreInspector, HeldInspector } from "./testInspector";
import type { ImportReview } from "./review";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const tournament = {
  id: "t1",
  name: "Spring Open",
  date: "2025-05-03",
  location: "",
  courtCount: 4,
  createdAt: "2025-05-01T10:00:00.000Z",
  updatedAt: "2025-05-01T10:00:00.000Z",
  pools: [],
  poolMemberships: [],
  matches: [],
  playoffMatches: [],
  standingsDraws: {},
  divisions: [
    { id: "d1", name: "Men's 3.5" },
    { id: "d2", name: "Women 3.0" },
  ],
  teams: [{ id: "a", divisionId: "d1", name: "Ann / Bo" }],
} as unknown as Tournament;

// The desk's side of the dialog: its views read from a real core session on
// the tournament; commands recorded.
function host(view = { section: "divisions", divisionFilter: "" }) {
  const runs: { name: string; args: Record<string, unknown> }[] = [];
  const session = core.createSession();
  session.run("open", { tournament });
  const h: ImportHost & { runs: typeof runs; answer: { changed: boolean } } = {
    tournament,
    view,
    runs,
    answer: { changed: true },
    run(name, args) {
      runs.push({ name, args });
      return h.answer;
    },
    read(name, args) {
      return session.run(name, args).data as ReturnType<ImportHost["read"]>;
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
    expect(dialog.view(h).counts).toEqual({
      ready: 2,
      duplicates: 0,
      unresolved: 0,
      newDivisions: 1,
    });
    expect(dialog.view(h).canImport).toBe(true);

    // Including the row without a team blocks the import until a team is typed.
    dialog.toggleRow(row(2).id);
    expect(dialog.view(h).canImport).toBe(false);
    dialog.editRow(row(2).id, "team", "Gi / Ho ");
    expect(dialog.view(h).canImport).toBe(true);
    expect(dialog.view(h).importLabel).toBe("Import 3 teams");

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
    expect(dialog.view(h).counts.ready).toBe(0);
    expect(dialog.view(h).canImport).toBe(false);
  });

  it("assigns unlabelled rows to the division in view on the teams section", async () => {
    const dialog = new ImportDialog(coreInspector);
    const h = host({ section: "teams", divisionFilter: "d2" });
    dialog.openDialog(h);
    expect(dialog.view(h).help).toContain(
      "Teams without a division label will be assigned to Women 3.0;",
    );
    await dialog.chooseFile(h, csv("t.csv", "Team\nCy Li / Di Ko\n"));
    expect(dialog.review?.rows[0]?.division).toBe("Women 3.0");

    const all = new ImportDialog(coreInspector);
    const everything = host({ section: "teams", divisionFilter: "all" });
    all.openDialog(everything);
    expect(all.view(everything).help).not.toContain("Teams without a division label");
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
    expect(dialog.view(h).canImport).toBe(false);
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
    expect(dialog.errorText).toBe("Could not inspect this file.");
  });

  it("names the limit when an inspection is stopped at it", async () => {
    const inspector = new HeldInspector();
    const dialog = new ImportDialog(inspector);
    const h = host();
    dialog.openDialog(h);
    const chosen = dialog.chooseFile(h, csv("a.csv", "x"));
    await vi.waitFor(() => expect(inspector.pending).toHaveLength(1));
    inspector.at(0).reject(new InspectionStopped(2000));
    await chosen;
    expect(dialog.errorText).toBe(
      "Could not read this workbook: reading it took longer than 2 seconds, so it was stopped.",
    );
    expect(dialog.view(h).canImport).toBe(false);
  });
});

describe("the template", () => {
  it("offers the three-line template without a final line break", () => {
    expect(TEMPLATE_FILE.fileName).toBe("teams-template.csv");
    expect(TEMPLATE_FILE.text.split("\n")).toEqual([
      "division,team",
      "Mixed 3.5,Smith / Jones",
      "Mixed 3.5,Davis / Chen",
    ]);
  });
});
