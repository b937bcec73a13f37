// Only when the desktop program runs under an automation session (end-to-end
// tests and benchmarks drive the real window): the page exposes the store it
// chose and a way to list again, as window.kovarraAutomation. The desk has no
// such hook otherwise.
import type { TournamentRepository } from "../storage/TournamentRepository";
import type { SqlBridge } from "../storage/sqlBridge";

export interface AutomationHooks {
  repository: TournamentRepository;
  refreshList(): Promise<void>;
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
