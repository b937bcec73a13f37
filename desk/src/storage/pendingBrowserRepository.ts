// The web edition's place in the choice of store until the browser store is
// built: it holds no tournaments and refuses to keep any, so nothing is
// silently lost. The browser store replaces it.
import type { TournamentRepository } from "./TournamentRepository";
import { StorageError } from "./TournamentRepository";

function refuse(): Promise<never> {
  return Promise.reject(new StorageError("The web edition cannot keep tournaments yet."));
}

export const pendingBrowserRepository: TournamentRepository = {
  list: () => Promise.resolve([]),
  get: () => Promise.resolve(undefined),
  save: refuse,
  delete: refuse,
};
