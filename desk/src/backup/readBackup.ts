// Reading a chosen backup file with the core: its bytes decoded as UTF-8, the
// envelope read and checked, and a record whose lists repeat an identifier
// refused. Runs inside the backup worker, or on the page where there are no
// workers.
import type { Core } from "../core/core";
import type { BackupReading } from "./backupMessages";

export async function readBackupWithCore(file: Blob, core: Core): Promise<BackupReading> {
  try {
    const text = core.decodeUtf8(new Uint8Array(await file.arrayBuffer()));
    const session = core.createSession();
    const answer = session.run("restoreBackup", { text });
    if (answer.error) return { kind: "refused", sentence: answer.error };
    const tournament = answer.data?.tournament;
    if (!tournament) return { kind: "failed", reason: "the core gave no record" };
    return { kind: "read", tournament };
  } catch (failure) {
    return { kind: "failed", reason: failure instanceof Error ? failure.message : String(failure) };
  }
}
