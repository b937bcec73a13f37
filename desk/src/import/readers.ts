// The spreadsheet and PDF readers, run inside the import worker and loaded
// there on first use (the spreadsheet reader already while the worker waits
// for its file, see inspectWorker.ts). Each turns a file's bytes into what
// the core's import reads (see core/import/import_sources.h): sheets with
// their used range and cell texts, or pages of text items with their
// positions. Only values and text are asked for: no formulas, styles,
// macros, scripts or fetching. A reader stops with ReaderLimitReached as soon
// as what it holds passes one of the core's ReaderLimits, before it builds
// text the page could not hold.
import type { ReaderLimits } from "../core/generated/kovarra-import.mjs";

interface DeliveredSheet {
  name: string;
  range: { firstRow: number; firstColumn: number; lastRow: number; lastColumn: number } | null;
  cells: [number, number, string][];
  hidden: boolean;
}

/** A reader stopped at one of the core's limits (the core has its sentence). */
export class ReaderLimitReached extends Error {
  constructor(readonly limit: "cellText" | "workbookText" | "cells") {
    super("");
  }
}

/** Counts what a reader delivers against the core's limits. */
class Tally {
  #characters = 0;
  #cells = 0;
  constructor(readonly limits: ReaderLimits) {}

  cell(text: string): void {
    if (text.length > this.limits.cellCharacters) throw new ReaderLimitReached("cellText");
    this.text(text);
    if (++this.#cells > this.limits.cells) throw new ReaderLimitReached("cells");
  }

  text(text: string): void {
    this.#characters += text.length;
    if (this.#characters > this.limits.textCharacters) throw new ReaderLimitReached("workbookText");
  }
}

/**
 * Whether a reader's failure says something the operator can use: the
 * reader's own errors do; the engine's (out of memory, a string or array too
 * long, a WebAssembly trap) are internals and give no reason.
 */
export function readerReason(failure: unknown): string {
  if (!(failure instanceof Error)) return "";
  const internal =
    failure instanceof RangeError ||
    failure instanceof TypeError ||
    failure instanceof ReferenceError ||
    failure instanceof SyntaxError ||
    failure instanceof WebAssembly.RuntimeError ||
    /out of memory|aborted|invalid (string|array) length|too many properties/i.test(
      failure.message,
    );
  return internal ? "" : failure.message;
}

let spreadsheetReader: Promise<typeof import("@e965/xlsx")> | undefined;

function spreadsheetModule(): Promise<typeof import("@e965/xlsx")> {
  spreadsheetReader ??= import("@e965/xlsx");
  return spreadsheetReader;
}

/** Reads the spreadsheet reader in ahead of a file (a failure waits for the file). */
export function preloadSpreadsheetReader(): Promise<unknown> {
  return spreadsheetModule().catch(() => {
    spreadsheetReader = undefined;
  });
}

export async function readSpreadsheet(
  bytes: Uint8Array,
  limits: ReaderLimits,
): Promise<{ sheets: DeliveredSheet[] }> {
  const XLSX = await spreadsheetModule();
  const workbook = quietly(() =>
    XLSX.read(bytes, {
      type: "array",
      dense: true,
      cellFormula: false,
      cellHTML: false,
      cellNF: false,
      cellStyles: false,
      cellDates: false,
      bookVBA: false,
      bookFiles: false,
      WTF: false,
    }),
  );
  const tally = new Tally(limits);
  const sheets: DeliveredSheet[] = [];
  workbook.SheetNames.forEach((name, index) => {
    const hidden = Boolean(workbook.Workbook?.Sheets?.[index]?.Hidden);
    const sheet = sheetNamed(workbook.Sheets, name);
    const ref = sheet?.["!ref"];
    if (!sheet || typeof ref !== "string") {
      sheets.push({ name, range: null, cells: [], hidden });
      return;
    }
    const r = XLSX.utils.decode_range(ref);
    const cells: [number, number, string][] = [];
    // Dense rows: cells are read by position, never by enumerating keys.
    const rows = (sheet as { "!data"?: unknown[] })["!data"] ?? [];
    rows.forEach((row, rowIndex) => {
      if (!Array.isArray(row)) return;
      row.forEach((cell: unknown, column) => {
        if (!cell || typeof cell !== "object") return;
        const text = cellText(cell as { w?: unknown; v?: unknown });
        if (text === "") return;
        tally.cell(text);
        cells.push([rowIndex, column, text]);
      });
    });
    sheets.push({
      name,
      range: { firstRow: r.s.r, firstColumn: r.s.c, lastRow: r.e.r, lastColumn: r.e.c },
      cells,
      hidden,
    });
  });
  return { sheets };
}

// The reader keeps sheets in a plain object by name, so a sheet named
// "__proto__" becomes that object's prototype rather than a key of it (the
// page's Object.prototype is untouched): it is read from there.
function sheetNamed(
  sheets: Record<string, unknown>,
  name: string,
): Record<string, unknown> | undefined {
  if (Object.hasOwn(sheets, name)) return sheets[name] as Record<string, unknown>;
  if (name !== "__proto__") return undefined;
  const prototype: unknown = Object.getPrototypeOf(sheets);
  return prototype && prototype !== Object.prototype
    ? (prototype as Record<string, unknown>)
    : undefined;
}

// Runs `read` with the worker's console.error silenced: the spreadsheet
// reader reports number formats it cannot render (LibreOffice writes such
// currency styles into every .ods) there, which a values-only read ignores.
// The worker is this inspection's own and ends with it.
function quietly<T>(read: () => T): T {
  const error = console.error;
  console.error = () => {};
  try {
    return read();
  } finally {
    console.error = error;
  }
}

// The cell's displayed text, else its value written as text.
function cellText(cell: { w?: unknown; v?: unknown }): string {
  if (typeof cell.w === "string" && cell.w !== "") return cell.w;
  if (cell.v === undefined || cell.v === null) return "";
  if (typeof cell.v === "string" || typeof cell.v === "number" || typeof cell.v === "boolean") {
    return String(cell.v);
  }
  return "";
}

interface DeliveredItem {
  str: string;
  transform: number[];
}

export async function readPdf(
  bytes: Uint8Array,
  limits: ReaderLimits,
): Promise<{ pages: DeliveredItem[][] }> {
  const tally = new Tally(limits);
  // The legacy build: the desktop window's engine lacks some of the newest
  // language features the modern build uses.
  const pdfjs = await import("pdfjs-dist/legacy/build/pdf.mjs");
  const { default: workerUrl } = await import("pdfjs-dist/legacy/build/pdf.worker.min.mjs?url");
  // pdf.js parses in a worker of its own, started here: left to itself inside
  // a worker it would load its parser into this worker's scope, where the
  // parser takes over this worker's messages.
  pdfjs.GlobalWorkerOptions.workerPort ??= new Worker(workerUrl, { type: "module" });
  const document = await pdfjs.getDocument({
    data: bytes,
    isEvalSupported: false,
    enableXfa: false,
    disableFontFace: true,
    useSystemFonts: true,
    disableAutoFetch: true,
    disableStream: true,
    disableRange: true,
    useWorkerFetch: false,
    isOffscreenCanvasSupported: false,
    isImageDecoderSupported: false,
    useWasm: false,
    stopAtErrors: false,
  }).promise;
  try {
    const pages: DeliveredItem[][] = [];
    for (let number = 1; number <= document.numPages; number++) {
      const page = await document.getPage(number);
      // Read through the stream's reader: the desktop window's engine cannot
      // iterate a stream with for-await, which getTextContent does.
      const reader = page.streamTextContent().getReader();
      const items: DeliveredItem[] = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        for (const item of (value as { items: unknown[] }).items) {
          if (typeof item === "object" && item !== null && "str" in item && "transform" in item) {
            const { str, transform } = item as { str: unknown; transform: unknown };
            if (typeof str === "string" && Array.isArray(transform)) {
              tally.text(str);
              items.push({ str, transform: transform.map(Number) });
            }
          }
        }
      }
      pages.push(items);
    }
    return { pages };
  } finally {
    await document.destroy();
  }
}
