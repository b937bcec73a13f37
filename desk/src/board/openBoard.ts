// Opening the court board of a tournament: in the web edition a window of
// the same site, one per tournament (found again by its name, and left as
// it is when it already shows the board); in the desktop edition the
// program opens the board window itself, asked through its bridge, and
// keeps one per tournament. The program's "Court board" menu item asks the
// desk page with an event, and the page answers with the open tournament.
import type { SqlBridge } from "../storage/sqlBridge";
import { boardAddress, boardWindowName } from "./boardAddress";

/** The event the desktop program raises on the desk's page for its "Court board" menu item. */
export const OPEN_BOARD_EVENT = "kovarra:open-board";
/** The program's command that opens (or shows again) a tournament's board window. */
export const OPEN_BOARD_COMMAND = "kovarra:board|open";

/** Where the web edition opens windows: the page's window, or a test's. */
export interface WindowOpener {
  open(url: string, target: string): Pick<Window, "location" | "focus"> | null;
}

/** Opens, or brings forward, the board of tournament `id`. */
export async function openBoard(
  id: string,
  bridge: SqlBridge | undefined,
  page: WindowOpener & { location: { href: string } } = window,
): Promise<void> {
  if (bridge) {
    await bridge.call(OPEN_BOARD_COMMAND, { tournamentId: id });
    return;
  }
  const address = boardAddress(page.location.href, id);
  // An empty address finds the window of that name without reloading it.
  const board = page.open("", boardWindowName(id));
  if (!board) return;
  if (board.location.href !== address) board.location.href = address;
  board.focus();
}

/** Answers the program's menu item with the board of the tournament `openId()` names. */
export function listenForBoardRequests(
  events: Pick<EventTarget, "addEventListener">,
  bridge: SqlBridge,
  openId: () => string,
): void {
  events.addEventListener(OPEN_BOARD_EVENT, () => {
    openBoard(openId(), bridge).catch((failure: unknown) => console.warn(failure));
  });
}
