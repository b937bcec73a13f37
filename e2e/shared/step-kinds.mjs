// The steps of a test that runs as one story (a day, a morning): `step`
// stops the story when it fails, so the steps after it are skipped rather
// than failing for its sake; `look` fails alone. `report(t)` adds what the
// window showed to a failed step's report.
import { it } from "node:test";

export function stepKinds(report) {
  let broken = false;
  function step(name, body, { look = false } = {}) {
    it(name, async (t) => {
      if (broken) return t.skip("an earlier step failed");
      try {
        await body(t);
      } catch (error) {
        if (!look) broken = true;
        await report(t);
        throw error;
      }
    });
  }
  return { step, look: (name, body) => step(name, body, { look: true }) };
}
