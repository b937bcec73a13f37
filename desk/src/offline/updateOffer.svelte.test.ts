import { describe, expect, test } from "vitest";
import { UpdateOffer } from "./updateOffer.svelte";

describe("UpdateOffer", () => {
  test("is not ready until offered", () => {
    const offer = new UpdateOffer();
    expect(offer.ready).toBe(false);
    offer.offer();
    expect(offer.ready).toBe(true);
  });

  test("reloads only after the pending saves have finished", async () => {
    const offer = new UpdateOffer();
    const steps: string[] = [];
    let finishSaves!: () => void;
    const saves = new Promise<void>((done) => (finishSaves = done));
    const reloading = offer.reload(
      () => saves.then(() => void steps.push("saved")),
      () => steps.push("reloaded"),
    );
    await Promise.resolve();
    expect(offer.reloading).toBe(true);
    expect(steps).toEqual([]);
    finishSaves();
    await reloading;
    expect(steps).toEqual(["saved", "reloaded"]);
  });

  test("a second press while waiting does not reload twice", async () => {
    const offer = new UpdateOffer();
    let reloads = 0;
    await Promise.all([
      offer.reload(
        async () => undefined,
        () => reloads++,
      ),
      offer.reload(
        async () => undefined,
        () => reloads++,
      ),
    ]);
    expect(reloads).toBe(1);
  });
});
