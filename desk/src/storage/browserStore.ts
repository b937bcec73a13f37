// The web edition's store over what this page's platform offers: its local
// storage, when it has one that may be used, and its lock manager, when it
// has one (the lock manager needs a secure page).
import { loadCore } from "../core/core";
import { BrowserTournamentRepository, type StoreLocks } from "./BrowserTournamentRepository";
import type { TournamentRepository } from "./TournamentRepository";

interface Platform {
  readonly localStorage?: Storage | null;
  readonly navigator?: { readonly locks?: LockManager | null };
}

/** The browser store of the page; the core is loaded when the store first needs it. */
export function createBrowserRepository(scope: object = globalThis): TournamentRepository {
  return new BrowserTournamentRepository(localStorageOf(scope), loadCore, locksOf(scope));
}

// Merely touching localStorage throws where the page may not use it (storage
// blocked for the site, sandboxed frames): that page has none.
function localStorageOf(scope: object): Storage | undefined {
  try {
    return (scope as Platform).localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

function locksOf(scope: object): StoreLocks | undefined {
  return (scope as Platform).navigator?.locks ?? undefined;
}
