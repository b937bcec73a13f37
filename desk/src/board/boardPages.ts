// The board's paging and layout, worked out from the instant itself so that a
// board left open all day never drifts: page p shows from p × the page
// length after each whole cycle, whatever happened before.
import type { BoardCourtView, BoardView } from "../core/views/board_view";

/** The page on show at `now`. */
export function pageAt(view: BoardView, now: number): number {
  if (view.pageCount <= 1) return 0;
  return Math.floor(now / (view.pageSeconds * 1000)) % view.pageCount;
}

/** Milliseconds from `now` to the next page, or null on a board of one page. */
export function untilNextPage(view: BoardView, now: number): number | null {
  if (view.pageCount <= 1) return null;
  const length = view.pageSeconds * 1000;
  return (Math.floor(now / length) + 1) * length - now;
}

/** The courts of page `page`. */
export function courtsOfPage(view: BoardView, page: number): BoardCourtView[] {
  if (view.pageSize === 0) return [];
  return view.courts.slice(page * view.pageSize, (page + 1) * view.pageSize);
}

/** Columns and rows of a grid of `count` courts on a wide screen. */
export function gridOf(count: number): { columns: number; rows: number } {
  const columns = count <= 3 ? Math.max(1, count) : count === 4 ? 2 : count <= 6 ? 3 : 4;
  return { columns, rows: Math.max(1, Math.ceil(count / columns)) };
}
