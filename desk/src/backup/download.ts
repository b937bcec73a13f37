// Offers a text to the operator as a downloaded file. The temporary link
// that carries it is released one second later.

export interface DownloadFile {
  fileName: string;
  mediaType: string;
  text: string;
}

export const RELEASE_MS = 1000;

export function offerDownload(file: DownloadFile): void {
  const url = URL.createObjectURL(new Blob([file.text], { type: file.mediaType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = file.fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_MS);
}
