// Where a court board lives: the same document as the desk, asked for with
// the tournament it follows ("?board=<id>"), so that it starts offline like
// the desk (the offline worker answers every page of the site with the
// desk's document). One window per tournament, by name.

/** The query member naming the tournament a board follows. */
export const BOARD_PARAMETER = "board";

/** The board's address for tournament `id`, beside the page at `page`. */
export function boardAddress(page: string, id: string): string {
  const url = new URL("index.html", page);
  url.searchParams.set(BOARD_PARAMETER, id);
  return url.href;
}

/** The name of the one board window of tournament `id`. */
export function boardWindowName(id: string): string {
  return `kovarra-board-${id.replace(/[^A-Za-z0-9_-]/g, "_")}`;
}

/** The tournament the page at `address` follows as a board, or null for the desk. */
export function boardTournamentOf(address: string): string | null {
  return new URL(address).searchParams.get(BOARD_PARAMETER);
}
