// Work that can wait until the window has nothing else to do: it runs in an
// idle period (requestIdleCallback), and at the latest after `timeoutMs`;
// where the platform has no idle callbacks (tests under node), on a timer.
export function whenIdle(work: () => void, timeoutMs = 2000): void {
  if (typeof globalThis.requestIdleCallback === "function") {
    globalThis.requestIdleCallback(() => work(), { timeout: timeoutMs });
  } else {
    setTimeout(work, 0);
  }
}
