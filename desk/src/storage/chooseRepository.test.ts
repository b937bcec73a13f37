import { describe, expect, it } from "vitest";
import { loadCore } from "../core/core";
import { chooseRepository } from "./chooseRepository";
import { DeferredDesktopRepository } from "./DeferredDesktopRepository";
import { findSqlBridge } from "./sqlBridge";
import { TestBridge } from "./testBridge";
import type { TournamentRepository } from "./TournamentRepository";

// A browser store that is never asked anything.
function browserStandIn(): TournamentRepository {
  const unused = () => Promise.reject(new Error("the browser store was used"));
  return { list: unused, get: unused, save: unused, delete: unused, watch: () => () => undefined };
}

describe("chooseRepository", () => {
  it("takes the deferred desktop store when the bridge is present, opening its database", async () => {
    const bridge = new TestBridge();
    let browserMade = 0;
    const repository = chooseRepository(bridge, () => {
      browserMade++;
      return browserStandIn();
    });
    expect(repository).toBeInstanceOf(DeferredDesktopRepository);
    expect(await repository.list()).toEqual([]);
    expect(bridge.calls.map((c) => c.command)).toEqual(["plugin:sql|load", "plugin:sql|select"]);
    expect(browserMade).toBe(0);
  });

  it("takes the browser store when there is no bridge", () => {
    const browser = browserStandIn();
    expect(chooseRepository(undefined, () => browser, loadCore)).toBe(browser);
  });
});

describe("findSqlBridge", () => {
  it("recognises the desktop program's bridge object, and nothing else", () => {
    const bridge = { call: async () => null };
    const cases: [object, unknown][] = [
      [{ kovarraBridge: bridge }, bridge],
      [{}, undefined],
      [{ kovarraBridge: null }, undefined],
      [{ kovarraBridge: "bridge" }, undefined],
      [{ kovarraBridge: { call: "plugin:sql|load" } }, undefined],
    ];
    for (const [scope, found] of cases) expect(findSqlBridge(scope)).toBe(found);
  });
});
