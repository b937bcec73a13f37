import { describe, expect, test } from "vitest";
import { shouldRegister } from "./registration";

describe("shouldRegister", () => {
  test.each([
    { place: { desktop: false, protocol: "https:", workersSupported: true }, expected: true },
    { place: { desktop: false, protocol: "http:", workersSupported: true }, expected: true },
    // The desktop program serves the same page from its own scheme, with its bridge.
    { place: { desktop: true, protocol: "kovarra:", workersSupported: true }, expected: false },
    { place: { desktop: true, protocol: "https:", workersSupported: true }, expected: false },
    // Opened from a file, or in a browser without offline workers.
    { place: { desktop: false, protocol: "file:", workersSupported: true }, expected: false },
    { place: { desktop: false, protocol: "https:", workersSupported: false }, expected: false },
  ])("$place gives $expected", ({ place, expected }) => {
    expect(shouldRegister(place)).toBe(expected);
  });
});
