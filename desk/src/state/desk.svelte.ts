// The desk: one open window's state around the core's desk session. The core
// decides every rule, order and sentence; the desk runs its commands, asks
// the operator the questions it poses, saves every change through the save
// chain, hears of other windows' changes, shows notices, and keeps the little
// the interface holds across screens (the round filters). What it needs of
// the platform comes in through its ports (./ports.ts). Its parts:
// reading views (viewReader), tournament files (tournamentFiles: create,
// restore, back up, delete) and documents (deskDocuments).
//
// Screens read what they show with `read(view)`, which reruns whenever the
// desk's revision moves on, and change things with `command(name, args)`.
import type { Core } from "../core/core";
import type { DownloadFile } from "../core/files";
import type { Tournament } from "../core/records";
import type { DeskAnswer, DeskArgs, DeskSession, DeskView } from "../core/session";
import {
  isCommandName,
  type ArgsFor,
  type CommandData,
  type CommandName,
  type PoolDraft,
  type SetupSentences,
} from "../core/commands";
import type { ViewButton } from "../core/views/view_parts";
import { operatorSentence, type TournamentRepository } from "../storage/TournamentRepository";
import { DeleteArm } from "./deleteArm.svelte";
import { HomeList } from "./homeList.svelte";
import { Notices } from "./notices.svelte";
import { DeskDocuments } from "./deskDocuments.svelte";
import { TournamentFiles, type TournamentFields } from "./tournamentFiles.svelte";
import { ViewReader } from "./viewReader.svelte";
import type { DeskPorts } from "./ports";
import { whenIdle } from "./whenIdle";
import { SaveChain } from "./SaveChain";
import { WrittenTournament, type SavedTournament } from "../storage/storedListText";
import { ChangeLog } from "./changeLog";
import { openInPlace, reapplyChanges } from "./conflicts";

export type { PoolDraft } from "../core/commands";
export type { DeskPlatform, DeskPorts } from "./ports";
export type { TournamentFields } from "./tournamentFiles.svelte";

/** How many snapshots an opened tournament's session takes while the window is idle. */
const PRIMING_SNAPSHOTS = 6;

export class Desk {
  readonly notices = new Notices();
  readonly list: HomeList;
  /** The core's sentences for failures outside any command, read once. */
  readonly sentences: SetupSentences;
  readonly #core: Core;
  readonly #session: DeskSession;
  readonly #repository: TournamentRepository;
  readonly #chain: SaveChain;
  readonly #ports: DeskPorts;
  // The changes of the open tournament the store may not hold yet.
  readonly #changes = new ChangeLog();

  /** What the window shows: the session's place and every view read from it. */
  readonly reader: ViewReader;
  /** Creating, restoring, backing up and deleting whole tournaments. */
  readonly files: TournamentFiles;
  /** The documents made of the open tournament. */
  readonly documents: DeskDocuments;
  // The open tournament's id.
  #openId = "";

  /** The two-step deletion of the open tournament. */
  readonly deleteArm = new DeleteArm();

  resultRound = $state("all");
  sheetRound = $state("all");

