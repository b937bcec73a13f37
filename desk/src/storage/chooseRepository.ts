// The desk's store, chosen once when it starts: inside the desktop program
// (its storage bridge is in the page) the deferred desktop repository,
// otherwise the browser's. The desktop repository's module is loaded only
// when it is chosen, so the web edition never loads it.
import { loadCore, type Core } from "../core/core";
import { DeferredDesktopRepository } from "./DeferredDesktopRepository";
import type { TournamentRepository } from "./TournamentRepository";
import type { SqlBridge } from "./sqlBridge";

export function chooseRepository(
  bridge: SqlBridge | undefined,
  browserRepository: () => TournamentRepository,
  core: () => Promise<Core> = loadCore,
): TournamentRepository {
  if (!bridge) return browserRepository();
  return new DeferredDesktopRepository(async () => {
    const [{ DesktopTournamentRepository }, loaded] = await Promise.all([
      import("./DesktopTournamentRepository"),
      core(),
    ]);
    return new DesktopTournamentRepository(bridge, loaded);
  });
}
