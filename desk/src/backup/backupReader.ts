// Reading a chosen backup file off the interface thread. A file larger than
// the store could ever hold is refused at once, before a byte of it is read.
// Otherwise a worker with its own core reads and checks it, within a time
// limit; only where the platform has no workers does the page read the file
// itself.
import type { Core } from "../core/core";
import type { BackupReading, BackupRequest } from "./backupMessages";
import { readBackupWithCore } from "./readBackup";

import type { BackupReadLimit } from "../state/ports";

/** How long reading one file may take before the worker is stopped. */
export const READ_TIME_LIMIT_MS = 60_000;

export async function readBackupFile(
  file: Blob,
  limit: BackupReadLimit,
  core: () => Promise<Core>,
): Promise<BackupReading> {
  if (file.size > limit.bytes) return { kind: "refused", sentence: limit.tooLarge };
  if (typeof Worker === "undefined") return readBackupWithCore(file, await core());
  return inWorker(file, limit.tooSlow);
}

function inWorker(file: Blob, tooSlow: string): Promise<BackupReading> {
  return new Promise((resolve) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL("./backupReader.worker.ts", import.meta.url), {
        type: "module",
      });
    } catch (failure) {
      resolve({ kind: "failed", reason: String(failure) });
      return;
    }
    const finish = (reading: BackupReading) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(reading);
    };
    const timer = setTimeout(
      () => finish({ kind: "refused", sentence: tooSlow }),
      READ_TIME_LIMIT_MS,
    );
    worker.onmessage = (event: MessageEvent<BackupReading>) => finish(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      finish({ kind: "failed", reason: event.message || "the backup worker failed" });
    };
    const request: BackupRequest = { kind: "read", file };
    worker.postMessage(request);
  });
}
