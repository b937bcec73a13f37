// Whether the WebAssembly core has loaded and answers, for the desk's status
// line: the proof is a sample tournament record checked by the core.
import { loadCore, type Core } from "../core/core";

export type CoreState =
  { kind: "loading" } | { kind: "ready"; sample: string } | { kind: "failed"; error: string };

// A record as an older version stored it: the core upgrades its division.
const SAMPLE_RECORD = {
  id: "sample",
  name: "Sample Open",
  date: "2025-05-03",
  location: "",
  courtCount: 4.0,
  createdAt: "2025-05-03T14:00:00.000Z",
  updatedAt: "2025-05-03T14:00:00.000Z",
  divisions: [{ id: "d", name: "Mixed 3.5", poolCount: 3, playoffQualifiersPerPool: 2 }],
  teams: [],
  pools: [],
  poolMemberships: [],
  matches: [],
  playoffMatches: [],
  standingsDraws: {},
};

export class CoreStatus {
  #state = $state.raw<CoreState>({ kind: "loading" });

  get state(): CoreState {
    return this.#state;
  }

  /** Waits for the core and records whether it checks the sample record. */
  async load(load: () => Promise<Core> = loadCore): Promise<void> {
    try {
      const core = await load();
      const checked = core.validateTournament(SAMPLE_RECORD);
      const division = checked.divisions[0];
      this.#state = {
        kind: "ready",
        sample: `${checked.name}: ${division?.name ?? ""} sends ${division?.playoffTeamCount ?? 0} teams to its playoff.`,
      };
    } catch (e) {
      this.#state = { kind: "failed", error: e instanceof Error ? e.message : String(e) };
    }
  }
}

export const coreStatus = new CoreStatus();
