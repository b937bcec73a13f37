// What the end-to-end tests check for screen-reader and keyboard users:
// axe-core's findings on the page as it stands, one line per rule and element.
import { AxeBuilder } from "@axe-core/playwright";

/**
 * Runs axe-core over the whole page (every rule it has, dialogs and live
 * regions included) and resolves with one line per violation and element:
 * the rule, its impact, the element's selector and axe's summary.
 */
export async function axeViolations(page) {
  const { violations } = await new AxeBuilder({ page }).analyze();
  return violations.flatMap((violation) =>
    violation.nodes.map(
      (node) =>
        `${violation.id} (${violation.impact}) at ${node.target.join(" ")}: ${violation.help}`,
    ),
  );
}
