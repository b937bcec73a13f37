// The Court desk's state over the real core: a live morning driven through
// it (send, start, a result entered from a court card once both boxes hold a
// score, a court out of service, take back, a code looked up, a re-plan
// asked once), each step checked in the record, and every refused request
// answered with the core's sentence and nothing changed.
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { Match } from "../core/records";
import { scheduledDesk, type TestDesk } from "../testing/testDesk";
import { CourtDesk } from "./courtDesk.svelte";
import { elapsedText, toneAfter } from "./runningTime";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

const MINUTE = 60000;

async function liveDesk(): Promise<TestDesk & { courts: CourtDesk }> {
  const made = await scheduledDesk(core, {
    Mixed: ["Ava / Bo", "Cy / Di", "Ed / Flo", "Gus / Hal"],
    Women: ["Ida / Jo", "Kim / Lu", "Mo / Ny", "Oz / Pam"],
  });
  made.desk.navigateTo("courts");
  // The morning of the day, just before the first planned start.
  const first = Math.min(
    ...(made.desk.tournament?.matches ?? []).map((m) => Date.parse(m.scheduledStartTime ?? "")),
  );
  made.advance(first - made.ports.now() - MINUTE);
  return { ...made, courts: new CourtDesk(made.desk) };
}

function match(made: TestDesk, id: string): Match {
  const found = made.desk.tournament?.matches.find((m) => m.id === id);
  if (!found) throw new Error(`no match ${id}`);
  return found;
}

