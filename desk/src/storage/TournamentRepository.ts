// The store of whole tournaments, as the desk sees it. Every operation
// completes later; a failure is an Error whose message is the operator's
// sentence when it has one (a record that does not validate, a stored record
// that cannot be read), or a StorageError when the store itself failed.
import type { Tournament } from "../core/records";

export interface TournamentRepository {
  /** Every stored tournament, in the repository's order. */
  list(): Promise<Tournament[]>;
  /** The tournament with this id, or undefined. */
  get(id: string): Promise<Tournament | undefined>;
  /** Inserts the record, or replaces the stored record with the same id. */
  save(tournament: Tournament): Promise<void>;
  /** Removes the record with this id; nothing happens when there is none. */
  delete(id: string): Promise<void>;
}

/**
 * A failure of the store itself (the database or the storage): it carries no
 * sentence for the operator, who is shown the operation's fallback sentence.
 */
export class StorageError extends Error {
  constructor(message: string, options?: ErrorOptions) {
    super(message, options);
    this.name = "StorageError";
  }
}

/** The failure's own sentence for the operator, or the fallback when it has none. */
export function operatorSentence(failure: unknown, fallback: string): string {
  if (failure instanceof StorageError || !(failure instanceof Error) || !failure.message) {
    return fallback;
  }
  return failure.message;
}
