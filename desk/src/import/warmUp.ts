// Warming the import module before the operator's file arrives. The engine
// runs new WebAssembly with its baseline compiler, compiling each function on
// its first call, and optimises the functions that turn out hot while they
// run; a first inspection of a long list would pay for all of that. The code
// lives in the compiled module every worker shares, so a worker of its own
// reads a made-up registration list, as delimited text and as a spreadsheet
// reader's delivery, a few times when the dialog opens, and the inspection
// worker then finds the optimised code in place.
import type { KovarraImportModule } from "../core/generated/kovarra-import.mjs";

/**
 * How long a worker waits for its file before getting ready for one: the
 * dialog warms the module, and the worker kept ready reads the spreadsheet
 * reader in. A file chosen sooner is inspected with the machine to itself.
 */
export const WARM_UP_DELAY_MS = 150;

/** Rows of the made-up list: enough for every hot function to be optimised. */
export const WARM_UP_ROWS = 2000;

/** How many times the list is read, each way. */
export const WARM_UP_ROUNDS = 3;

const CONTEXT = JSON.stringify({ divisions: [], teams: [], preselected: null });

/** A registration list as a sign-up form exports it: heading row first. */
export function warmUpRows(count: number): string[][] {
  const divisions = ["Mixed 3.5", "Men's 4.0", "Women 3.0", "Mixed 3,5", "Open 50+"];
  const rows = [
    [
      "Division",
      "Player 1 First Name",
      "Player 1 Last Name",
      "Player 2 First Name",
      "Player 2 Last Name",
      "Email",
      "Phone",
    ],
  ];
  for (let i = 0; i < count; i++) {
    rows.push([
      divisions[i % divisions.length] as string,
      `Ann${i}`,
      `Lee-${i}`,
      `Bo ${i}`,
      `Ng, ${i}`,
      `ann${i}@example.org`,
      `555-01${i}`,
    ]);
  }
  return rows;
}

/** The rows as a CSV file's bytes, quoted where a field needs it. */
export function warmUpCsv(rows: string[][]): Uint8Array {
  const field = (f: string) => (/[",\n]/.test(f) ? `"${f.replaceAll('"', '""')}"` : f);
  return new TextEncoder().encode(rows.map((r) => r.map(field).join(",")).join("\r\n") + "\r\n");
}

/** The rows as the spreadsheet reader delivers one sheet (see readers.ts). */
export function warmUpSheets(rows: string[][]) {
  const cells: [number, number, string][] = [];
  rows.forEach((row, r) => row.forEach((text, c) => cells.push([r, c, text])));
  const lastColumn = Math.max(0, ...rows.map((row) => row.length - 1));
  return {
    sheets: [
      {
        name: "Registrations",
        range: { firstRow: 0, firstColumn: 0, lastRow: rows.length - 1, lastColumn },
        cells,
      },
    ],
  };
}

/**
 * One round: the list as a CSV file, then as a workbook; answers the two
 * reviews, read back as the inspection worker reads its answers.
 */
export function warmUpRound(
  m: KovarraImportModule,
  csv: Uint8Array,
  sheetsJson: string,
): [unknown, unknown] {
  const fromCsv = m.inspectFileStart("warm-up.csv", "text/csv", csv.length, csv, CONTEXT);
  const fromSheet = m.inspectSpreadsheet(
    "warm-up.xlsx",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    sheetsJson.length,
    sheetsJson,
    CONTEXT,
  );
  return [(JSON.parse(fromCsv) as { review?: unknown }).review, JSON.parse(fromSheet)];
}

/** Reads the made-up list `rounds` times each way. */
export function warmUp(m: KovarraImportModule, rounds = WARM_UP_ROUNDS): void {
  const rows = warmUpRows(WARM_UP_ROWS);
  const csv = warmUpCsv(rows);
  const sheetsJson = JSON.stringify(warmUpSheets(rows));
  for (let i = 0; i < rounds; i++) warmUpRound(m, csv, sheetsJson);
}
