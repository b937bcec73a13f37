// Fitting a court card's text into its card, across a hall: words wrap
// first (never broken inside a word), then the card's type shrinks, down to
// its floor, and only then do lines give up wrapping and end in an ellipsis
// — the lesser lines first (on deck, next), every line last. Each step is
// a few measures, so a change costs a handful of layouts of one card.

/** Whether the element's content overflows its box. */
function overflows(element: HTMLElement): boolean {
  return (
    element.scrollHeight > element.clientHeight + 1 || element.scrollWidth > element.clientWidth + 1
  );
}

/**
 * How many ellipsis steps a card has: the lesser lines to two lines, then to
 * one, then every line to one.
 */
export const CLIP_STEPS = 3;
// Halvings of the range between the floor and the card's own size.
const SHRINK_STEPS = 4;

/**
 * Fits `element`'s content, its type set through the custom property
 * `--fit` (a factor of the card's own size, 1 at most), and its ellipsis
 * step through `data-clip`. `floor` is the least factor, where the names
 * are still 40 px on a screen 1080 px high.
 */
export function fit(element: HTMLElement, floor: number): void {
  const size = (factor: number) => element.style.setProperty("--fit", String(factor));
  size(1);
  element.dataset.clip = "0";
  if (!overflows(element)) return;
  size(floor);
  if (overflows(element)) {
    for (let step = 1; step <= CLIP_STEPS; step++) {
      element.dataset.clip = String(step);
      if (!overflows(element)) return;
    }
    return;
  }
  // The largest size between the floor and the card's own that fits.
  let fits = floor;
  let fails = 1;
  for (let i = 0; i < SHRINK_STEPS; i++) {
    const middle = (fits + fails) / 2;
    size(middle);
    if (overflows(element)) fails = middle;
    else fits = middle;
  }
  size(fits);
}

/**
 * A Svelte action fitting the element each time `key` (what it shows)
 * changes, and when its box changes size.
 */
export function fitted(element: HTMLElement, params: { key: string; floor: number }) {
  let current = params;
  const refit = () => fit(element, current.floor);
  refit();
  const observer = typeof ResizeObserver === "function" ? new ResizeObserver(refit) : null;
  observer?.observe(element);
  return {
    update(next: { key: string; floor: number }) {
      if (next.key === current.key && next.floor === current.floor) return;
      current = next;
      refit();
    },
    destroy() {
      observer?.disconnect();
    },
  };
}
