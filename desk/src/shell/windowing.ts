// How many items of a long list are drawn. A list starts with its first
// items; the rest wait behind a spacer of about their height and are drawn
// in steps as the spacer comes near the visible area. Items once drawn stay
// drawn, so a focused field is never dropped while the operator scrolls.

/** Items drawn when a list first appears. */
export const FIRST_DRAWN = 40;
/** Most items added in one step, so no single step holds the window long. */
export const STEP_LIMIT = 60;
/** Distance below the visible area that is drawn ahead, in pixels. */
export const DRAW_AHEAD = 1200;

export interface Reach {
  drawn: number;
  total: number;
  /** Pixels from the spacer's top to the bottom of the area to be drawn. */
  gap: number;
  /** Estimated height of one row of items, in pixels. */
  rowHeight: number;
  /** Items side by side in one row (1 for a plain list). */
  columns: number;
}

/** The count of drawn items after the spacer came `gap` pixels into reach. */
export function drawnAfter({ drawn, total, gap, rowHeight, columns }: Reach): number {
  if (drawn >= total || gap <= 0) return Math.min(drawn, total);
  const rows = Math.ceil(gap / Math.max(rowHeight, 1));
  const wanted = Math.max(rows * Math.max(columns, 1), columns);
  return Math.min(total, drawn + Math.min(wanted, STEP_LIMIT));
}

/** Height for the spacer standing in for the items not drawn yet. */
export function spacerHeight(waiting: number, rowHeight: number, columns: number): number {
  if (waiting <= 0) return 0;
  return Math.ceil(waiting / Math.max(columns, 1)) * rowHeight;
}

/** Columns of a grid from its computed `grid-template-columns` ("none" for no grid). */
export function gridColumns(template: string): number {
  const text = template.trim();
  if (text === "" || text === "none") return 1;
  return text.split(/\s+(?![^(]*\))/).length;
}
