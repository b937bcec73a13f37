import { describe, expect, it } from "vitest";
import type { Tournament } from "../core/records";
import { StorageError, type TournamentRepository } from "../storage/TournamentRepository";
import { HomeList } from "./homeList.svelte";

const LIST_FAILED = "The list failed.";

function listing(list: () => Promise<Tournament[]>): TournamentRepository {
  const refuse = () => Promise.reject(new Error("not used"));
  return { list, get: refuse, save: refuse, delete: refuse, watch: () => () => undefined };
}

const open = { id: "t-1", name: "Summer Slam" } as Tournament;
const cup = { id: "t-2", name: "Spring Cup" } as Tournament;

describe("HomeList", () => {
  it("shows the stored tournaments in the repository's order", async () => {
    const home = new HomeList(LIST_FAILED);
    expect(home.state).toEqual({ kind: "loading" });
    await home.refresh(listing(async () => [open, cup]));
    expect(home.state).toEqual({ kind: "listed", tournaments: [open, cup] });
  });

  it("keeps the last list on a failure and names the failure's sentence, or the fallback", async () => {
    const cases: [unknown, string][] = [
      [new Error("That file is not valid JSON."), "That file is not valid JSON."],
      [new StorageError("plugin:sql|select failed: database is locked"), LIST_FAILED],
      [new Error(""), LIST_FAILED],
      ["a thrown text", LIST_FAILED],
    ];
    for (const [failure, sentence] of cases) {
      const home = new HomeList(LIST_FAILED);
      await home.refresh(listing(async () => [cup]));
      expect(await home.refresh(listing(() => Promise.reject(failure)))).toBe(failure);
      // The list keeps what it showed before.
      expect(home.state).toEqual({ kind: "failed", sentence, tournaments: [cup] });
    }
  });

  it("keeps the latest refresh when an earlier one answers last", async () => {
    const home = new HomeList(LIST_FAILED);
    let answerFirst!: (tournaments: Tournament[]) => void;
    const first = home.refresh(listing(() => new Promise((resolve) => (answerFirst = resolve))));
    await home.refresh(listing(async () => [cup]));
    answerFirst([open]);
    await first;
    expect(home.state).toEqual({ kind: "listed", tournaments: [cup] });
  });
});
