// Two windows of the web edition over one browser store: a window never
// overwrites a newer copy another window saved. Each desk here has its own
// repository over the same storage and lock manager, as two tabs do.
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import { BrowserTournamentRepository } from "../storage/BrowserTournamentRepository";
import { MemoryStorage, SerialLocks } from "../storage/testStorage";

import { Desk } from "./desk.svelte";
import { testPorts } from "../testing/testDesk";

// The core's words for another window's change of the open tournament.
const MERGED_NOTICE = "This tournament was also changed in another window; both changes are kept.";
const KEPT_NEWER_ERROR =
  "This tournament was changed in another window and your last change no longer applies to it; the other window's version is kept.";
const RELOADED_NOTICE =
  "This tournament was changed in another window; its newest version is shown.";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

// One clock for both windows, a second per reading; every question answered yes.
const platform = testPorts(true).ports;

/** Two windows with the same tournament open, read from the store before either changed it. */
async function twoWindows() {
  const storage = new MemoryStorage();
  const locks = new SerialLocks();
  const windowA = new Desk(core, new BrowserTournamentRepository(storage, core, locks), platform);
  const repositoryB = new BrowserTournamentRepository(storage, core, locks);
  const windowB = new Desk(core, repositoryB, platform);
  await windowA.createTournament({
    name: "Spring Open",
    date: "2025-05-03",
    location: "",
    courts: "4",
  });
  windowA.run("addDivision", { name: "Women" });
  windowA.run("addTeam", { name: "Ann / Bo" });
  await windowA.idle();
  const [stored] = await repositoryB.list();
  windowB.openTournament(stored!);
  return { windowA, windowB, storage, stored: () => repositoryB.list() };
}

const divisionNames = (desk: Desk) => desk.tournament?.divisions.map((d) => d.name);

describe("two windows with one tournament open", () => {
  it("keeps both windows' changes: the later save re-applies its change on the newer record", async () => {
    const { windowA, windowB, stored } = await twoWindows();
    windowA.run("addDivision", { name: "From A" });
    await windowA.idle();
    windowB.run("addDivision", { name: "From B" });
    await windowB.idle();
    const [record] = await stored();
    expect(record?.divisions.map((d) => d.name)).toEqual(["Women", "From A", "From B"]);
    expect(divisionNames(windowB)).toEqual(["Women", "From A", "From B"]);
    expect(windowB.notices.current).toEqual({ text: MERGED_NOTICE, error: false });

    // Window A learns of it from the store (its storage event) and shows it.
    await windowA.storeChangedElsewhere();
    expect(divisionNames(windowA)).toEqual(["Women", "From A", "From B"]);
    expect(windowA.notices.current).toEqual({ text: RELOADED_NOTICE, error: false });
  });

  it("keeps the newer record and says so when the change no longer applies", async () => {
    const { windowA, windowB, stored } = await twoWindows();
    const teamId = windowA.tournament!.teams[0]!.id;
    windowA.run("removeTeam", { teamId });
    await windowA.idle();
    windowB.run("renameTeam", { teamId, name: "Ann / Cy" });
    await windowB.idle();
    const [record] = await stored();
    expect(record?.teams).toEqual([]);
    expect(windowB.tournament?.teams).toEqual([]);
    expect(windowB.notices.current).toEqual({ text: KEPT_NEWER_ERROR, error: true });

    // Its next change builds on the newer record.
    windowB.run("addDivision", { name: "Men" });
    await windowB.idle();
    expect((await stored())[0]?.divisions.map((d) => d.name)).toEqual(["Women", "Men"]);
  });

  it("re-applies each change in the division it was made in", async () => {
    const { windowA, windowB, stored } = await twoWindows();
    windowA.run("addDivision", { name: "From A" });
    await windowA.idle();
    const women = windowB.tournament!.divisions[0]!.id;
    windowB.navigateTo("teams");
    windowB.selectDivision(women);
    windowB.run("addTeam", { name: "Cat / Di" });
    windowB.run("addDivision", { name: "Men" }); // selects Men
    await windowB.idle();
    const record = (await stored())[0]!;
    const cat = record.teams.find((t) => t.name === "Cat / Di");
    expect(cat?.divisionId).toBe(women);
    expect(record.divisions.map((d) => d.name)).toEqual(["Women", "From A", "Men"]);
    expect(windowB.view.section).toBe("teams");
  });

  it("leaves a window with unsaved changes alone when the store changes", async () => {
    const { windowA, windowB } = await twoWindows();
    windowA.run("addDivision", { name: "From A" });
    await windowA.idle();
    windowB.run("addDivision", { name: "From B" }); // queued, not yet saved
    await windowB.storeChangedElsewhere();
    expect(divisionNames(windowB)).toEqual(["Women", "From B"]);
    await windowB.idle();
    expect(divisionNames(windowB)).toEqual(["Women", "From A", "From B"]);
  });

  it("writes the newest copy at once when the page goes away", async () => {
    const { windowA, storage } = await twoWindows();
    windowA.run("addDivision", { name: "Last" });
    expect(windowA.flushSaves()).toBe(true);
    const text = storage.getItem("kovarra:tournaments") ?? "";
    const [record] = core.readStoredTournaments(text);
    expect(record?.divisions.map((d) => d.name)).toEqual(["Women", "Last"]);
    await windowA.idle();
  });
});
