// The score sheets screen's view and its export, on the real core: the PDF
// offered is opened with pdf.js (the web edition's own reader) and holds
// exactly the listed matches, in order.
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import { pdfBytes, pdfText } from "../testing/pdfText";
import { deskWithTeams } from "../testing/testDesk";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

async function scheduled(teams: string[]) {
  const { desk, downloads, ports } = await deskWithTeams(core, { Open: teams });
  desk.navigateTo("pools");
  desk.command("generatePools");
  desk.navigateTo("schedule");
  desk.command("generateSchedule");
  await desk.idle();
  desk.navigateTo("sheets");
  return { desk, downloads, ports };
}

describe("score sheets", () => {
  it("lists the scheduled matches by time and court and prints exactly them", async () => {
    const { desk, downloads } = await scheduled(["Ana / Bo", "Cy / Dee", "Eli", "Fay"]);
    const view = desk.read("sheetsView", { round: desk.sheetRound });
    expect(view.showActions).toBe(true);
    expect(view.rounds[0]).toEqual({ value: "all", label: "All rounds" });
    expect(view.printLabel).toBe(`▤ Print ${view.cards.length} sheets`);
    expect(view.cards.length).toBeGreaterThan(1);
    expect(view.cards[0]!.footer).toMatch(/ — .* · Round 1$/);

    await desk.exportScoreSheetsPdf();
    expect(desk.notices.current).toEqual({ text: "Score sheets PDF downloaded.", error: false });
    expect(downloads).toHaveLength(1);
    expect(downloads[0]).toMatchObject({
      fileName: "spring-smash-score-sheets.pdf",
      mediaType: "application/pdf",
    });
    const pages = await pdfText(pdfBytes(downloads[0]));
    expect(pages).toHaveLength(Math.ceil(view.cards.length / 2));
    const printed = pages.join(" ").replace(/\s+/g, " ");
    let from = 0;
    for (const card of view.cards) {
      const at = printed.indexOf(card.court, from);
      expect(at, card.court).toBeGreaterThanOrEqual(from);
      from = at;
    }
    expect(printed).toContain(" - Round 1");
  });

  it("a round without scheduled matches prints the one-page empty document", async () => {
    const { desk, downloads } = await scheduled(["Ana", "Bo", "Cy", "Dee"]);
    desk.sheetRound = "99";
    const view = desk.read("sheetsView", { round: desk.sheetRound });
    expect(view.printLabel).toBe("▤ Print 0 sheets");
    expect(view.panel?.heading).toBe("No scheduled matches");
    await desk.exportScoreSheetsPdf();
    expect(await pdfText(pdfBytes(downloads[0]))).toEqual(["No score sheets selected"]);
  });
});

describe("documents without their fonts", () => {
  // A pack the core refuses answers the core's own sentence; one that could
  // not be read at all answers the sentence the core gives the desk for it:
  // the operator reads the same words either way, and nothing is offered.
  it.each([
    ["could not be read", () => Promise.reject(new Error("offline"))],
    ["is damaged", () => Promise.resolve(new TextEncoder().encode("KVFONTS1 not a pack"))],
  ])("says the fonts failed when the pack %s", async (_, fontPack) => {
    const { desk, downloads, ports } = await scheduled(["Ana", "Bo", "Cy", "Dee"]);
    ports.fontPack = fontPack;
    await desk.exportScoreSheetsPdf();
    expect(desk.notices.current).toEqual({ text: desk.sentences.fontFailed, error: true });
    desk.navigateTo("schedule");
    await desk.exportSchedulePdf();
    expect(desk.notices.current).toEqual({ text: desk.sentences.fontFailed, error: true });
    expect(downloads).toEqual([]);
    expect(desk.makingDocument).toBe("");
  });
});

describe("print schedule", () => {
  it("downloads the schedule of the divisions in view and says so", async () => {
    const { desk, downloads } = await scheduled(["Ana / Bo", "Cy", "Eli", "Fay"]);
    desk.navigateTo("schedule");
    await desk.exportSchedulePdf();
    expect(desk.notices.current).toEqual({ text: "Schedule PDF downloaded.", error: false });
    expect(downloads[0]).toMatchObject({ fileName: "spring-smash-schedule.pdf" });
    const [first] = await pdfText(pdfBytes(downloads[0]));
    const text = first!.replace(/\s+/g, " ");
    expect(text).toContain("POOL PLAY SCHEDULE");
    expect(text).toContain("Teams by pool");
    expect(text).toContain("Match schedule");
    expect(text).toMatch(/\d+ matches · 2 courts/);
  });
});
