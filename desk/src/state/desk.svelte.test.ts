import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { DownloadFile } from "../backup/download";
import { StorageError } from "../storage/TournamentRepository";
import { MemoryRepository } from "../storage/testRepository";
import { Desk } from "./desk.svelte";
import { CreateForm } from "../home/createForm.svelte";
import { stepSection } from "../shell/sections";
import { testPorts } from "../testing/testDesk";
import { ARM_MS, ARM_PAUSE_MS } from "./deleteArm.svelte";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

// Checks records as the real stores do.
const checkedStore = () => new MemoryRepository((t) => void core.validateTournament(t));

function platform(answers: boolean[] = []) {
  const { ports, asked, downloads } = testPorts(false, answers);
  return { p: ports, asked, downloads };
}

async function created(store = checkedStore(), answers: boolean[] = []) {
  const { p, asked, downloads } = platform(answers);
  const desk = new Desk(core, store, p);
  const form = new CreateForm(desk);
  form.show();
  form.fields = { name: "  Saturday Classic ", date: "2025-05-03", location: "Gym", courts: "4" };
  await form.submit();
  return { desk, form, store, asked, downloads };
}

afterEach(() => vi.useRealTimers());

describe("creating a tournament", () => {
  it("stores it directly, opens it on the overview and resets the form", async () => {
    const { desk, form, store } = await created();
    expect(desk.view).toMatchObject({ open: true, section: "overview", divisionFilter: "" });
    expect(desk.tournament?.name).toBe("Saturday Classic");
    expect(store.saves).toHaveLength(1);
    expect(desk.list.tournaments.map((t) => t.name)).toEqual(["Saturday Classic"]);
    expect(desk.notices.current).toEqual({ text: "Tournament created.", error: false });
    expect(form.open).toBe(false);
    expect(form.fields).toMatchObject({ name: "", location: "", courts: "4" });
  });

  const COURTS = { field: "courts", message: "Enter a whole number of courts, at least 1." };
  it.each([
    ["an emptied court count", { name: "Cup", courts: "" }, null, COURTS],
    ["no courts", { name: "Cup", courts: "0" }, null, COURTS],
    ["courts that are no number", { name: "Cup", courts: "four" }, null, COURTS],
    [
      "an empty name",
      { name: "  ", courts: "4" },
      null,
      { field: "name", message: "Enter a name for the tournament." },
    ],
    [
      "a court count of 2.5",
      { name: "Cup", courts: "2.5" },
      "Tournament export has invalid court count.",
      null,
    ],
  ])(
    "with %s keeps the dialog open with what was typed and says why",
    async (_, { name, courts }, sentence, problem) => {
      const store = checkedStore();
      const desk = new Desk(core, store, platform().p);
      const form = new CreateForm(desk);
      form.show();
      form.fields = { name, date: "2025-05-03", location: "", courts };
      expect(await form.submit()).toBe(false);
      expect(desk.view.open).toBe(false);
      expect(form.open).toBe(true);
      expect(form.fields.name).toBe(name);
      expect(store.saves).toHaveLength(0);
      expect(desk.notices.current?.text ?? null).toBe(sentence);
      expect(form.problem).toEqual(problem);
      // Mending the field the problem names takes its sentence away.
      if (problem) form.edited(problem.field as "name" | "courts");
      expect(form.problem).toBeNull();
    },
  );

  it("shows the fallback sentence when the store fails", async () => {
    const store = checkedStore();
    store.failSave = new StorageError("disk full");
    const desk = new Desk(core, store, platform().p);
    await desk.createTournament({ name: "Cup", date: "2025-05-03", location: "", courts: "4" });
    expect(desk.notices.current).toEqual({
      text: "Could not create this tournament.",
      error: true,
    });
    expect(desk.view.open).toBe(false);
  });
});

