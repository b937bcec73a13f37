// The transient notice at the lower right: the latest text with its error
// flag, cleared 3200 ms after it was shown unless another notice has taken
// its place by then. Each notice shown lasts its full time: showing the same
// text again starts its time anew, and the older timer leaves it alone.

export const NOTICE_MS = 3200;

export interface Notice {
  text: string;
  error: boolean;
}

export class Notices {
  #current = $state.raw<Notice | null>(null);

  get current(): Notice | null {
    return this.#current;
  }

  show(text: string): void {
    this.#set({ text, error: false });
  }

  showError(text: string): void {
    this.#set({ text, error: true });
  }

  // Each notice is its own object, so a timer clears only the notice it was
  // started for.
  #set(notice: Notice): void {
    this.#current = notice;
    setTimeout(() => {
      if (this.#current === notice) this.#current = null;
    }, NOTICE_MS);
  }
}
