import { beforeAll, describe, expect, it } from "vitest";
import { render } from "svelte/server";
import { loadCore, type Core } from "../core/core";
import type { Desk } from "../state/desk.svelte";
import { pageText } from "../playoffs/renderedHtml";
import { playedPool } from "../testing/testDesk";
import StandingsScreen from "./StandingsScreen.svelte";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

function screen(desk: Desk): string {
  return render(StandingsScreen, { props: { desk, narrow: false } }).body;
}

/** The differential cells: their tone and text, in row order. */
function differentials(html: string): string[] {
  return [...html.matchAll(/class="[^"]*differential (\w+)[^"]*">([^<]*)</g)].map(
    (m) => `${m[1]} ${m[2]}`,
  );
}

describe("the standings screen", () => {
  it("colours each differential by its sign", async () => {
    const order = ["Ann / Bo", "Cy / Di", "Ed / Flo"];
    const { desk } = await playedPool(core, order, (a, b) =>
      order.indexOf(a) < order.indexOf(b) ? a : b,
    );
    desk.navigateTo("standings");
    const html = screen(desk);
    expect(pageText(html)).toContain("POOL STANDINGS Pool A 6 matches played");
    expect(differentials(html)).toEqual(["positive +6.0", "neutral 0.0", "negative -6.0"]);
  });

  it("records the draw of a tie nothing breaks on arrival, saves it once, and reads purely", async () => {
    // Each team beats the next one round the circle, 11–5: all three stay level.
    const circle = ["Ann / Bo", "Cy / Di", "Ed / Flo"];
    const beats = (a: string, b: string) => (circle.indexOf(a) + 1) % 3 === circle.indexOf(b);
    const { desk, store, savesSince } = await playedPool(core, circle, (a, b) =>
      beats(a, b) ? a : b,
    );
    let saves = await savesSince();
    desk.navigateTo("standings");
    expect(await saves()).toBe(1);
    const draws = store.saves.at(-1)?.standingsDraws ?? {};
    expect(Object.keys(draws).length).toBeGreaterThan(0);
    expect(desk.tournament?.standingsDraws).toEqual(draws);

    saves = await savesSince();
    const html = screen(desk);
    expect(differentials(html)).toEqual(Array(3).fill("neutral 0.0"));
    // Each tied row says the draw placed it; its team cell is described by that line.
    const reasons = [...html.matchAll(/<span id="([^"]+)">([^<]*)<\/span>/g)];
    expect(reasons.map((m) => m[2])).toEqual([
      expect.stringMatching(/^Ahead of .+ by a recorded draw, level on every tie-break\.$/),
      expect.stringMatching(/^Ahead of .+ by a recorded draw, level on every tie-break\.$/),
      expect.stringMatching(/^Behind .+ by a recorded draw, level on every tie-break\.$/),
    ]);
    for (const [, id] of reasons) expect(html).toContain(`aria-describedby="${id}"`);
    // The "+/-" heading keeps its text and is explained beside it.
    const note =
      /<th[^>]*title="([^"]+)"[^>]*aria-describedby="([^"]+)"[^>]*>\s*\+\/-\s*<\/th>/.exec(html);
    expect(note?.[1]).toBe(
      "+/- is the average points margin per game: points for minus points against, divided by games played.",
    );
    expect(html).toContain(`id="${note?.[2]}">${note?.[1]}</p>`);
    screen(desk);
    await Promise.resolve();
    expect(await saves()).toBe(0);
    expect(desk.tournament?.standingsDraws).toEqual(draws);
  });
});
