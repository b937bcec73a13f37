// The messages between the desk and the documents worker: the desk sends the
// open tournament's text with the desk state a document depends on, and gets
// back the document's bytes (transferred, not copied) or the sentence to show.
import type { DocumentAnswer } from "../core/session";

export interface DocumentRequest {
  id: number;
  /** The open tournament's canonical JSON text. */
  tournament: string;
  section: string;
  divisionFilter: string;
  /** "scoreSheetsPdf", "schedulePdf", "resultsPdf" or "bracketsPdf". */
  name: string;
  args: Record<string, unknown>;
}

export type DocumentReply = { id: number } & DocumentAnswer;
