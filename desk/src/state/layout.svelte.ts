// Whether the window is in the narrow layout (650 pixels wide or less): the
// sidebar gives way to a bar of previous and next at the bottom, and only
// error notices are shown.

export const NARROW_QUERY = "(max-width: 650px)";

export class Layout {
  #narrow = $state(false);

  constructor(media: MediaQueryList | undefined = globalThis.matchMedia?.(NARROW_QUERY)) {
    if (!media) return;
    this.#narrow = media.matches;
    media.addEventListener("change", (event) => (this.#narrow = event.matches));
  }

  get narrow(): boolean {
    return this.#narrow;
  }
}
