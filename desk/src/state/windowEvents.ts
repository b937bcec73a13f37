// The page events the desk answers. When the page goes away (closed,
// reloaded, navigated from), the newest copy of every pending save is written
// at once, since the browser store can write synchronously and nothing
// asynchronous is sure to finish then. (Other windows' changes of the store
// come from the store itself: TournamentRepository.watch.)

export interface WatchedDesk {
  flushSaves(): boolean;
}

export function watchWindowEvents(target: Window, desk: WatchedDesk): void {
  target.addEventListener("pagehide", () => desk.flushSaves());
}

declare global {
  interface Window {
    kovarraClosing?: { settle(): Promise<void> };
  }
}

/**
 * In the desktop program: the window, asked to close, waits (for a bounded
 * time, see host/closing.h) until the saves the desk has queued are done.
 */
export function exposeSaveSettling(target: Window, desk: { idle(): Promise<void> }): void {
  Object.defineProperty(target, "kovarraClosing", {
    value: Object.freeze({ settle: () => desk.idle() }),
  });
}
