// The screen's one clock: painters get the instant at once and at every
// tick from one shared timer, which stops when the last painter leaves.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Ticker } from "./ticker.svelte";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("Ticker", () => {
  it("paints every follower at each tick from one timer, and stops with the last", () => {
    let clock = 1000;
    const ticker = new Ticker(() => clock, 1000);
    const seen: [string, number][] = [];
    const stopA = ticker.paintEvery((now) => seen.push(["a", now]));
    const stopB = ticker.paintEvery((now) => seen.push(["b", now]));
    expect(seen).toEqual([
      ["a", 1000],
      ["b", 1000],
    ]);
    expect(vi.getTimerCount()).toBe(1);

    clock = 2000;
    vi.advanceTimersByTime(1000);
    expect(seen.slice(2)).toEqual([
      ["a", 2000],
      ["b", 2000],
    ]);

    stopA();
    clock = 3000;
    vi.advanceTimersByTime(1000);
    expect(seen.slice(4)).toEqual([["b", 3000]]);
    stopB();
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(5000);
    expect(seen).toHaveLength(5);
  });
});
