// Only when the desktop program runs under an automation session (end-to-end
// tests and benchmarks drive the real window): the page exposes the store it
// chose, a way to list again and the form in which the desk saves the open
// tournament, as window.kovarraAutomation. The desk has no
// such hook otherwise.
import type { TournamentRepository } from "../storage/TournamentRepository";
import type { SqlBridge } from "../storage/sqlBridge";
import type { SavedTournament } from "../storage/storedListText";

export interface AutomationHooks {
  repository: TournamentRepository;
  refreshList(): Promise<void>;
  /** A record known by the core's text of it, as the desk saves the open tournament. */
  written(text: string): SavedTournament;
}

declare global {
  interface Window {
    kovarraAutomation?: AutomationHooks;
  }
}

export function exposeForAutomation(bridge: SqlBridge | undefined, hooks: AutomationHooks): void {
  if (bridge?.automation !== true) return;
  Object.defineProperty(window, "kovarraAutomation", { value: Object.freeze({ ...hooks }) });
}
