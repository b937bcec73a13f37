// One inspection, as the import worker runs it: pasted text straight to
// the core; a file to the core's first look at its bytes, then, when it
// needs one, to the spreadsheet or PDF reader within the core's limits and
// back to the core for the review. Answers the review as the core's JSON.
import type { KovarraImportModule } from "../core/generated/kovarra-import.mjs";
import type { InspectRequest } from "./messages";
import type { ReaderLimits } from "../core/generated/kovarra-import.mjs";
import { readPdf, readSpreadsheet, ReaderLimitReached, readerReason } from "./readers";

export function inspect(m: KovarraImportModule, request: InspectRequest): Promise<string> | string {
  const context = JSON.stringify(request.context);
  if (request.kind === "text") return m.inspectText(request.text, context, request.name);
  const { name, type, size, bytes } = request;
  const start = JSON.parse(m.inspectFileStart(name, type, size, bytes, context)) as {
    review?: unknown;
    reader?: "spreadsheet" | "pdf";
    limits?: ReaderLimits;
  };
  if (start.review) return JSON.stringify(start.review);
  if (!start.limits) throw new Error("the import module named no reader limits");
  return readWith(m, request, context, start.reader ?? "spreadsheet", start.limits);
}

async function readWith(
  m: KovarraImportModule,
  request: Extract<InspectRequest, { kind: "file" }>,
  context: string,
  reader: "spreadsheet" | "pdf",
  limits: ReaderLimits,
): Promise<string> {
  const { name, type, size, bytes } = request;
  let delivered: string;
  try {
    delivered = JSON.stringify(
      reader === "pdf" ? await readPdf(bytes, limits) : await readSpreadsheet(bytes, limits),
    );
  } catch (failure) {
    if (failure instanceof ReaderLimitReached) return m.readerLimit(name, failure.limit);
    return m.readerFailure(name, readerReason(failure));
  }
  return reader === "pdf"
    ? m.inspectPdf(name, type, size, delivered, context)
    : m.inspectSpreadsheet(name, type, size, delivered, context);
}
