// The worker that reads chosen backup files, so that a large or hostile file
// never holds up the interface. It loads the core once and answers each
// request with one BackupReading.
import { loadCore } from "../core/core";
import type { BackupReading, BackupRequest } from "./backupMessages";
import { readBackupWithCore } from "./readBackup";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<BackupRequest>) => void) | null;
  postMessage(message: BackupReading): void;
};

scope.onmessage = (event) => {
  void (async () => {
    let reading: BackupReading;
    try {
      reading = await readBackupWithCore(event.data.file, await loadCore());
    } catch (failure) {
      reading = {
        kind: "failed",
        reason: failure instanceof Error ? failure.message : String(failure),
      };
    }
    scope.postMessage(reading);
  })();
};
