// Whole tournaments as files of the store: creating one from the form,
// restoring one from a backup file (read off the interface thread while
// `readingBackup` is set), offering the open one as a backup file, and the
// two-click deletion that backs up first. What opening and closing means for
// the window (the save chain, the open id) the desk answers through its hooks.
import type { Core } from "../core/core";
import type { CommandArgs, SetupSentences } from "../core/commands";
import type { DeskAnswer, DeskSession, DeskView } from "../core/session";
import {
  DESKTOP_BACKUP_LIMIT,
  StorageFullError,
  operatorSentence,
  type TournamentRepository,
} from "../storage/TournamentRepository";
import type { DeleteArm } from "./deleteArm.svelte";
import type { Notices } from "./notices.svelte";
import type { DeskPorts } from "./ports";
import type { SaveChain } from "./SaveChain";

/** What the create form sends: the fields as typed. */
export type TournamentFields = CommandArgs<"createTournament">;

/** What the files ask of the desk around them. */
export interface FileHooks {
  /** The open tournament's id, or "". */
  readonly openId: string;
  /** Whether a tournament is open. */
  readonly open: boolean;
  /** Reads the stored list again; its failure is shown. */
  refreshList(): Promise<void>;
  /** Reads the stored list again; answers its failure, or undefined. */
  relist(): Promise<unknown>;
  /** A tournament the store has just accepted is to be opened with this command's answer. */
  opened(answer: () => DeskAnswer, id: string): void;
  /** The open tournament was deleted; the session closed at `view`. */
  closed(view: DeskView): void;
}

export class TournamentFiles {
  readingBackup = $state(false);
  readonly #core: Core;
  readonly #session: DeskSession;
  readonly #repository: TournamentRepository;
  readonly #chain: SaveChain;
  readonly #ports: DeskPorts;
  readonly #notices: Notices;
  readonly #deleteArm: DeleteArm;
  readonly #hooks: FileHooks;
  readonly #sentences: SetupSentences;

  constructor(
    parts: {
      core: Core;
      session: DeskSession;
      repository: TournamentRepository;
      chain: SaveChain;
      ports: DeskPorts;
      notices: Notices;
      deleteArm: DeleteArm;
      sentences: SetupSentences;
    },
    hooks: FileHooks,
  ) {
    this.#core = parts.core;
    this.#session = parts.session;
    this.#repository = parts.repository;
    this.#chain = parts.chain;
    this.#ports = parts.ports;
    this.#notices = parts.notices;
    this.#deleteArm = parts.deleteArm;
    this.#hooks = hooks;
    this.#sentences = parts.sentences;
  }

  /** Creates a tournament from the form's fields, stores it and opens it; false when not made. */
  async create(fields: TournamentFields): Promise<boolean> {
    const answer = this.#session.run("createTournament", { ...fields, now: this.#ports.now() });
    if (answer.error) {
      this.#notices.showError(answer.error);
      return false;
    }
    const record = answer.data?.tournament;
    if (!record) return false;
    try {
      await this.#repository.save(record);
    } catch (failure) {
      this.#notices.showError(operatorSentence(failure, this.#sentences.createFailed));
      return false;
    }
    this.#chain.allow(record.id);
    this.#chain.track(record.id, record.updatedAt);
    await this.#hooks.refreshList();
    this.#deleteArm.disarm();
    this.#hooks.opened(() => this.#session.run("openCreated", { tournament: record }), record.id);
    return true;
  }

  /** Stores the tournament a backup file holds and opens it. */
  async restore(file: Blob | undefined): Promise<void> {
    if (!file || this.readingBackup) return;
    this.readingBackup = true;
    try {
      const limit = this.#repository.backupLimit ?? DESKTOP_BACKUP_LIMIT;
      const read = await this.#ports.readBackup(
        file,
        {
          bytes: limit.bytes,
          tooLarge: this.#sentences[limit.tooLarge],
          tooSlow: this.#sentences.backupTooSlow,
        },
        () => Promise.resolve(this.#core),
      );
      if (read.kind === "refused") return this.#notices.showError(read.sentence);
      if (read.kind === "failed") return this.#notices.showError(this.#sentences.openFailed);
      const record = read.tournament;
      await this.#repository.save(record);
      this.#chain.allow(record.id);
      this.#chain.track(record.id, record.updatedAt);
      await this.#hooks.refreshList();
      this.#deleteArm.disarm();
      this.#hooks.opened(
        () => this.#session.run("openRestored", { tournament: record }),
        record.id,
      );
    } catch (failure) {
      const full = failure instanceof StorageFullError && this.#repository.backupLimit;
      this.#notices.showError(
        full
          ? this.#sentences[full.tooLarge]
          : operatorSentence(failure, this.#sentences.openFailed),
      );
    } finally {
      this.readingBackup = false;
    }
  }

  /** Offers the open tournament, as it is in memory, as a backup file; false when none was built. */
  downloadBackup(): boolean {
    const answer = this.#session.run("backupFile", { now: this.#ports.now() });
    if (!answer.data) return false;
    this.#ports.download(answer.data);
    return true;
  }

  /** The two-click deletion: the first click arms, the second backs up and deletes. */
  async delete(): Promise<void> {
    if (!this.#hooks.open) return;
    if (!this.#deleteArm.armed) {
      this.#deleteArm.arm(this.#ports.now());
      return;
    }
    if (!this.#deleteArm.confirms(this.#ports.now())) return;
    if (!this.downloadBackup()) return;
    const id = this.#hooks.openId;
    try {
      // Saves of this tournament still queued are skipped; the one in flight finishes first.
      await this.#chain.drop(id);
      await this.#repository.delete(id);
      const failure = await this.#hooks.relist();
      if (failure !== undefined) throw failure;
    } catch (failure) {
      this.#chain.allow(id);
      this.#notices.showError(operatorSentence(failure, this.#sentences.deleteFailed));
      return;
    }
    // Closing resets the filter, the schedule display and every draft in the core.
    this.#hooks.closed(this.#session.run("close").view);
    this.#deleteArm.disarm();
  }
}
