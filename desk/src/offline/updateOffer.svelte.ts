// The offer to reload into a new version of the web edition. It is shown once
// a worker of a newer build has taken over; the page keeps running its own
// build until the operator chooses to reload, and the reload waits for every
// pending save first. Nothing here ever reloads on its own.

export class UpdateOffer {
  #ready = $state(false);
  #reloading = $state(false);

  /** A new version is ready. */
  get ready(): boolean {
    return this.#ready;
  }

  /** The reload has been asked for and waits for the pending saves. */
  get reloading(): boolean {
    return this.#reloading;
  }

  offer(): void {
    this.#ready = true;
  }

  /** Waits for `flush` (the pending saves), then calls `reload`. */
  async reload(flush: () => Promise<void>, reload: () => void = () => location.reload()) {
    if (this.#reloading) return;
    this.#reloading = true;
    try {
      await flush();
    } finally {
      reload();
    }
  }
}

export const updateOffer = new UpdateOffer();
