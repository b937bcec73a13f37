// Where the keyboard focus goes when the operator chooses a section (from the
// sidebar, the section menu, the previous/next bar or a next-step button):
// to the new screen's heading, so the next Tab reaches its content instead of
// walking the sidebar again. A screen that takes the focus itself when it is
// drawn (the empty divisions screen's name field) keeps it.
import { tick } from "svelte";
import { focusElement, mainLanding } from "../app/focusKeeper";

/** Once the chosen section is drawn, moves the focus to its heading. */
export async function landOnSection(): Promise<void> {
  await tick();
  const active = document.activeElement;
  if (active instanceof HTMLElement && active.closest("main .section")) return;
  const target = mainLanding(document);
  if (target) focusElement(target);
}