describe("the save cycle", () => {
  it("saves quick changes as one newest copy once the earlier save is done, the later stamp last", async () => {
    const { desk, store } = await created();
    let open!: () => void;
    store.gate = new Promise((resolve) => (open = resolve));
    desk.run("addDivision", { name: "Open" });
    await new Promise((resolve) => setTimeout(resolve, 150)); // its save is in flight
    desk.run("addDivision", { name: "Senior" });
    desk.run("addDivision", { name: "Junior" }); // replaces the waiting save
    store.gate = null;
    open();
    await desk.idle();
    const [, first, second, third] = store.saves;
    expect(first?.divisions.map((d) => d.name)).toEqual(["Open"]);
    expect(second?.divisions.map((d) => d.name)).toEqual(["Open", "Senior", "Junior"]);
    expect(third).toBeUndefined();
    expect(second!.updatedAt > first!.updatedAt).toBe(true);
    expect(store.records.get(second!.id)).toBe(second);
    expect(desk.tournament?.updatedAt).toBe(second?.updatedAt);
  });

  it("shows a failed save's sentence and saves the whole record with the next change", async () => {
    const { desk, store } = await created();
    store.failSave = new StorageError("database is locked");
    desk.run("addDivision", { name: "Open" });
    await desk.idle();
    expect(desk.notices.current).toEqual({ text: "Could not save this tournament.", error: true });
    expect(desk.tournament?.divisions).toHaveLength(1);
    store.failSave = null;
    desk.run("addDivision", { name: "Senior" });
    await desk.idle();
    expect(store.saves.at(-1)?.divisions.map((d) => d.name)).toEqual(["Open", "Senior"]);
  });
});

describe("the home list", () => {
  it("is not read again after saves while a tournament is open, and is read before it is opened from", async () => {
    const { desk, store } = await created();
    const id = desk.tournament!.id;
    const listing = vi.spyOn(store, "list");
    desk.run("addDivision", { name: "Open" });
    await desk.idle();
    expect(store.records.get(id)?.divisions).toHaveLength(1);
    expect(listing).not.toHaveBeenCalled();
    expect(desk.list.stale).toBe(true);
    expect(desk.list.tournaments[0]?.divisions).toHaveLength(0);

    desk.closeTournament();
    // Opened from the list before it showed again: the stored copy, not the listed one.
    await desk.openListed(id);
    expect(listing).toHaveBeenCalledTimes(1);
    expect(desk.tournament?.divisions.map((d) => d.name)).toEqual(["Open"]);
    expect(desk.list.stale).toBe(false);
  });

  it("is read when it shows after saves made with a tournament open, and stays marked when that fails", async () => {
    const { desk, store } = await created();
    desk.run("addDivision", { name: "Open" });
    await desk.idle();
    desk.closeTournament();
    const failure = new StorageError("database is locked");
    const listing = vi.spyOn(store, "list").mockRejectedValueOnce(failure);
    await desk.homeShown();
    expect(desk.notices.current).toEqual({
      text: "Could not load saved tournaments.",
      error: true,
    });
    expect(desk.list.stale).toBe(true);
    await desk.homeShown();
    expect(listing).toHaveBeenCalledTimes(2);
    expect(desk.list.tournaments[0]?.divisions).toHaveLength(1);
    await desk.homeShown();
    expect(listing).toHaveBeenCalledTimes(2);
  });

  it("is read at once after a save that ends once no tournament is open", async () => {
    const { desk, store } = await created();
    let open!: () => void;
    store.gate = new Promise((resolve) => (open = resolve));
    desk.run("addDivision", { name: "Open" });
    desk.closeTournament(); // the waiting save takes its copy now
    store.gate = null;
    open();
    await desk.idle();
    expect(desk.list.stale).toBe(false);
    expect(desk.list.tournaments[0]?.divisions.map((d) => d.name)).toEqual(["Open"]);
  });
});

describe("navigation", () => {
  it("starts filtered sections on All and others on the first stored division", async () => {
    const { desk } = await created();
    desk.run("addDivision", { name: "Open" });
    const first = desk.view.currentDivisionId;
    desk.run("addDivision", { name: "Senior" });
    desk.selectDivision(desk.view.currentDivisionId);
    desk.resultRound = "2";
    desk.navigateTo("teams");
    expect(desk.view).toMatchObject({ divisionFilter: "all", allDivisionsMode: true });
    expect(desk.resultRound).toBe("all");
    desk.navigateTo("overview");
    expect(desk.view.divisionFilter).toBe(first);
  });

  it("steps through the sequence, from the overview back home and on to export", async () => {
    const { desk } = await created();
    desk.navigateTo("playoffs");
    stepSection(desk, 1);
    expect(desk.view.section).toBe("podiums");
    stepSection(desk, 1);
    expect(desk.view.section).toBe("export");
    stepSection(desk, 1);
    expect(desk.view.section).toBe("export");
    desk.navigateTo("overview");
    stepSection(desk, -1);
    expect(desk.view.open).toBe(false);
  });
});

