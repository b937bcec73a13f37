// A file the desk offers the operator: a text (backups) or bytes (documents).
export type DownloadFile =
  | { fileName: string; mediaType: string; text: string }
  | { fileName: string; mediaType: string; bytes: Uint8Array };
