// The browser store's text assembled from each tournament's own text. The
// core writes the list as one object around a list of records; a save keeps
// the other tournaments' texts exactly as they were stored and puts only the
// saved record through the core, so nothing else is re-read or re-written.
import type { Core } from "../core/core";
import type { Tournament } from "../core/records";
import type { RecordKeys } from "../core/session";

const HEAD = '{"format":"kovarra","schemaVersion":1,"tournaments":[';
const TAIL = "]}";

/** One stored tournament: what a save checks, and its text as stored. */
export interface StoredEntry {
  id: string;
  updatedAt: string;
  text: string;
}

/**
 * A tournament as the core wrote it, exactly as it stands in the stored list
 * (the session's snapshot text): the fields the stores key on, read from the
 * text's head, and the text itself. The whole record is read from the text
 * only when something asks for it (the home list), so a save of a large
 * event writes its text without reading it back first.
 */
export class WrittenTournament {
  readonly id: string;
  readonly name: string;
  readonly updatedAt: string;
  readonly text: string;
  #record: Tournament | undefined;

  /**
   * `keys` are the record's own id, name and updatedAt where the caller has
   * them (the session); otherwise they are read from the text's head, which
   * makes V8 copy a text joined from parts into one first.
   */
  constructor(text: string, keys: RecordKeys = recordHead(text)) {
    this.id = keys.id;
    this.name = keys.name;
    this.updatedAt = keys.updatedAt;
    this.text = text;
  }

  /** The record the text holds; read once, the same object every time. */
  get record(): Tournament {
    return (this.#record ??= JSON.parse(this.text) as Tournament);
  }
}

/** What a store saves: a record, or one whose text the core already wrote. */
export type SavedTournament = Tournament | WrittenTournament;

/** The record a save holds. */
export function recordOf(saved: SavedTournament): Tournament {
  return saved instanceof WrittenTournament ? saved.record : saved;
}

/** The core's text of a saved record, when it comes with one. */
export function storedTextOf(saved: SavedTournament): string | undefined {
  return saved instanceof WrittenTournament ? saved.text : undefined;
}

// The core writes a record's own fields before its lists (its unknown members
// after them), so the fields the stores key on stand before the first
// `,"divisions":`; inside a text value those quotes would be escaped, so the
// first one is the record's own. A text in any other shape is read whole.
const LISTS_START = ',"divisions":';

function recordHead(text: string): RecordKeys {
  const at = text.indexOf(LISTS_START);
  if (at > 0) {
    try {
      const head = JSON.parse(text.slice(0, at) + "}") as Partial<RecordKeys>;
      if (isHead(head)) return head;
    } catch {
      // Not the core's shape after all: read whole below.
    }
  }
  const whole = JSON.parse(text) as Partial<RecordKeys>;
  if (!isHead(whole)) throw new Error("A written tournament has no id, name or updatedAt.");
  return whole;
}

function isHead(head: Partial<RecordKeys> | null): head is RecordKeys {
  return (
    typeof head === "object" &&
    head !== null &&
    typeof head.id === "string" &&
    typeof head.name === "string" &&
    typeof head.updatedAt === "string"
  );
}

/** The list's text around the records' texts, as the core writes it. */
export function listText(entries: readonly StoredEntry[]): string {
  return HEAD + entries.map((entry) => entry.text).join(",") + TAIL;
}

/**
 * One record checked and written by the core, as it stands in the list: the
 * core's sentence is thrown for a record that does not validate. A record
 * whose text the core already wrote (WrittenTournament) is not written again.
 */
export function entryOf(core: Core, saved: SavedTournament): StoredEntry {
  if (saved instanceof WrittenTournament) {
    return { id: saved.id, updatedAt: saved.updatedAt, text: saved.text };
  }
  const whole = core.writeStoredTournaments([saved]);
  if (!whole.startsWith(HEAD) || !whole.endsWith(TAIL)) {
    throw new Error("The core wrote the stored list in a form this store does not know.");
  }
  return {
    id: saved.id,
    updatedAt: saved.updatedAt,
    text: whole.slice(HEAD.length, whole.length - TAIL.length),
  };
}

/** The tournament an entry holds, read back through the core. */
export function tournamentOf(core: Core, entry: StoredEntry): Tournament {
  const [tournament] = core.readStoredTournaments(listText([entry]));
  if (!tournament) throw new Error("A stored entry holds no tournament.");
  return tournament;
}
