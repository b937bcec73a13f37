// The two-step deletion's armed state. The first press arms; the second
// confirms only after a short pause (so two quick presses of Enter, or a
// double click, never delete), and only while still armed: Escape, a press
// anywhere else, or a few seconds without a press disarm it.

/** How long after arming a press starts to count as the confirmation. */
export const ARM_PAUSE_MS = 600;
/** How long the deletion stays armed without a press. */
export const ARM_MS = 8000;

export class DeleteArm {
  #armedAt = $state<number | null>(null);
  #ready = $state(false);
  #timers: ReturnType<typeof setTimeout>[] = [];

  /** Armed: the button asks for confirmation. */
  get armed(): boolean {
    return this.#armedAt !== null;
  }

  /** Armed long enough for a press to confirm; the button reads "Confirm …" from then on. */
  get ready(): boolean {
    return this.#ready;
  }

  arm(now: number): void {
    this.disarm();
    this.#armedAt = now;
    this.#timers = [
      setTimeout(() => (this.#ready = true), ARM_PAUSE_MS),
      setTimeout(() => this.disarm(), ARM_MS),
    ];
  }

  /** True when a press at `now` confirms the deletion. */
  confirms(now: number): boolean {
    return this.#armedAt !== null && now - this.#armedAt >= ARM_PAUSE_MS;
  }

  disarm(): void {
    for (const timer of this.#timers) clearTimeout(timer);
    this.#timers = [];
    this.#armedAt = null;
    this.#ready = false;
  }
}