describe("CourtDesk", () => {
  it("runs a court through send, start and a result typed whole", async () => {
    const made = await liveDesk();
    const { courts, desk } = made;
    const view = courts.view;
    expect(view?.courts.map((c) => c.label)).toEqual(["Court 1", "Court 2"]);
    const first = view?.ready[0];
    if (!first) throw new Error("nothing ready");

    expect(courts.sendNext()).toBe(true);
    expect(courts.announcement).toBe("On deck at Court 1.");
    const called = match(made, first.matchId);
    expect(called.liveCourtNumber).toBe(1);
    expect(called.calledAt).toBeTruthy();
    expect(courts.view?.courts[0]?.onDeck?.matchId).toBe(first.matchId);
    // The next ready match goes to the other court.
    expect(courts.view?.ready[0]?.matchId).not.toBe(first.matchId);

    made.advance(MINUTE);
    expect(courts.start(1)).toBe(true);
    expect(match(made, first.matchId).onCourtAt).toBeTruthy();
    const onCourt = courts.view?.courts[0]?.onCourt;
    expect(onCourt?.matchId).toBe(first.matchId);

    // One box alone saves nothing, also when the boxes are left.
    const saves = await made.savesSince();
    courts.type(first.matchId, "A", "11");
    expect(courts.enter(first.matchId)).toBe(false);
    expect(match(made, first.matchId).status).toBe("scheduled");
    expect(await saves()).toBe(0);

    // A pair the rules refuse keeps its boxes and shows the rules' sentence.
    courts.type(first.matchId, "B", "11");
    expect(courts.enter(first.matchId)).toBe(false);
    expect(courts.message(first.matchId)).toBe("A match must have one final winner.");
    expect(courts.typed(first.matchId)).toEqual({ a: "11", b: "11" });
    expect(match(made, first.matchId).status).toBe("scheduled");

    made.advance(14 * MINUTE);
    courts.type(first.matchId, "B", "7");
    expect(courts.enter(first.matchId)).toBe(true);
    const done = match(made, first.matchId);
    expect([done.status, done.scoreA, done.scoreB]).toEqual(["completed", 11, 7]);
    expect(done.resultAt).toBeTruthy();
    expect(courts.typed(first.matchId)).toEqual({ a: "", b: "" });
    expect(courts.message(first.matchId)).toBe("");
    const card = courts.view?.courts[0];
    expect(card?.onCourt).toBeNull();
    expect(card?.previous?.score).toBe("11 – 7");
    expect(await saves()).toBe(1);
    expect(desk.notices.current?.error).toBe(false);
  });

  it("sends any ready match to any free court, and refuses what the court cannot take", async () => {
    const made = await liveDesk();
    const { courts } = made;
    const ready = courts.view?.ready ?? [];
    const second = ready[1];
    if (!second) throw new Error("fewer than two ready");
    expect(courts.sendTo(second.matchId, 2)).toBe(true);
    expect(match(made, second.matchId).liveCourtNumber).toBe(2);

    const before = JSON.stringify(made.desk.tournament);
    const refusals: [() => boolean, string][] = [
      [() => courts.sendTo(second.matchId, 1), "That match is no longer ready to go on a court."],
      [() => courts.sendTo(ready[2]?.matchId ?? "", 2), "Court 2 already has a match on deck."],
      [
        () => courts.sendTo(ready[2]?.matchId ?? "", 7),
        "There is no court 7: courts are numbered 1 to 2.",
      ],
      [() => courts.start(1), "Court 1 has no match on deck."],
    ];
    for (const [act, sentence] of refusals) {
      expect(act()).toBe(false);
      expect(courts.announcement).toBe(sentence);
      expect(made.desk.notices.current?.text).toBe(sentence);
    }
    expect(JSON.stringify(made.desk.tournament)).toBe(before);

    // Out of service: its match on deck goes back to the queue, nothing can be sent there.
    expect(courts.setInService(2, false)).toBe(true);
    expect(made.desk.tournament?.courtsOutOfService).toEqual([2]);
    expect(match(made, second.matchId).liveCourtNumber ?? null).toBeNull();
    expect(courts.view?.courts[1]?.inService).toBe(false);
    expect(courts.view?.freeCourts).toEqual([1]);
    expect(courts.sendTo(second.matchId, 2)).toBe(false);
    expect(courts.announcement).toBe("Court 2 is out of service.");
    expect(courts.setInService(2, true)).toBe(true);
    expect(made.desk.tournament?.courtsOutOfService ?? null).toBeNull();

    // Take back: the match returns to the queue with its instants cleared.
    expect(courts.sendNextTo(2)).toBe(true);
    const sent = courts.view?.courts[1]?.onDeck?.matchId ?? "";
    expect(courts.takeBack(sent)).toBe(true);
    const back = match(made, sent);
    expect([back.liveCourtNumber ?? null, back.calledAt ?? null]).toEqual([null, null]);
    expect(courts.view?.ready.map((r) => r.matchId)).toContain(sent);
  });

  it("finds a match by its code, and says when no match has the code typed", async () => {
    const made = await liveDesk();
    const { courts } = made;
    const row = courts.view?.ready[0];
    if (!row) throw new Error("nothing ready");
    courts.code = row.code.toLowerCase();
    expect(courts.findCode()).toBe(row.matchId);
    expect(courts.code).toBe("");
    courts.code = "0000";
    expect(courts.findCode()).toBeNull();
    expect(courts.announcement).toBe("No match has the code 0000.");
    expect(courts.code).toBe("0000");
  });

  it("re-plans only after the operator agrees to the previewed change", async () => {
    const made = await liveDesk();
    const { courts } = made;
    // An hour late: the plan has drifted.
    made.advance(60 * MINUTE);
    const plan = () => made.desk.tournament?.matches.map((m) => m.scheduledStartTime);
    const before = plan();
    made.answers.push(false);
    expect(courts.replan()).toBe(false);
    expect(made.asked.at(-1)).toMatch(/^Re-planning moves \d+ matches; .* ends at .*\.$/);
    expect(plan()).toEqual(before);

    made.answers.push(true);
    expect(courts.replan()).toBe(true);
    expect(courts.announcement).toMatch(/^Re-planned from now: \d+ matches moved\.$/);
    expect(plan()).not.toEqual(before);
  });

  it("marks teams present, and lists matches of absent teams apart", async () => {
    const made = await liveDesk();
    const { courts } = made;
    expect(courts.view?.waiting).toEqual([]);
    const team = made.desk.tournament?.teams[0];
    if (!team) throw new Error("no team");
    expect(courts.checkIn(team.id, true)).toBe(true);
    expect(courts.announcement).toBe(`${team.name} is here.`);
    expect(made.desk.tournament?.teams[0]?.checkedInAt).toBeTruthy();
    // Only that team is present: every match waits for somebody.
    const view = courts.view;
    expect(view?.ready).toEqual([]);
    expect(view?.waiting.length).toBeGreaterThan(0);
    expect(view?.waiting[0]?.waitingFor).toMatch(/^waiting for: /);
    expect(courts.checkIn(team.id, false)).toBe(true);
    expect(courts.view?.waiting).toEqual([]);
  });

  it("ticks time on court as the core writes it, amber and red at its thresholds", async () => {
    const made = await liveDesk();
    const { courts } = made;
    courts.sendNext();
    courts.start(1);
    made.advance(20 * MINUTE + 5000);
    const view = courts.view;
    const card = view?.courts[0]?.onCourt;
    if (!card || card.onCourtSince === null || !view) throw new Error("nothing on court");
    const spent = view.now - card.onCourtSince;
    expect(elapsedText(spent)).toBe(card.elapsed);
    expect(toneAfter(card, spent)).toBe(card.tone);
    expect(card.tone).toBe("amber");
    const slot = card.amberAfterMinutes * MINUTE;
    expect(
      [0, slot, slot + 1, slot * 1.5, slot * 1.5 + 1].map((ms) => toneAfter(card, ms)),
    ).toEqual(["", "", "amber", "amber", "red"]);
    expect([0, 59999, 61000, 75 * MINUTE].map(elapsedText)).toEqual([
      "0:00",
      "0:59",
      "1:01",
      "75:00",
    ]);
  });
});
