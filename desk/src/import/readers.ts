// The spreadsheet and PDF readers, run inside the import worker and loaded
// there on first use (the spreadsheet reader already while the worker waits
// for its file, see inspectWorker.ts). Each turns a file's bytes into what
// the core's import reads (see core/import/import_sources.h): sheets with
// their used range and cell texts, or pages of text items with their
// positions. Only values and text are asked for: no formulas, styles,
// macros, scripts or fetching.

/** Rows beyond this are not read: the core refuses a sheet of more than 5000. */
const ROW_LIMIT = 5001;

interface DeliveredSheet {
  name: string;
  range: { firstRow: number; firstColumn: number; lastRow: number; lastColumn: number } | null;
  cells: [number, number, string][];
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

export async function readSpreadsheet(bytes: Uint8Array): Promise<{ sheets: DeliveredSheet[] }> {
  const XLSX = await spreadsheetModule();
  const workbook = quietly(() =>
    XLSX.read(bytes, {
      type: "array",
      cellFormula: false,
      cellHTML: false,
      cellNF: false,
      cellStyles: false,
      cellDates: false,
      bookVBA: false,
      bookFiles: false,
      WTF: false,
      sheetRows: ROW_LIMIT,
    }),
  );
  const sheets: DeliveredSheet[] = [];
  for (const name of workbook.SheetNames) {
    const sheet = Object.hasOwn(workbook.Sheets, name) ? workbook.Sheets[name] : undefined;
    const ref = sheet?.["!ref"];
    if (!sheet || typeof ref !== "string") {
      sheets.push({ name, range: null, cells: [] });
      continue;
    }
    const r = XLSX.utils.decode_range(ref);
    const cells: [number, number, string][] = [];
    for (const address of Object.keys(sheet)) {
      if (address.startsWith("!")) continue;
      const cell = sheet[address] as { w?: unknown; v?: unknown } | undefined;
      if (!cell || typeof cell !== "object") continue;
      const { r: row, c: column } = XLSX.utils.decode_cell(address);
      cells.push([row, column, cellText(cell)]);
    }
    sheets.push({
      name,
      range: { firstRow: r.s.r, firstColumn: r.s.c, lastRow: r.e.r, lastColumn: r.e.c },
      cells,
    });
  }
  return { sheets };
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

export async function readPdf(bytes: Uint8Array): Promise<{ pages: DeliveredItem[][] }> {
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
            if (typeof str === "string" && Array.isArray(transform))
              items.push({ str, transform: transform.map(Number) });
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
