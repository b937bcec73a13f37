// The web edition's store over what this page's platform offers: its local
// storage, when it has one that may be used, its lock manager, when it has
// one (the lock manager needs a secure page), and its IndexedDB for the
// list's versions.
import { loadCore } from "../core/core";
import { BrowserTournamentRepository, type StoreLocks } from "./BrowserTournamentRepository";
import { IndexedDbListVersions, type ListVersions } from "./listVersions";
import { pageEvents, type TournamentRepository } from "./TournamentRepository";

interface Platform {
  readonly localStorage?: Storage | null;
  readonly navigator?: { readonly locks?: LockManager | null };
  readonly indexedDB?: IDBFactory | null;
}

/** The browser store of the page; the core is loaded when the store first needs it. */
export function createBrowserRepository(scope: object = globalThis): TournamentRepository {
  return new BrowserTournamentRepository(
    localStorageOf(scope),
    loadCore,
    locksOf(scope),
    versionsOf(scope),
    pageEvents(scope),
  );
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

// The list's versions are kept only beside a lock: without one, windows
// cannot take turns anyway. Touching indexedDB throws where storage is blocked.
function versionsOf(scope: object): ListVersions | undefined {
  if (!locksOf(scope)) return undefined;
  try {
    const factory = (scope as Platform).indexedDB;
    return factory ? new IndexedDbListVersions(factory) : undefined;
  } catch {
    return undefined;
  }
}
