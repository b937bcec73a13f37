// Offers a text or bytes to the operator as a downloaded file. The temporary
// link that carries it is released one second later.

import type { DownloadFile } from "../core/files";

export type { DownloadFile } from "../core/files";

export const RELEASE_MS = 1000;

export function offerDownload(file: DownloadFile): void {
  // Bytes are copied into a fresh buffer of their own for the Blob.
  const part = "bytes" in file ? new Uint8Array(file.bytes) : file.text;
  const url = URL.createObjectURL(new Blob([part], { type: file.mediaType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = file.fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_MS);
}
