// Hands a finished document to the platform as a download of media type
// "application/pdf": the browser's download in the web edition; in the
// desktop edition the host saves it into the downloads folder under a name
// that overwrites nothing.
import type { DownloadFile } from "../backup/download";

export function pdfFile(bytes: Uint8Array, fileName: string): DownloadFile {
  return { fileName, mediaType: "application/pdf", bytes };
}

export function deliverPdf(
  download: (file: DownloadFile) => void,
  bytes: Uint8Array,
  fileName: string,
): void {
  download(pdfFile(bytes, fileName));
}
