// The documents a desk makes of its open tournament (the score sheets, the
// pool play schedule, the final results and the brackets as PDFs): one at a time, with `making` set meanwhile, in
// the documents worker where the platform has one, otherwise on the window's
// own session after the working state has been drawn.
import type { SetupSentences } from "../core/commands";
import type { DeskArgs, DeskSession, DocumentAnswer } from "../core/session";
import { operatorSentence } from "../storage/TournamentRepository";
import type { Notices } from "./notices.svelte";
import type { DeskPorts } from "./ports";
import type { ViewReader } from "./viewReader.svelte";

// Lets the screen draw what it shows now (a working state) before long work.
function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame === "function") {
      requestAnimationFrame(() => setTimeout(resolve, 0));
    } else {
      setTimeout(resolve, 0);
    }
  });
}

export class DeskDocuments {
  /** The document being made ("scoreSheetsPdf", "schedulePdf", …), or "" when none. */
  making = $state("");
  readonly #session: DeskSession;
  readonly #reader: ViewReader;
  readonly #ports: DeskPorts;
  readonly #notices: Notices;
  readonly #sentences: SetupSentences;
  // The documents' faces made ready in the core once: "" or the failure sentence.
  #fonts: Promise<string> | undefined;

  constructor(
    session: DeskSession,
    reader: ViewReader,
    ports: DeskPorts,
    notices: Notices,
    sentences: SetupSentences,
  ) {
    this.#sentences = sentences;
    this.#session = session;
    this.#reader = reader;
    this.#ports = ports;
    this.#notices = notices;
  }

  /** The score sheets of the matches of `round`, downloaded as a PDF. */
  scoreSheets(round: string): Promise<void> {
    return this.#export("scoreSheetsPdf", { round }, this.#sentences.sheetsFailed);
  }

  /** The pool play schedule of the divisions in view, downloaded as a PDF. */
  schedule(): Promise<void> {
    return this.#export("schedulePdf", {}, this.#sentences.scheduleFailed);
  }

  /** The final results of every division, downloaded as a PDF. */
  results(): Promise<void> {
    return this.#export("resultsPdf", {}, this.#sentences.resultsFailed);
  }

  /** The brackets of the divisions in view, downloaded as a PDF. */
  brackets(): Promise<void> {
    return this.#export("bracketsPdf", {}, this.#sentences.bracketsFailed);
  }

  async #export(name: string, args: DeskArgs, fallback: string): Promise<void> {
    if (!this.#reader.view.open || this.making) return;
    this.making = name;
    try {
      const answer = await this.#make(name, args);
      if (answer.error) return this.#notices.showError(answer.error);
      if (!answer.bytes) return this.#notices.showError(fallback);
      this.#ports.deliverPdf(answer.bytes, answer.fileName);
      this.#notices.show(answer.notice);
    } catch (failure) {
      this.#notices.showError(operatorSentence(failure, fallback));
    } finally {
      this.making = "";
    }
  }

  // In a browser the document is made in the documents worker; where there
  // are no workers (tests under node) the desk's own session makes it after
  // the working state has been drawn.
  async #make(name: string, args: DeskArgs): Promise<DocumentAnswer> {
    const offThread = this.#ports.makeDocument;
    const view = this.#reader.view;
    if (offThread) {
      return offThread({
        tournament: this.#session.snapshotText(),
        section: view.section,
        divisionFilter: view.divisionFilter,
        name,
        args,
      });
    }
    this.#fonts ??= this.#ports.fontPack().then(
      (pack) => this.#session.loadDocumentFonts(pack),
      () => this.#sentences.fontFailed,
    );
    const fontFailure = await this.#fonts;
    if (fontFailure) return { bytes: null, fileName: "", notice: "", error: fontFailure };
    await nextFrame();
    return this.#session.document(name, args);
  }
}
