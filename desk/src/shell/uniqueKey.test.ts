import { describe, expect, it } from "vitest";
import { uniqueKey } from "./uniqueKey";

describe("uniqueKey", () => {
  it("keeps unique ids as they are and tells repeats apart", () => {
    const items = [{ id: "a" }, { id: "b" }, { id: "a" }, { id: "a" }];
    const keys = items.map((_, index) => uniqueKey(items, index, (item) => item.id));
    expect(keys.slice(0, 2)).toEqual(["a", "b"]);
    expect(new Set(keys).size).toBe(4);
  });

  it("works the keys out again for a new list", () => {
    const first = [{ id: "a" }];
    const second = [{ id: "b" }];
    expect(uniqueKey(first, 0, (item) => item.id)).toBe("a");
    expect(uniqueKey(second, 0, (item) => item.id)).toBe("b");
  });
});
