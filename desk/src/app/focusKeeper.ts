// Keeps keyboard focus in the page when the control that held it goes away
// (a removed row, a finished dialog, a screen replaced by a command). Left
// alone the browser drops focus to the page body and a keyboard or screen
// reader user starts again from the top. Instead focus goes to the same
// control of the next item of the list the control was in (or the previous
// one), else to the list, else to the heading of the main content.

const FOCUSABLE =
  'button:not([disabled]), [href], input:not([disabled]):not([tabindex="-1"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/** An item of a list a focused control can sit in. */
const ITEM = "li";

interface Place {
  control: Element;
  item: Element | null;
  next: Element | null;
  previous: Element | null;
  list: Element | null;
  /** Which of the item's controls held focus. */
  index: number;
}

function focusables(within: Element): HTMLElement[] {
  return [...within.querySelectorAll<HTMLElement>(FOCUSABLE)];
}

/** Focuses `element`, making it focusable by script first when it is not. */
export function focusElement(element: HTMLElement): void {
  if (element.tabIndex < 0 && !element.matches(FOCUSABLE)) element.tabIndex = -1;
  element.focus();
}

/** The heading of the main content, else the main content itself. */
export function mainLanding(root: Document): HTMLElement | null {
  return (
    root.querySelector<HTMLElement>("[data-focus-landing]") ??
    root.querySelector<HTMLElement>("main h2, main h1") ??
    root.querySelector<HTMLElement>("main")
  );
}

function placeOf(control: Element): Place {
  const item = control.closest(ITEM);
  return {
    control,
    item,
    next: item?.nextElementSibling ?? null,
    previous: item?.previousElementSibling ?? null,
    list: item?.parentElement ?? null,
    index: item ? focusables(item).indexOf(control as HTMLElement) : -1,
  };
}

function landing(place: Place, root: Document): HTMLElement | null {
  for (const neighbour of [place.next, place.previous]) {
    if (!neighbour?.isConnected || !neighbour.matches(ITEM)) continue;
    const controls = focusables(neighbour);
    return controls[place.index] ?? controls[0] ?? (neighbour as HTMLElement);
  }
  if (place.list?.isConnected && place.list.closest("main")) return place.list as HTMLElement;
  return mainLanding(root);
}

/** Starts keeping focus in `root`; answers the function that stops it. */
export function keepFocus(root: Document): () => void {
  let place: Place | null = null;
  const remember = (event: FocusEvent) => {
    if (event.target instanceof Element) place = placeOf(event.target);
  };
  const observer = new MutationObserver(() => {
    const active = root.activeElement;
    if (active && active !== root.body) return;
    if (!place || place.control.isConnected) return;
    const target = landing(place, root);
    place = null;
    if (target) focusElement(target);
  });
  root.addEventListener("focusin", remember);
  observer.observe(root.body, { childList: true, subtree: true });
  return () => {
    root.removeEventListener("focusin", remember);
    observer.disconnect();
  };
}
