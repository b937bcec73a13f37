// The desk: one open window's state around the core's desk session. The core
// decides every rule, order and sentence; the desk runs its commands, asks
// the operator the questions it poses, saves every change through the save
// chain, shows notices, and keeps the little the interface holds across
// screens (the two-click deletion, the round filters). What it
// needs of the platform comes in through its ports (./ports.ts).
//
// Screens read what they show with `read(view)`, which reruns whenever the
// desk's revision moves on, and change things with `command(name, args)`.
import type { Core } from "../core/core";
import type { DownloadFile } from "../core/files";
import type { Tournament } from "../core/records";
import type { DeskAnswer, DeskArgs, DeskSession, DeskView, DocumentAnswer } from "../core/session";
import {
  isCommandName,
  type ArgsFor,
  type CommandArgs,
  type CommandData,
  type CommandName,
  type PoolDraft,
  type ViewButton,
} from "../core/commands";
import {
  DESKTOP_BACKUP_LIMIT,
  StorageFullError,
  operatorSentence,
  type TournamentRepository,
} from "../storage/TournamentRepository";
import { DeleteArm } from "./deleteArm.svelte";
import { HomeList, LIST_FALLBACK } from "./homeList.svelte";
import { Notices } from "./notices.svelte";
import type { DeskPorts } from "./ports";
import { whenIdle } from "./whenIdle";
import { SaveChain } from "./SaveChain";
import { WrittenTournament, type SavedTournament } from "../storage/storedListText";
import { ChangeLog } from "./changeLog";
import {
  KEPT_NEWER_ERROR,
  MERGED_NOTICE,
  RELOADED_NOTICE,
  openInPlace,
  reapplyChanges,
} from "./conflicts";

export type { PoolDraft, ViewButton } from "../core/commands";
export type { DeskPlatform, DeskPorts } from "./ports";

/** What the create form sends: the fields as typed. */
export type TournamentFields = CommandArgs<"createTournament">;

export const CREATE_FALLBACK = "Could not create this tournament.";
/** How many snapshots an opened tournament's session takes while the window is idle. */
const PRIMING_SNAPSHOTS = 6;
export const OPEN_FALLBACK = "Could not open that tournament.";
export const DELETE_FALLBACK = "Could not delete this tournament.";
export const SHEETS_FALLBACK = "Could not create the score sheets PDF.";
export const SCHEDULE_FALLBACK = "Could not create the schedule PDF.";
export const RESULTS_FALLBACK = "Could not create the results PDF.";
export const BRACKETS_FALLBACK = "Could not create the brackets PDF.";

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

const CLOSED_VIEW: DeskView = {
  open: false,
  section: "overview",
  divisionFilter: "",
  allDivisionsMode: false,
  currentDivisionId: "",
  scheduleDisplay: "scheduled",
};

export class Desk {
  readonly notices = new Notices();
  readonly list = new HomeList();
  readonly #core: Core;
  readonly #session: DeskSession;
  readonly #repository: TournamentRepository;
  readonly #chain: SaveChain;
  readonly #ports: DeskPorts;
  // The changes of the open tournament the store may not hold yet.
  readonly #changes = new ChangeLog();

  #view = $state.raw<DeskView>(CLOSED_VIEW);
  #revision = $state(0);
  // The open tournament's id, and its record as last read from the core
  // (read again only when asked for after a change).
  #openId = "";
  #record: { revision: number; tournament: Tournament | null } = { revision: -1, tournament: null };
  // The views read since the last change, by name (only those read without arguments).
  #views: { revision: number; data: Map<string, unknown> } = { revision: -1, data: new Map() };

  /** The two-step deletion of the open tournament. */
  readonly deleteArm = new DeleteArm();
  resultRound = $state("all");
  sheetRound = $state("all");
  readingBackup = $state(false);
  /** The document being made ("scoreSheetsPdf", "schedulePdf", …), or "" when none. */
  makingDocument = $state("");
  // The documents' faces made ready in the core once: "" or the failure sentence.
  #documentFonts: Promise<string> | undefined;

