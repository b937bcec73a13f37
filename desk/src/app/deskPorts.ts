// The desk's ports in a browser window (the web edition and the desktop
// window alike): window.confirm, downloads through a link, backups read in a
// worker, documents made in the documents worker.
import { readBackupFile } from "../backup/backupReader";
import { offerDownload } from "../backup/download";
import { deliverPdf } from "../documents/deliverPdf";
import { canMakeDocumentsOffThread, makeDocumentOffThread } from "../documents/documentClient";
import { loadFontPack } from "../documents/fonts";
import type { DeskPorts } from "../state/ports";

export function browserPorts(): DeskPorts {
  return {
    confirm: (question) => window.confirm(question),
    download: offerDownload,
    now: () => Date.now(),
    readBackup: readBackupFile,
    makeDocument: canMakeDocumentsOffThread() ? makeDocumentOffThread : null,
    fontPack: loadFontPack,
    deliverPdf: (bytes, fileName) => deliverPdf(offerDownload, bytes, fileName),
  };
}
