// What the desk needs of the world around it, handed in when it is made: the
// platform's question, download and clock, a reader of backup files, and the
// makers of documents. app/deskPorts.ts builds the browser's; tests build
// their own (desk/src/testing/testDesk.ts).
import type { Core } from "../core/core";
import type { DownloadFile } from "../core/files";
import type { Tournament } from "../core/records";
import type { DocumentAnswer } from "../core/session";

export interface DeskPlatform {
  /** The platform's plain yes/no question. */
  confirm(question: string): boolean;
  /** Offers a file to the operator. */
  download(file: DownloadFile): void;
  /** The current instant in milliseconds. */
  now(): number;
}

/** The most a backup file may be, and the sentences refusing one that is more. */
export interface BackupReadLimit {
  bytes: number;
  /** Refuses a file larger than `bytes`. */
  tooLarge: string;
  /** Refuses a file whose reading ran past the time limit. */
  tooSlow: string;
}

/** What reading a backup file came to. */
export type BackupRead =
  | { kind: "read"; tournament: Tournament }
  | { kind: "refused"; sentence: string }
  | { kind: "failed"; reason: string };

/** A document to make from the open tournament's text and desk state. */
export interface DocumentOrder {
  tournament: string;
  section: string;
  divisionFilter: string;
  name: string;
  args: Record<string, unknown>;
}

export interface DeskServices {
  /** Reads a backup file within `limit`, off the interface thread where it can. */
  readBackup(file: Blob, limit: BackupReadLimit, core: () => Promise<Core>): Promise<BackupRead>;
  /** Makes a document off the interface thread; null where that cannot be done. */
  makeDocument: ((order: DocumentOrder) => Promise<DocumentAnswer>) | null;
  /** The documents' faces, for making documents in the desk's own session. */
  fontPack(): Promise<Uint8Array>;
  /** Hands a finished PDF to the operator. */
  deliverPdf(bytes: Uint8Array, fileName: string): void;
}

export type DeskPorts = DeskPlatform & DeskServices;
