// The browser store's text assembled from each tournament's own text. The
// core writes the list as one object around a list of records; a save keeps
// the other tournaments' texts exactly as they were stored and puts only the
// saved record through the core, so nothing else is re-read or re-written.
import type { Core } from "../core/core";
import type { Tournament } from "../core/records";

const HEAD = '{"format":"kovarra","schemaVersion":1,"tournaments":[';
const TAIL = "]}";

/** One stored tournament: what a save checks, and its text as stored. */
export interface StoredEntry {
  id: string;
  updatedAt: string;
  text: string;
}

// Records whose stored text the core has already written: the session's own
// copy of the open tournament comes with its text, checked and written by the
// core as it changed, so a save stores that text as it is.
const WRITTEN = new WeakMap<Tournament, string>();

/**
 * Notes that `text` is the core's writing of `tournament`, exactly as it
 * stands in the stored list (the session's snapshot text). The record must
 * not change afterwards; the desk never changes a copy it took.
 */
export function withStoredText(tournament: Tournament, text: string): Tournament {
  WRITTEN.set(tournament, text);
  return tournament;
}

/** The core's text of `tournament` noted by withStoredText, if any. */
export function storedTextOf(tournament: Tournament): string | undefined {
  return WRITTEN.get(tournament);
}

/** The list's text around the records' texts, as the core writes it. */
export function listText(entries: readonly StoredEntry[]): string {
  return HEAD + entries.map((entry) => entry.text).join(",") + TAIL;
}

/**
 * One record checked and written by the core, as it stands in the list: the
 * core's sentence is thrown for a record that does not validate. A record
 * whose text the core already wrote (withStoredText) is not written again.
 */
export function entryOf(core: Core, tournament: Tournament): StoredEntry {
  const written = storedTextOf(tournament);
  if (written !== undefined) {
    return { id: tournament.id, updatedAt: tournament.updatedAt, text: written };
  }
  const whole = core.writeStoredTournaments([tournament]);
  if (!whole.startsWith(HEAD) || !whole.endsWith(TAIL)) {
    throw new Error("The core wrote the stored list in a form this store does not know.");
  }
  return {
    id: tournament.id,
    updatedAt: tournament.updatedAt,
    text: whole.slice(HEAD.length, whole.length - TAIL.length),
  };
}

/** The tournament an entry holds, read back through the core. */
export function tournamentOf(core: Core, entry: StoredEntry): Tournament {
  const [tournament] = core.readStoredTournaments(listText([entry]));
  if (!tournament) throw new Error("A stored entry holds no tournament.");
  return tournament;
}