describe("notices", () => {
  // Regression: the older timer of the same text cleared a repeated notice
  // (two playoff results saved within 3.2 s) 1.2 s after it was shown.
  it("gives each notice its full 3200 ms, a repeated text too, and leaves a different newer one", async () => {
    vi.useFakeTimers();
    const { desk } = await created();
    desk.notices.show("Division added.");
    vi.advanceTimersByTime(2000);
    desk.notices.show("Division added.");
    vi.advanceTimersByTime(3199);
    expect(desk.notices.current?.text).toBe("Division added.");
    vi.advanceTimersByTime(1);
    expect(desk.notices.current).toBeNull();
    desk.notices.show("Division added.");
    vi.advanceTimersByTime(3000);
    desk.notices.showError("Select a division before adding a team.");
    vi.advanceTimersByTime(200);
    expect(desk.notices.current).toEqual({
      text: "Select a division before adding a team.",
      error: true,
    });
  });
});

describe("questions", () => {
  it("asks the core's question and changes nothing when the operator says no", async () => {
    const { desk, asked } = await created(checkedStore(), [false]);
    desk.run("addDivision", { name: "Open" });
    desk.run("addTeam", { name: "Aces" });
    const division = desk.view.currentDivisionId;
    expect(desk.command("deleteDivision", { divisionId: division })).toBeNull();
    expect(asked).toEqual(["Delete Open and its teams, pools, schedule, and results?"]);
    expect(desk.tournament?.divisions).toHaveLength(1);
  });
});

describe("deleting", () => {
  it("arms on the first click, then downloads the backup and deletes", async () => {
    const { desk, store, downloads } = await created();
    const id = desk.tournament!.id;
    await desk.deleteTournament();
    expect(desk.deleteArm.armed).toBe(true);
    expect(store.records.has(id)).toBe(true);
    await desk.deleteTournament();
    expect(downloads.map((d) => d.fileName)).toEqual(["saturday-classic.tournament"]);
    expect(JSON.parse((downloads[0] as { text: string }).text).tournament.id).toBe(id);
    expect(store.records.has(id)).toBe(false);
    expect(desk.view).toMatchObject({ open: false, section: "overview", divisionFilter: "" });
    expect(desk.deleteArm.armed).toBe(false);
    expect(desk.list.tournaments).toEqual([]);
  });

  it("ignores a second press right after arming and disarms after a few seconds", async () => {
    const store = checkedStore();
    let clock = Date.parse("2025-05-03T14:00:00.000Z");
    const downloads: DownloadFile[] = [];
    const desk = new Desk(core, store, {
      ...testPorts().ports,
      confirm: () => false,
      download: (file) => downloads.push(file),
      now: () => clock,
    });
    await desk.createTournament({ name: "Cup", date: "2025-05-03", location: "", courts: "4" });
    await desk.idle();
    const id = desk.tournament!.id;
    vi.useFakeTimers();
    // Two quick presses (Enter, Enter): armed, not deleted, not yet confirmable.
    await desk.deleteTournament();
    clock += 100;
    await desk.deleteTournament();
    expect(downloads).toEqual([]);
    expect(desk.deleteArm.armed).toBe(true);
    expect(desk.deleteArm.ready).toBe(false);
    vi.advanceTimersByTime(ARM_PAUSE_MS);
    expect(desk.deleteArm.ready).toBe(true);
    // Left alone, it disarms; the next press arms again.
    vi.advanceTimersByTime(ARM_MS);
    expect(desk.deleteArm.armed).toBe(false);
    clock += ARM_MS;
    await desk.deleteTournament();
    expect(downloads).toEqual([]);
    clock += ARM_PAUSE_MS;
    vi.useRealTimers();
    await desk.deleteTournament();
    expect(downloads).toHaveLength(1);
    expect(store.records.has(id)).toBe(false);
  });

  it("is never undone by a save of the same tournament still queued", async () => {
    const { desk, store, downloads } = await created();
    let release!: () => void;
    store.gate = new Promise((resolve) => (release = resolve));
    desk.run("addDivision", { name: "Open" });
    desk.run("addDivision", { name: "Senior" });
    await desk.deleteTournament();
    const deleting = desk.deleteTournament();
    // The backup holds the unsaved changes.
    expect(JSON.parse((downloads[0] as { text: string }).text).tournament.divisions).toHaveLength(
      2,
    );
    release();
    await deleting;
    await desk.idle();
    expect(store.records.size).toBe(0);
  });

  it("keeps the tournament open and armed when the store fails, and tries again", async () => {
    const { desk, store, downloads } = await created();
    store.failDelete = new StorageError("locked");
    await desk.deleteTournament();
    await desk.deleteTournament();
    expect(desk.notices.current).toEqual({
      text: "Could not delete this tournament.",
      error: true,
    });
    expect(desk.view.open).toBe(true);
    expect(desk.deleteArm.armed).toBe(true);
    store.failDelete = null;
    desk.run("addDivision", { name: "Open" });
    await desk.idle();
    expect(store.saves.at(-1)?.divisions).toHaveLength(1);
    await desk.deleteTournament();
    expect(downloads).toHaveLength(2);
    expect(desk.view.open).toBe(false);
  });
});

