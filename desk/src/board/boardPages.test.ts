import { describe, expect, it } from "vitest";
import type { BoardView } from "../core/views/board_view";
import { courtsOfPage, gridOf, pageAt, untilNextPage } from "./boardPages";
import { boardAddress, boardTournamentOf, boardWindowName } from "./boardAddress";

function paged(courts: number, pageSize: number): BoardView {
  return {
    courts: Array.from({ length: courts }, (_, i) => ({ number: String(i + 1) })),
    pageSize,
    pageCount: Math.ceil(courts / pageSize),
    pageSeconds: 12,
  } as BoardView;
}

describe("board pages", () => {
  it("turn every 12 seconds from the instant, whatever came before", () => {
    const view = paged(24, 12);
    expect(pageAt(view, 0)).toBe(0);
    expect(pageAt(view, 11_999)).toBe(0);
    expect(pageAt(view, 12_000)).toBe(1);
    expect(pageAt(view, 24_000)).toBe(0);
    // A day later the page is still a function of the instant alone.
    expect(pageAt(view, 86_400_000 + 12_500)).toBe(1);
    expect(untilNextPage(view, 12_500)).toBe(11_500);
    expect(courtsOfPage(view, 1).map((c) => c.number)).toEqual(
      Array.from({ length: 12 }, (_, i) => String(i + 13)),
    );
  });

  it("stand still on a board of one page", () => {
    const view = paged(16, 16);
    expect(pageAt(view, 99_999)).toBe(0);
    expect(untilNextPage(view, 5)).toBeNull();
  });

  it("lay 8, 12 and 16 courts out four wide", () => {
    expect([8, 12, 16].map(gridOf)).toEqual([
      { columns: 4, rows: 2 },
      { columns: 4, rows: 3 },
      { columns: 4, rows: 4 },
    ]);
    expect(gridOf(3)).toEqual({ columns: 3, rows: 1 });
  });
});

describe("board address", () => {
  it("names the tournament in the query of the desk's own document", () => {
    const address = boardAddress("http://127.0.0.1:4173/", "t 1/ü");
    expect(address.startsWith("http://127.0.0.1:4173/index.html?board=")).toBe(true);
    expect(boardTournamentOf(address)).toBe("t 1/ü");
    expect(boardTournamentOf("kovarra://desk/index.html")).toBeNull();
    expect(boardWindowName("a-1")).toBe("kovarra-board-a-1");
    expect(boardWindowName("a b")).toBe("kovarra-board-a_b");
  });
});
