// One window's desk session in the core: it holds the open tournament and the
// desk state its rules depend on. The interface sends commands by name, asks
// the operator the questions the core poses, and renders from snapshots.
import type { NativeSession } from "./generated/kovarra-core.mjs";
import type { Tournament } from "./records";
import {
  isCommandName,
  type ArgsFor,
  type CommandData,
  type CommandName,
  type DeskArgs,
} from "./commands";

export type { DeskArgs } from "./commands";

/** Where the desk is, as the core sees it after every command. */
export interface DeskView {
  open: boolean;
  section: string;
  divisionFilter: string;
  allDivisionsMode: boolean;
  currentDivisionId: string;
  scheduleDisplay: string;
}

/** The answer of a desk command. */
export interface DeskAnswer<Data = unknown> {
  /** The open tournament changed: take a snapshot and save it. */
  changed: boolean;
  /** Shown with showNotice when not empty. */
  notice: string;
  /** Shown with showError when not empty. */
  error: string;
  view: DeskView;
  data?: Data;
}

/** The fields the stores key a saved tournament on. */
export type RecordKeys = Pick<Tournament, "id" | "name" | "updatedAt">;

/** A tournament's text as the core wrote it, with the fields the stores key it on. */
export interface RecordText extends RecordKeys {
  text: string;
}

/** A document the session made: its bytes and file name, or the sentence to show. */
export interface DocumentAnswer {
  /** The document; null when none was made. */
  bytes: Uint8Array | null;
  fileName: string;
  /** Shown once the file is delivered. */
  notice: string;
  /** Shown instead when not empty. */
  error: string;
}

export class DeskSession {
  readonly #native: NativeSession;

  constructor(native: NativeSession) {
    this.#native = native;
  }

  /**
   * Runs a desk command, its arguments and answer typed by its name; the
   * current instant travels with it.
   */
  run<N extends CommandName>(name: N, ...[args]: ArgsFor<N>): DeskAnswer<CommandData<N>> {
    return this.send(name, args ?? {}) as DeskAnswer<CommandData<N>>;
  }

  /**
   * Runs a command whose arguments come from the core itself (a view's
   * button, a logged change replayed). A name the core does not know is a
   * programming error: it throws.
   */
  send(name: string, args: DeskArgs = {}): DeskAnswer {
    if (!isCommandName(name)) throw new Error(`Unknown desk command: ${name}`);
    const text = this.#native.run(name, JSON.stringify({ now: Date.now(), ...args }));
    return JSON.parse(text) as DeskAnswer;
  }

  /** The confirmation sentence to ask before a command, or null. */
  question(name: CommandName, args: DeskArgs = {}): string | null {
    return this.#native.question(name, JSON.stringify(args));
  }

  /** The open tournament, or null when none is open. */
  snapshot(): Tournament | null {
    const text = this.#native.snapshot();
    return text === "" ? null : (JSON.parse(text) as Tournament);
  }

  /** The oldest copy kept by `run("stamp", { hold: true })`, taken out of the session, or null. */
  takeHeld(): Tournament | null {
    const text = this.#native.takeHeld();
    return text === "" ? null : (JSON.parse(text) as Tournament);
  }

  /** The open tournament's JSON text, or "" when none is open. */
  snapshotText(): string {
    return this.#native.snapshot();
  }

  /**
   * The open tournament's JSON text with its id, name and updatedAt, or null
   * when none is open. The fields come from the core's record, so the text
   * (joined from parts) is not read to find them.
   */
  snapshotWritten(): RecordText | null {
    const keys = this.#native.snapshotKeys();
    if (!keys) return null;
    const text = this.#native.snapshot();
    return text === "" ? null : { ...keys, text };
  }

  /** Makes the documents' faces ready from the font pack; the failure sentence, or "". */
  loadDocumentFonts(pack: Uint8Array): string {
    return this.#native.loadDocumentFonts(pack);
  }

  /** Makes a document of the open tournament ("scoreSheetsPdf", "schedulePdf"). */
  document(name: string, args: DeskArgs = {}): DocumentAnswer {
    return this.#native.document(name, JSON.stringify(args));
  }

  /** Frees the native session. */
  dispose(): void {
    this.#native.delete();
  }
}