describe("restoring", () => {
  const file = (text: string) => new Blob([text]);

  it("stores the record as read, opens it, and saves it again when baselines were added", async () => {
    const store = checkedStore();
    const desk = new Desk(core, store, platform().p);
    const bare = {
      id: "old",
      name: "Old Cup",
      date: "2025-05-03",
      location: "",
      courtCount: 2,
      createdAt: "2025-05-01T10:00:00.000Z",
      updatedAt: "2025-05-01T10:00:00.000Z",
      divisions: [],
      teams: [],
      pools: [],
      poolMemberships: [],
      matches: [],
    };
    await desk.restoreBackup(file(JSON.stringify(bare)));
    await desk.idle();
    expect(desk.view).toMatchObject({ open: true, section: "overview" });
    expect(desk.notices.current).toEqual({ text: "Tournament restored.", error: false });
    expect(store.saves.map((t) => t.updatedAt)).toEqual([
      "2025-05-01T10:00:00.000Z",
      desk.tournament!.updatedAt,
    ]);
    expect(store.saves[1]?.generation).toBeDefined();
  });

  it("says why a file cannot be read and opens nothing", async () => {
    const store = checkedStore();
    const desk = new Desk(core, store, platform().p);
    await desk.restoreBackup(file("not json"));
    expect(desk.notices.current).toEqual({ text: "That file is not valid JSON.", error: true });
    expect(desk.view.open).toBe(false);
    expect(store.saves).toHaveLength(0);
  });

  it("refuses a file whose teams repeat an id, naming both, and stores nothing", async () => {
    const store = checkedStore();
    const desk = new Desk(core, store, platform().p);
    const team = { id: "w1", divisionId: "d1", name: "Ann / Bo" };
    const record = {
      id: "dup",
      name: "Dup Cup",
      date: "2025-05-03",
      location: "",
      courtCount: 2,
      createdAt: "2025-05-01T10:00:00.000Z",
      updatedAt: "2025-05-01T10:00:00.000Z",
      divisions: [{ id: "d1", name: "Open" }],
      teams: [team, { ...team, name: "Cat / Di" }],
      pools: [],
      poolMemberships: [],
      matches: [],
    };
    await desk.restoreBackup(file(JSON.stringify(record)));
    expect(desk.notices.current).toEqual({
      text: 'This backup cannot be restored: more than one team has the id "w1".',
      error: true,
    });
    expect(desk.view.open).toBe(false);
    expect(store.saves).toHaveLength(0);
  });

  it.each(["backupTooLarge", "backupTooLargeForBrowser"] as const)(
    "refuses a file larger than the store could hold at once, without reading it (%s)",
    async (tooLarge) => {
      const store = checkedStore();
      Object.defineProperty(store, "backupLimit", { value: { bytes: 10, tooLarge } });
      const desk = new Desk(core, store, platform().p);
      let read = false;
      const large = new Blob(["x".repeat(11)]);
      large.arrayBuffer = async () => {
        read = true;
        return new ArrayBuffer(0);
      };
      await desk.restoreBackup(large);
      // The store names its own sentence: the two stores' differ.
      expect(desk.sentences.backupTooLarge).not.toBe(desk.sentences.backupTooLargeForBrowser);
      expect(desk.notices.current).toEqual({ text: desk.sentences[tooLarge], error: true });
      expect(read).toBe(false);
      expect(desk.readingBackup).toBe(false);
      expect(store.saves).toHaveLength(0);
    },
  );
});
