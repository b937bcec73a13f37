// The desktop edition's store: one row per tournament in the table
// `tournaments` of the database "sqlite:meloran.db", reached through the
// desktop program's storage bridge. Each row keeps the whole record as the
// compact text of a backup envelope; the other columns serve ordering and
// inspection. Every value is bound as a parameter. The program tells every
// other window of a write through the bridge (STORE_CHANGED_EVENT).
import type { Core } from "../core/core";
import type { Tournament } from "../core/records";
import {
  DESKTOP_BACKUP_LIMIT,
  listen,
  pageEvents,
  type StoreEvents,
  type TournamentRepository,
} from "./TournamentRepository";
import { STORE_CHANGED_EVENT, SqlDatabase, type SqlBridge } from "./sqlBridge";
import { recordOf, storedTextOf, type SavedTournament } from "./storedListText";

export const DESKTOP_DATABASE = "sqlite:meloran.db";

export const LIST_STATEMENT =
  "SELECT id, payload FROM tournaments ORDER BY updated_at DESC, id ASC";
export const GET_STATEMENT = "SELECT id, payload FROM tournaments WHERE id = ? LIMIT 1";
export const SAVE_STATEMENT = [
  "INSERT INTO tournaments (id, name, updated_at, schema_version, payload)",
  "VALUES (?, ?, ?, ?, ?)",
  "ON CONFLICT(id) DO UPDATE SET",
  "name = excluded.name,",
  "updated_at = excluded.updated_at,",
  "schema_version = excluded.schema_version,",
  "payload = excluded.payload",
].join(" ");
export const DELETE_STATEMENT = "DELETE FROM tournaments WHERE id = ?";

/** The stored envelope, written compactly as the core writes it, around a record's text. */
function envelope(savedAt: string, recordText: string): string {
  return `{"format":"meloran","schemaVersion":1,"exportedAt":${JSON.stringify(savedAt)},"tournament":${recordText}}`;
}

interface StoredRow {
  id: string;
  payload: string;
  [column: string]: string | number | null;
}

export class DesktopTournamentRepository implements TournamentRepository {
  readonly backupLimit = DESKTOP_BACKUP_LIMIT;
  readonly #core: Core;
  readonly #now: () => number;
  readonly #database: Promise<SqlDatabase>;
  readonly #events: StoreEvents | undefined;
  /** The core's envelope was seen to be `envelope()` around the record's text. */
  #envelopeMatches = false;

  /**
   * Starts opening the database at once; `now` gives the saving moment in
   * milliseconds; `events` is the page's window, where the program's notices
   * of other windows' writes arrive.
   */
  constructor(
    bridge: SqlBridge,
    core: Core,
    now: () => number = Date.now,
    events: StoreEvents | undefined = pageEvents(),
  ) {
    this.#core = core;
    this.#now = now;
    this.#events = events;
    this.#database = SqlDatabase.load(bridge, DESKTOP_DATABASE);
    // Each operation reports a failed opening itself.
    this.#database.catch(() => undefined);
  }

  async list(): Promise<Tournament[]> {
    const database = await this.#database;
    const rows = await database.select<StoredRow>(LIST_STATEMENT, []);
    return rows.map((row) => this.#core.parseTournamentExport(row.payload));
  }

  async get(id: string): Promise<Tournament | undefined> {
    const database = await this.#database;
    const [row] = await database.select<StoredRow>(GET_STATEMENT, [id]);
    return row ? this.#core.parseTournamentExport(row.payload) : undefined;
  }

  async save(tournament: SavedTournament): Promise<void> {
    const payload = this.#payload(tournament, this.#core.formatInstant(this.#now()));
    const database = await this.#database;
    const { id, name, updatedAt } = tournament;
    await database.execute(SAVE_STATEMENT, [id, name, updatedAt, 1, payload]);
  }

  // The stored envelope around the record. Building it in the core validates
  // the record (a record that does not validate stops here with its
  // sentence); validation keeps id, name and updatedAt as they are, so they
  // are bound from the record given. The session's own copy comes with the
  // core's text of it: once the core's envelope around such a text was seen
  // to be exactly the envelope below, later saves wrap the text directly.
  #payload(tournament: SavedTournament, savedAt: string): string {
    const text = storedTextOf(tournament);
    if (text !== undefined && this.#envelopeMatches) return envelope(savedAt, text);
    const payload = this.#core.storedPayload(recordOf(tournament), savedAt);
    if (text !== undefined) this.#envelopeMatches = payload === envelope(savedAt, text);
    return payload;
  }

  async delete(id: string): Promise<void> {
    const database = await this.#database;
    await database.execute(DELETE_STATEMENT, [id]);
  }

  watch(listener: () => void): () => void {
    return listen(this.#events, STORE_CHANGED_EVENT, (event) => {
      const detail = (event as CustomEvent<{ db?: unknown } | null>).detail;
      if (detail?.db === DESKTOP_DATABASE) listener();
    });
  }
}