  constructor(core: Core, repository: TournamentRepository, ports: DeskPorts) {
    this.#core = core;
    this.#session = core.createSession();
    this.#repository = repository;
    this.#ports = ports;
    this.#chain = new SaveChain(repository, {
      refresh: () => this.#listAfterSave(),
      showError: (sentence) => this.notices.showError(sentence),
      resolveConflict: (stored) => this.#resolveConflict(stored),
      stored: (record) => this.#changes.stored(record),
    });
  }

  get core(): Core {
    return this.#core;
  }

  /** Today's date as the create form fills it in ("2025-05-03"). */
  todayDate(): string {
    return this.#core.todayDate(this.#ports.now());
  }

  /** Where the desk is: open or not, section, filter, current division. */
  get view(): DeskView {
    return this.#view;
  }

  /**
   * The open tournament as it is now, or null. Each read after a change
   * copies the whole record out of the core: screens read views instead.
   */
  get tournament(): Tournament | null {
    const revision = this.#revision;
    if (this.#record.revision !== revision) {
      this.#record = { revision, tournament: this.#view.open ? this.#session.snapshot() : null };
    }
    return this.#record.tournament;
  }

  /** The typed but unsaved pool scores, by match, as the core keeps them. */
  get poolDrafts(): Record<string, PoolDraft> {
    return this.#view.open ? this.read("poolDrafts") : {};
  }

  /** Moves on with every command, so screens read their views again. */
  get revision(): number {
    return this.#revision;
  }

  /** Resolves when every queued save has reached the store. */
  idle(): Promise<void> {
    return this.#chain.idle();
  }

  // --- Commands and views ---

  /**
   * Runs a command, first asking the operator the core's question when it
   * has one; null when the operator said no.
   */
  command<N extends CommandName>(
    name: N,
    ...[args]: ArgsFor<N>
  ): DeskAnswer<CommandData<N>> | null {
    return this.#ask(name, args ?? {}) as DeskAnswer<CommandData<N>> | null;
  }

  /** Runs a command without a question: shows its notice, saves its change. */
  run<N extends CommandName>(name: N, ...[args]: ArgsFor<N>): DeskAnswer<CommandData<N>> {
    return this.#perform(name, args ?? {}) as DeskAnswer<CommandData<N>>;
  }

  /**
   * What a screen shows, read from the core. Reading never changes the
   * record (standings draws are settled by the change that shows them); a
   * read that fails shows its sentence.
   */
  read<N extends CommandName>(name: N, ...[args]: ArgsFor<N>): CommandData<N> {
    const given: DeskArgs = args ?? {};
    const revision = this.#revision;
    if (this.#views.revision !== revision) this.#views = { revision, data: new Map() };
    // A view read without arguments is the same for everyone until the next
    // change: the context bar and the section share one reading.
    const shared = Object.keys(given).length === 0;
    if (shared && this.#views.data.has(name)) return this.#views.data.get(name) as CommandData<N>;
    const answer = this.#session.send(name, { now: this.#ports.now(), ...given });
    // Screens read while they render, where state must not change: the
    // sentence is shown right after.
    if (answer.error) queueMicrotask(() => this.notices.showError(answer.error));
    if (shared) this.#views.data.set(name, answer.data);
    return answer.data as CommandData<N>;
  }

  /** Runs what a view's button offers; `extra` adds arguments such as the match. */
  press(button: ViewButton, extra: DeskArgs = {}): void {
    switch (button.command) {
      case "navigateTo":
        this.navigateTo(String(button.args["section"] ?? ""));
        return;
      case "exportBackup":
        this.downloadBackup();
        return;
      case "openNextPrerequisite":
        this.run(button.command);
        this.#resetRounds();
        return;
      default:
        if (!isCommandName(button.command)) {
          throw new Error(`A view offers an unknown command: ${button.command}`);
        }
        this.#ask(button.command, { ...button.args, ...extra });
    }
  }

  // The command's question first, when it has one; null when the operator said no.
  #ask(name: CommandName, args: DeskArgs): DeskAnswer | null {
    const question = this.#session.question(name, args);
    if (question !== null && !this.#ports.confirm(question)) return null;
    return this.#perform(name, args);
  }

  #perform(name: CommandName, args: DeskArgs): DeskAnswer {
    const filter = this.#view.divisionFilter;
    const place = { section: this.#view.section, divisionFilter: filter };
    const withNow = { now: this.#ports.now(), ...args };
    const answer = this.#session.send(name, withNow);
    this.#view = answer.view;
    if (answer.view.divisionFilter !== filter) this.#resetRounds();
    if (answer.error) this.notices.showError(answer.error);
    else if (answer.notice) this.notices.show(answer.notice);
    if (answer.changed) {
      this.#changes.add({ name, args: withNow, place });
      this.saveCurrentTournament();
    } else this.#revision++;
    return answer;
  }

  // --- Saving ---

  /**
   * Stamps the open tournament and queues a save of it as it is now. The
   * core keeps that copy; it is written out when the save's turn comes, so
   * a change reaches the screen without waiting for the whole record.
   */
  saveCurrentTournament(): void {
    if (!this.#view.open) return;
    this.#session.run("stamp", { now: this.#ports.now() });
    this.#revision++;
    // The newest copy is taken when the save's turn comes; a newer change
    // before then replaces this save.
    const id = this.#openId;
    void this.#chain.save({ id, take: () => this.#takeOpen(id) });
  }

  /** Writes the newest copy of every pending save at once (the page is going away). */
  flushSaves(): boolean {
    return this.#chain.flushNow();
  }

  /**
   * Another window changed the store: the list is read again, and the open
   * tournament, when it changed there and this window has no unsaved change
   * of it, is shown in its stored version.
   */
  async storeChangedElsewhere(): Promise<void> {
    await this.refreshTournamentList();
    const id = this.#openId;
    if (!id || this.#chain.pending(id) || !this.#changes.empty) return;
    const stored = await this.#repository.get(id).catch(() => undefined);
    if (!stored || id !== this.#openId || this.#chain.pending(id) || !this.#changes.empty) return;
    if (stored.updatedAt === this.#chain.trackedAt(id)) return;
    this.#chain.track(id, stored.updatedAt);
    this.#view = openInPlace(this.#session, stored, this.#view);
    this.#revision++;
    this.notices.show(RELOADED_NOTICE);
  }

  async refreshTournamentList(): Promise<void> {
    this.#reportListFailure(await this.list.refresh(this.#repository));
  }

  /**
   * The home list came on screen: lists the tournaments again when saves
   * changed the store since it was last read.
   */
  async homeShown(): Promise<void> {
    this.#reportListFailure(await this.list.freshen(this.#repository));
  }

  /** Opens a tournament from the home list, read again first when the list is out of date. */
  async openListed(id: string): Promise<void> {
    if (this.list.stale) await this.homeShown();
    const stored = this.list.tournaments.find((t) => t.id === id);
    if (stored && !this.#view.open) this.openTournament(stored);
  }

  // After saves: the home list is on screen only while no tournament is
  // open. With one open, reading every stored record again would only hold
  // up the operator's next keystroke, so the list is marked out of date and
  // read when it shows.
  async #listAfterSave(): Promise<void> {
    if (this.#view.open) this.list.markStale();
    else await this.refreshTournamentList();
  }

  #reportListFailure(failure: unknown): void {
    if (failure !== undefined) this.notices.showError(operatorSentence(failure, LIST_FALLBACK));
  }

  // --- Navigation ---

  navigateTo(section: string): void {
    this.run("navigateTo", { section });
    if (this.#view.allDivisionsMode) this.#resetRounds();
  }

  selectDivision(divisionId: string): void {
    this.run("selectDivision", { divisionId });
    this.#resetRounds();
  }

  openTournament(stored: Tournament): void {
    this.#settleOpen();
    this.#chain.track(stored.id, stored.updatedAt);
    this.deleteArm.disarm();
    const answer = this.#session.run("open", { tournament: stored });
    this.#afterOpen(answer, stored.id);
  }

  closeTournament(): void {
    this.#settleOpen();
    this.run("close");
    this.#openId = "";
    this.deleteArm.disarm();
  }

  // --- Whole tournaments ---

  /** Creates a tournament from the form's fields, stores it and opens it; false when not made. */
  async createTournament(fields: TournamentFields): Promise<boolean> {
    const answer = this.#session.run("createTournament", {
      ...fields,
      now: this.#ports.now(),
    });
    if (answer.error) {
      this.notices.showError(answer.error);
      return false;
    }
    const record = answer.data?.tournament;
    if (!record) return false;
    try {
      await this.#repository.save(record);
    } catch (failure) {
      this.notices.showError(operatorSentence(failure, CREATE_FALLBACK));
      return false;
    }
    this.#chain.allow(record.id);
    this.#chain.track(record.id, record.updatedAt);
    await this.refreshTournamentList();
    this.deleteArm.disarm();
    this.#settleOpen();
    this.#afterOpen(this.#session.run("openCreated", { tournament: record }), record.id);
    return true;
  }

  /**
   * Stores the tournament a backup file holds and opens it. The file is read
   * off the interface thread while `readingBackup` is set.
   */
  async restoreBackup(file: Blob | undefined): Promise<void> {
    if (!file || this.readingBackup) return;
    this.readingBackup = true;
    try {
      const limit = this.#repository.backupLimit ?? DESKTOP_BACKUP_LIMIT;
      const read = await this.#ports.readBackup(file, limit, () => Promise.resolve(this.#core));
      if (read.kind === "refused") return this.notices.showError(read.sentence);
      if (read.kind === "failed") return this.notices.showError(OPEN_FALLBACK);
      const record = read.tournament;
      await this.#repository.save(record);
      this.#chain.allow(record.id);
      this.#chain.track(record.id, record.updatedAt);
      await this.refreshTournamentList();
      this.deleteArm.disarm();
      this.#settleOpen();
      this.#afterOpen(this.#session.run("openRestored", { tournament: record }), record.id);
    } catch (failure) {
      const full = failure instanceof StorageFullError && this.#repository.backupLimit;
      this.notices.showError(full ? full.sentence : operatorSentence(failure, OPEN_FALLBACK));
    } finally {
      this.readingBackup = false;
    }
  }

  /** Offers a file to the operator (the platform's download). */
  offerFile(file: DownloadFile): void {
    this.#ports.download(file);
  }

  /** Offers the open tournament, as it is in memory, as a backup file; false when none was built. */
  downloadBackup(): boolean {
    const answer = this.#session.run("backupFile", { now: this.#ports.now() });
    if (!answer.data) return false;
    this.#ports.download(answer.data);
    return true;
  }

  // --- Documents ---

  /** The score sheets of the listed matches, downloaded as a PDF. */
  exportScoreSheetsPdf(): Promise<void> {
    return this.#exportDocument("scoreSheetsPdf", { round: this.sheetRound }, SHEETS_FALLBACK);
  }

  /** The pool play schedule of the divisions in view, downloaded as a PDF. */
  exportSchedulePdf(): Promise<void> {
    return this.#exportDocument("schedulePdf", {}, SCHEDULE_FALLBACK);
  }

  /** The final results of every division, downloaded as a PDF. */
  exportResultsPdf(): Promise<void> {
    return this.#exportDocument("resultsPdf", {}, RESULTS_FALLBACK);
  }

  /** The brackets of the divisions in view, downloaded as a PDF. */
  exportBracketsPdf(): Promise<void> {
    return this.#exportDocument("bracketsPdf", {}, BRACKETS_FALLBACK);
  }

  async #exportDocument(name: string, args: DeskArgs, fallback: string): Promise<void> {
    if (!this.#view.open || this.makingDocument) return;
    this.makingDocument = name;
    try {
      const answer = await this.#makeDocument(name, args, fallback);
      if (answer.error) return this.notices.showError(answer.error);
      if (!answer.bytes) return this.notices.showError(fallback);
      this.#ports.deliverPdf(answer.bytes, answer.fileName);
      this.notices.show(answer.notice);
    } catch (failure) {
      this.notices.showError(operatorSentence(failure, fallback));
    } finally {
      this.makingDocument = "";
    }
  }

  // In a browser the document is made in the documents worker; where there
  // are no workers (tests under node) the desk's own session makes it after
  // the working state has been drawn.
  async #makeDocument(name: string, args: DeskArgs, fallback: string): Promise<DocumentAnswer> {
    const offThread = this.#ports.makeDocument;
    if (offThread) {
      return offThread({
        tournament: this.#session.snapshotText(),
        section: this.#view.section,
        divisionFilter: this.#view.divisionFilter,
        name,
        args,
      });
    }
    this.#documentFonts ??= this.#ports.fontPack().then(
      (pack) => this.#session.loadDocumentFonts(pack),
      (failure: unknown) => operatorSentence(failure, fallback),
    );
    const fontFailure = await this.#documentFonts;
    if (fontFailure) return { bytes: null, fileName: "", notice: "", error: fontFailure };
    await nextFrame();
    return this.#session.document(name, args);
  }

  /** The two-click deletion: the first click arms, the second backs up and deletes. */
  async deleteTournament(): Promise<void> {
    if (!this.#view.open) return;
    if (!this.deleteArm.armed) {
      this.deleteArm.arm(this.#ports.now());
      return;
    }
    if (!this.deleteArm.confirms(this.#ports.now())) return;
    if (!this.downloadBackup()) return;
    const id = this.#openId;
    try {
      // Saves of this tournament still queued are skipped; the one in flight finishes first.
      await this.#chain.drop(id);
      await this.#repository.delete(id);
      const failure = await this.list.refresh(this.#repository);
      if (failure !== undefined) throw failure;
    } catch (failure) {
      this.#chain.allow(id);
      this.notices.showError(operatorSentence(failure, DELETE_FALLBACK));
      return;
    }
    // Closing resets the filter, the schedule display and every draft in the core.
    this.#view = this.#session.run("close").view;
    this.#openId = "";
    this.deleteArm.disarm();
    this.#revision++;
  }

  // --- Internals ---

  // The open tournament's newest copy, for a save of tournament `id`.
  #takeOpen(id: string): WrittenTournament | null {
    if (id !== this.#openId || !this.#view.open) return null;
    // The core's own text of the copy: the store keeps that text as it is.
    const written = this.#session.snapshotWritten();
    if (!written) return null;
    return this.#changes.taken(new WrittenTournament(written.text, written));
  }

  // Before another tournament is opened (or none): a save of the open one
  // still waiting takes its newest copy now, while it is still open.
  #settleOpen(): void {
    const id = this.#openId;
    if (!id || !this.#view.open || !this.#chain.pending(id)) return;
    const record = this.#takeOpen(id);
    if (record) void this.#chain.save(record);
  }

  // Another window stored a newer copy of a tournament this window saves.
  #resolveConflict(stored: Tournament): SavedTournament | null {
    if (stored.id !== this.#openId || !this.#view.open) {
      this.notices.showError(KEPT_NEWER_ERROR);
      this.#changes.clear();
      return null;
    }
    const { applied, view } = reapplyChanges(
      this.#session,
      stored,
      this.#view,
      this.#changes.changes,
    );
    this.#view = view;
    this.#revision++;
    if (!applied) {
      this.#changes.clear();
      this.notices.showError(KEPT_NEWER_ERROR);
      return null;
    }
    this.#view = this.#session.run("stamp", { now: this.#ports.now() }).view;
    this.notices.show(MERGED_NOTICE);
    return this.#takeOpen(stored.id);
  }

  #afterOpen(answer: DeskAnswer, id: string): void {
    this.#changes.clear();
    this.#view = answer.view;
    if (answer.error) {
      this.notices.showError(answer.error);
      return;
    }
    this.#openId = id;
    if (answer.notice) this.notices.show(answer.notice);
    if (answer.changed) this.saveCurrentTournament();
    else this.#revision++;
    this.#primeSnapshots(id, PRIMING_SNAPSHOTS);
  }

  // A tournament's first snapshot writes and decodes its whole text; later
  // ones only what changed, and faster still once the engine has compiled
  // that code fully, which it does for code that has run a few times. Taken
  // one at a time while the window is idle, they leave the first save after
  // opening as little to do as every other.
  #primeSnapshots(id: string, count: number): void {
    if (count <= 0) return;
    whenIdle(() => {
      if (this.#openId !== id || !this.#view.open) return;
      this.#session.snapshotText();
      this.#primeSnapshots(id, count - 1);
    });
  }

  #resetRounds(): void {
    this.resultRound = "all";
    this.sheetRound = "all";
  }
}