  constructor(core: Core, repository: TournamentRepository, ports: DeskPorts) {
    this.#core = core;
    this.#session = core.createSession();
    const sentences = this.#session.run("setupSentences").data;
    if (!sentences) throw new Error("The core answered no setup sentences.");
    this.sentences = sentences;
    this.list = new HomeList(sentences.listFailed);
    this.#repository = repository;
    this.#ports = ports;
    this.#chain = new SaveChain(repository, {
      refresh: () => this.#listAfterSave(),
      showError: (sentence) => this.notices.showError(sentence),
      saveFailed: this.sentences.saveFailed,
      resolveConflict: (stored) => this.#resolveConflict(stored),
      stored: (record) => this.#changes.stored(record),
    });
    this.reader = new ViewReader(this.#session, ports.now, (sentence) =>
      this.notices.showError(sentence),
    );
    this.documents = new DeskDocuments(
      this.#session,
      this.reader,
      ports,
      this.notices,
      this.sentences,
    );
    const parts = { core, session: this.#session, repository, chain: this.#chain, ports };
    const desk = this;
    this.files = new TournamentFiles(
      { ...parts, notices: this.notices, deleteArm: this.deleteArm, sentences: this.sentences },
      {
        get openId() {
          return desk.#openId;
        },
        get open() {
          return desk.#view.open;
        },
        refreshList: () => this.refreshTournamentList(),
        relist: () => this.list.refresh(repository),
        opened: (answer, id) => {
          this.#settleOpen();
          this.#afterOpen(answer(), id);
        },
        closed: (view) => {
          this.#view = view;
          this.#openId = "";
          this.reader.moveOn();
        },
      },
    );
  }

  // The session's place, kept by the view reader.
  get #view(): DeskView {
    return this.reader.view;
  }
  set #view(view: DeskView) {
    this.reader.place(view);
  }

  get core(): Core {
    return this.#core;
  }

  /** The open tournament's id, or "" when none is open. */
  get openId(): string {
    return this.#openId;
  }

  /** The current instant from the desk's clock port, in milliseconds. */
  now(): number {
    return this.#ports.now();
  }

  /** Today's date as the create form fills it in ("2025-05-03"). */
  todayDate(): string {
    return this.#core.todayDate(this.#ports.now());
  }

  /** Where the desk is: open or not, section, filter, current division. */
  get view(): DeskView {
    return this.reader.view;
  }

  /** The open tournament as it is now, or null (see ViewReader.tournament). */
  get tournament(): Tournament | null {
    return this.reader.tournament;
  }

  /** The typed but unsaved pool scores, by match, as the core keeps them. */
  get poolDrafts(): Record<string, PoolDraft> {
    return this.#view.open ? this.read("poolDrafts") : {};
  }

  /** Moves on with every command, so screens read their views again. */
  get revision(): number {
    return this.reader.revision;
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
  read<N extends CommandName>(name: N, ...args: ArgsFor<N>): CommandData<N> {
    return this.reader.read(name, ...args);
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
    // The question is worked out at the instant of the command (a re-plan's
    // preview from now).
    const withNow = { now: this.#ports.now(), ...args };
    const question = this.#session.question(name, withNow);
    if (question !== null && !this.#ports.confirm(question)) return null;
    return this.#perform(name, withNow);
  }

  #perform(name: CommandName, args: DeskArgs): DeskAnswer {
    const filter = this.#view.divisionFilter;
    const place = { section: this.#view.section, divisionFilter: filter };
    const withNow = "now" in args ? args : { now: this.#ports.now(), ...args };
    const answer = this.#session.send(name, withNow);
    this.#view = answer.view;
    if (answer.view.divisionFilter !== filter) this.#resetRounds();
    if (answer.error) this.notices.showError(answer.error);
    else if (answer.notice) this.notices.show(answer.notice);
    if (answer.changed) {
      this.#changes.add({ name, args: withNow, place });
      this.saveCurrentTournament();
    } else this.reader.moveOn();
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
    this.reader.moveOn();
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
    this.reader.moveOn();
    this.notices.show(this.sentences.newestShown);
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
    if (failure !== undefined)
      this.notices.showError(operatorSentence(failure, this.sentences.listFailed));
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

  // --- Whole tournaments and documents ---

  /** Creates a tournament from the form's fields, stores it and opens it; false when not made. */
  createTournament(fields: TournamentFields): Promise<boolean> {
    return this.files.create(fields);
  }

  /** Stores the tournament a backup file holds and opens it (see TournamentFiles.restore). */
  restoreBackup(file: Blob | undefined): Promise<void> {
    return this.files.restore(file);
  }

  /** A backup file is being read. */
  get readingBackup(): boolean {
    return this.files.readingBackup;
  }

  /** Offers a file to the operator (the platform's download). */
  offerFile(file: DownloadFile): void {
    this.#ports.download(file);
  }

  /** Offers the open tournament, as it is in memory, as a backup file; false when none was built. */
  downloadBackup(): boolean {
    return this.files.downloadBackup();
  }

  /** The two-click deletion: the first click arms, the second backs up and deletes. */
  deleteTournament(): Promise<void> {
    return this.files.delete();
  }

  /** The score sheets of the listed matches, downloaded as a PDF. */
  exportScoreSheetsPdf(): Promise<void> {
    return this.documents.scoreSheets(this.sheetRound);
  }

  /** The pool play schedule of the divisions in view, downloaded as a PDF. */
  exportSchedulePdf(): Promise<void> {
    return this.documents.schedule();
  }

  /** The final results of every division, downloaded as a PDF. */
  exportResultsPdf(): Promise<void> {
    return this.documents.results();
  }

  /** The brackets of the divisions in view, downloaded as a PDF. */
  exportBracketsPdf(): Promise<void> {
    return this.documents.brackets();
  }

  /** The document being made ("scoreSheetsPdf", "schedulePdf"), or "" when none. */
  get makingDocument(): string {
    return this.documents.making;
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
      this.notices.showError(this.sentences.otherKept);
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
    this.reader.moveOn();
    if (!applied) {
      this.#changes.clear();
      this.notices.showError(this.sentences.otherKept);
      return null;
    }
    this.#view = this.#session.run("stamp", { now: this.#ports.now() }).view;
    this.notices.show(this.sentences.bothKept);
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
    else this.reader.moveOn();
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
