// The messages between the desk and the worker that reads a chosen backup
// file, and what reading one comes to.
import type { Tournament } from "../core/records";

/** To the worker: read this file. */
export interface BackupRequest {
  kind: "read";
  file: Blob;
}

/** What reading a backup file came to. */
export type BackupReading =
  | { kind: "read"; tournament: Tournament }
  | { kind: "refused"; sentence: string }
  | { kind: "failed"; reason: string };
