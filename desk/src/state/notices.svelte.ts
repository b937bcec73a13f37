// The transient notice at the lower right: the latest text with its error
// flag, cleared 3200 ms after it was shown unless a different text has taken
// its place by then. A newer notice with the same text is cleared by the
// older timer.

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

  #set(notice: Notice): void {
    this.#current = notice;
    setTimeout(() => {
      if (this.#current?.text === notice.text) this.#current = null;
    }, NOTICE_MS);
  }
}
