// The storage bridge against a hostile page, through the real window: SQL
// functions outside the allow-list are refused (the FTS3 tokenizer among
// them), a statement that would run for minutes is stopped, and a save sent
// behind a long read is answered first.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { closeHost, makeHome, startDisplay, startDriver, startHost } from "./harness.mjs";

const DB = "sqlite:meloran.db";

let display;
let home;
let driver;

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  driver = await startDriver(home);
});

after(async () => {
  try {
    await driver?.stop();
    home?.remove();
  } finally {
    await display?.stop();
  }
});

describe("the storage bridge and a hostile page", () => {
  it("refuses functions outside the allow-list, stops endless statements and never makes a save wait", async () => {
    const session = await startHost(driver);
    const call = (command, args) =>
      session.evaluate("return await window.kovarraBridge.call(args[0], args[1]);", command, args);
    const select = (query) => call("plugin:sql|select", { db: DB, query, values: [] });

    for (const [query, name] of [
      ["SELECT hex(fts3_tokenizer('simple')) AS a", "hex"],
      ["SELECT fts3_tokenizer('simple') AS a", "fts3_tokenizer"],
      ["SELECT zeroblob(10000000) AS z", "zeroblob"],
      ["SELECT load_extension('/tmp/x.so') AS l", "load_extension"],
    ]) {
      assert.deepEqual(
        await select(query),
        { failure: `the SQL function ${name} is not allowed`, name: "Error" },
        query,
      );
    }

    // An endless read, and a save sent while it runs: the save answers
    // first, the read is stopped by its time limit.
    const raced = await session.run(
      `
      const bridge = window.kovarraBridge;
      const order = [];
      const read = bridge
        .call("plugin:sql|select", {
          db: args[0],
          query: "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) AS c FROM n",
          values: [],
        })
        .then(() => order.push("read"), (e) => order.push("read: " + e.message));
      await new Promise((resolve) => setTimeout(resolve, 200));
      const started = Date.now();
      const save = bridge
        .call("plugin:sql|execute", {
          db: args[0],
          query: "INSERT INTO tournaments VALUES (?, ?, ?, ?, ?)",
          values: ["raced", "Raced", "2025-01-01T00:00:00.000Z", 1, "{}"],
        })
        .then(() => order.push("save after " + (Date.now() - started < 2000 ? "less" : "more") + " than 2 s"));
      await Promise.all([read, save]);
      return order;`,
      DB,
    );
    assert.deepEqual(raced, [
      "save after less than 2 s",
      "read: the statement ran longer than 3 seconds and was stopped",
    ]);
    await closeHost(driver, session);
  });
});
