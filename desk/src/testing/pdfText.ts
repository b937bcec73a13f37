// Reads a PDF the desk offered with pdf.js (the web edition's own reader),
// for the interface tests of the printed documents.
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import type { DownloadFile } from "../core/files";

// pdf.js expects Promise.withResolvers, which node 20 lacks.
if (!("withResolvers" in Promise)) {
  Object.assign(Promise, {
    withResolvers<T>() {
      let resolve!: (value: T) => void;
      let reject!: (reason: unknown) => void;
      const promise = new Promise<T>((yes, no) => {
        resolve = yes;
        reject = no;
      });
      return { promise, resolve, reject };
    },
  });
}

/** Every page's text items joined, page by page. */
export async function pdfText(bytes: Uint8Array): Promise<string[]> {
  const task = getDocument({ data: bytes.slice(), useSystemFonts: false });
  const pdf = await task.promise;
  const pages: string[] = [];
  for (let n = 1; n <= pdf.numPages; n++) {
    const content = await (await pdf.getPage(n)).getTextContent();
    pages.push(content.items.map((item) => ("str" in item ? item.str : "")).join(" "));
  }
  await task.destroy();
  return pages;
}

/** The bytes of an offered PDF; fails when no PDF was offered. */
export function pdfBytes(file: DownloadFile | undefined): Uint8Array {
  if (!file || !("bytes" in file)) throw new Error("no PDF was offered");
  return file.bytes;
}
