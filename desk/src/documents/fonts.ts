// The documents' font pack: the five faces every PDF embeds, carried inside
// the program as one file of their compressed streams. It is read on the
// first document only, never in the desk's first load, and the outcome (the
// bytes, or the failure) is kept for the rest of the run. A failure carries
// no operator sentence: the core's setupSentences has it ("fontFailed").
import packUrl from "../core/generated/document-fonts.bin?url";

let loading: Promise<Uint8Array> | undefined;

async function read(): Promise<Uint8Array> {
  if (import.meta.env.SSR) {
    // Under node (Vitest) there is nothing to fetch from: read the file.
    const { readFile } = await import("node:fs/promises");
    return new Uint8Array(
      await readFile(new URL("../core/generated/document-fonts.bin", import.meta.url)),
    );
  }
  const response = await fetch(packUrl);
  if (!response.ok) throw new Error(`the font pack answered ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

/** The pack's bytes; a failure to read it fails every time after too. */
export function loadFontPack(): Promise<Uint8Array> {
  loading ??= read();
  return loading;
}
