// Whether the WebAssembly core has loaded, for the desk's status line.
import { loadCore, type Core } from "../core/core";

export type CoreState =
  { kind: "loading" } | { kind: "ready"; sample: string } | { kind: "failed"; error: string };

export class CoreStatus {
  #state = $state.raw<CoreState>({ kind: "loading" });

  get state(): CoreState {
    return this.#state;
  }

  /** Waits for the core and records whether it answers. */
  async load(load: () => Promise<Core> = loadCore): Promise<void> {
    try {
      const core = await load();
      this.#state = { kind: "ready", sample: core.formatJsNumber(4.0) };
    } catch (e) {
      this.#state = { kind: "failed", error: e instanceof Error ? e.message : String(e) };
    }
  }
}

export const coreStatus = new CoreStatus();
