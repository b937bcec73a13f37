// The storage bridge of the desktop program: an object the program places in
// the page before the page's scripts, through which the page calls the
// program's SQL commands by name with one object of arguments. Its presence
// is how the page knows it runs in the desktop edition.
import { StorageError } from "./TournamentRepository";

/** The bridge object, as the desktop program places it on window. */
export interface SqlBridge {
  /** Runs a command; settles with its result or fails with the program's text. */
  call(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** True only when the program is driven by an automation session (end-to-end tests). */
  readonly automation?: boolean;
}

declare global {
  interface Window {
    kovarraBridge?: SqlBridge;
  }
}

/**
 * The event the desktop program raises on every other window's page after a
 * write through the bridge changed its database (host/store_notice.h);
 * `detail.db` names the database.
 */
export const STORE_CHANGED_EVENT = "kovarra:store-changed";

/** The desktop program's bridge, or undefined outside the desktop edition. */
export function findSqlBridge(scope: object = globalThis): SqlBridge | undefined {
  const bridge: unknown = (scope as { kovarraBridge?: unknown }).kovarraBridge;
  if (typeof bridge !== "object" || bridge === null) return undefined;
  return typeof (bridge as SqlBridge).call === "function" ? (bridge as SqlBridge) : undefined;
}

/** A value bound to a "?" placeholder, in order. */
export type SqlValue = string | number | boolean | null;
/** One selected row: column name to value (text, number or null). */
export type SqlRow = Record<string, string | number | null>;

/** What "plugin:sql|execute" reports. */
export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

/** One database of the bridge, by its connection name (such as "sqlite:meloran.db"). */
export class SqlDatabase {
  readonly #bridge: SqlBridge;
  readonly name: string;

  private constructor(bridge: SqlBridge, name: string) {
    this.#bridge = bridge;
    this.name = name;
  }

  /** Opens the database in the program ("plugin:sql|load"), migrated and ready. */
  static async load(bridge: SqlBridge, name: string): Promise<SqlDatabase> {
    const loaded = await call(bridge, "plugin:sql|load", { db: name });
    if (loaded !== name) throw new StorageError(`plugin:sql|load answered ${String(loaded)}`);
    return new SqlDatabase(bridge, name);
  }

  /** Runs a writing statement with its values bound to its placeholders. */
  async execute(query: string, values: SqlValue[]): Promise<ExecuteResult> {
    const result = await call(this.#bridge, "plugin:sql|execute", { db: this.name, query, values });
    if (
      !Array.isArray(result) ||
      result.length !== 2 ||
      typeof result[0] !== "number" ||
      typeof result[1] !== "number"
    ) {
      throw new StorageError("plugin:sql|execute answered something other than two numbers");
    }
    return { rowsAffected: result[0], lastInsertId: result[1] };
  }

  /** Runs a reading statement and returns its rows. */
  async select<Row extends SqlRow = SqlRow>(query: string, values: SqlValue[]): Promise<Row[]> {
    const rows = await call(this.#bridge, "plugin:sql|select", { db: this.name, query, values });
    if (!Array.isArray(rows)) throw new StorageError("plugin:sql|select answered no list");
    return rows as Row[];
  }
}

// A command whose failure becomes a StorageError: the program's text is for
// the log, not for the operator.
async function call(
  bridge: SqlBridge,
  command: string,
  args: Record<string, unknown>,
): Promise<unknown> {
  try {
    return await bridge.call(command, args);
  } catch (reason) {
    const text = reason instanceof Error ? reason.message : String(reason);
    throw new StorageError(`${command} failed: ${text}`, { cause: reason });
  }
}
