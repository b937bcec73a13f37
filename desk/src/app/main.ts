import { mount } from "svelte";
import "./global.css";
import App from "./App.svelte";
import { exposeForAutomation } from "./automation";
import { loadCore } from "../core/core";
import { Desk } from "../state/desk.svelte";
import { browserPorts } from "./deskPorts";
import { exposeSaveSettling, watchWindowEvents } from "../state/windowEvents";
import { chooseRepository } from "../storage/chooseRepository";
import { createBrowserRepository } from "../storage/browserStore";
import { findSqlBridge } from "../storage/sqlBridge";
import { WrittenTournament } from "../storage/storedListText";
import { startOfflineWorker } from "../offline/registration";
import { updateOffer } from "../offline/updateOffer.svelte";
import { boardTournamentOf } from "../board/boardAddress";
import { startBoard } from "../board/boardMain";
import { listenForBoardRequests } from "../board/openBoard";

const target = document.getElementById("app");
if (!target) throw new Error("The page has no #app element.");

// The store is chosen once, here.
const bridge = findSqlBridge();
const repository = chooseRepository(bridge, createBrowserRepository);
// A court board window shows the tournament named in its address and nothing else.
const followed = boardTournamentOf(location.href);
// Web edition only: the offline worker, once the page has loaded.
startOfflineWorker(bridge !== undefined, () => {
  if (followed === null) updateOffer.offer();
});

try {
  if (followed !== null) {
    await startBoard(target, await loadCore(), repository, followed);
  } else {
    await startDesk(target);
  }
} catch (failure) {
  // The one sentence the desk keeps for itself: it is shown when the core did
  // not load or the desk could not be made around it, so it cannot come from
  // the core's sentences.
  target.textContent = `Kovarra could not start: ${failure instanceof Error ? failure.message : String(failure)}`;
}

async function startDesk(target: HTMLElement): Promise<void> {
  const desk = new Desk(await loadCore(), repository, browserPorts());
  watchWindowEvents(window, desk);
  // Another window changed the store: the desk reads it again.
  repository.watch(() => void desk.storeChangedElsewhere());
  if (bridge) exposeSaveSettling(window, desk);
  exposeForAutomation(bridge, {
    repository,
    refreshList: () => desk.refreshTournamentList(),
    written: (text) => new WrittenTournament(text),
  });
  // The program's "Court board" menu item asks for the open tournament's board.
  if (bridge) listenForBoardRequests(window, bridge, () => desk.openId);
  mount(App, { target, props: { desk } });
}
