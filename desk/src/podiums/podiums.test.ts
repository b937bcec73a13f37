// The final results screen and the two documents of the day's end, on the
// real core: the results and the brackets are offered under their file
// names and read back with pdf.js (the web edition's own reader).
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "../core/core";
import type { DownloadFile } from "../core/files";
import { pdfBytes, pdfText } from "../testing/pdfText";
import { bracketDesk, playoffCards } from "../testing/testDesk";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

async function textOf(file: DownloadFile | undefined): Promise<string> {
  return (await pdfText(pdfBytes(file))).join(" ").replace(/\s+/g, " ");
}

const TEAMS = ["Aces", "Birdies", "Cobras", "Dinks"];

describe("final results", () => {
  it("shows the podium as the bracket decides it and prints it", async () => {
    const { desk, downloads } = await bracketDesk(core, TEAMS, 4);
    desk.navigateTo("podiums");
    let view = desk.read("podiumsView");
    expect(view.blocks.map((b) => b.places.map((p) => p.text))).toEqual([
      ["to be decided", "to be decided", "to be decided"],
    ]);
    expect(view.counts.map((c) => `${c.value} ${c.label}`)).toEqual([
      "12 matches played", // six rounds: every pair meets twice
      "4 teams",
      "1 division",
    ]);

    desk.navigateTo("playoffs");
    for (const stage of ["Semifinals", "Semifinals", "Finals", "Third Place"]) {
      const card = playoffCards(desk).find((c) => c.stage === stage && c.editable)!;
      desk.run("playoffScoreInput", { matchId: card.matchId, side: "A", text: "11" });
      desk.run("playoffScoreInput", { matchId: card.matchId, side: "B", text: "6" });
      desk.run("savePlayoff", { matchId: card.matchId });
    }
    await desk.idle();
    await desk.exportBracketsPdf();
    expect(desk.notices.current).toEqual({ text: "Brackets PDF downloaded.", error: false });
    expect(downloads[0]).toMatchObject({
      fileName: "spring-smash-brackets.pdf",
      mediaType: "application/pdf",
    });
    const brackets = await textOf(downloads[0]);
    for (const name of [...TEAMS, "SEMIFINALS", "CHAMPION", "THIRD PLACE", "11 ", " 6"]) {
      expect(brackets).toContain(name);
    }

    desk.navigateTo("podiums");
    view = desk.read("podiumsView");
    // Seeds 1–4 and 2–3 in the semifinals; side A won every match.
    expect(view.blocks[0]!.places.map((p) => [p.label, p.text, p.state])).toEqual([
      ["First", "Aces", "decided"],
      ["Second", "Birdies", "decided"],
      ["Third", "Dinks", "decided"],
    ]);
    await desk.exportResultsPdf();
    expect(downloads[1]).toMatchObject({ fileName: "spring-smash-results.pdf" });
    const results = await textOf(downloads[1]);
    expect(results).toContain("FINAL RESULTS");
    expect(results).toContain("16 matches played · 4 teams · 1 division");
    expect(results).toMatch(/Open Playoffs complete 1 .* Aces 2 .* Birdies 3 .* Dinks/);
  });
});
