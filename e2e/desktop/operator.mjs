// What an operator does in the desktop window, done through the page: press
// a button found by its accessible name, type into a field found by its
// label, wait for a text. WebDriver's own element commands find by CSS only,
// so these look controls up the way a screen reader names them.

// Runs in the page: the controls whose accessible name is `name`.
const FIND = `
  const spoken = (el) => {
    const copy = el.cloneNode(true);
    for (const hidden of copy.querySelectorAll('[aria-hidden="true"]')) hidden.remove();
    return copy.textContent ?? "";
  };
  const named = (el) => (el.getAttribute("aria-label") ?? spoken(el)).replace(/\\s+/g, " ").trim();
  const labelled = (el) => {
    if (el.getAttribute("aria-label")) return el.getAttribute("aria-label");
    const label = el.closest("label") ?? (el.id && document.querySelector('label[for="' + el.id + '"]'));
    return label ? label.textContent.replace(/\\s+/g, " ").trim() : el.getAttribute("placeholder") ?? "";
  };
  const visible = (el) => el.getClientRects().length > 0;
`;

/** Clicks the visible button named `name` (in `within`, a CSS selector, when given). */
export function press(session, name, { within = "body", later = false } = {}) {
  return session.run(
    `${FIND}
     const scope = document.querySelector(args[1]);
     const button = [...scope.querySelectorAll("button")].find((b) => visible(b) && named(b) === args[0]);
     if (!button) throw new Error("no button " + args[0]);
     // A question blocks the page: click only after this script has answered.
     if (args[2]) setTimeout(() => button.click(), 250); else button.click();`,
    name,
    within,
    later,
  );
}

/** Types `value` into the visible field labelled `label`, as typing would. */
export function fill(session, label, value, { enter = false } = {}) {
  return session.run(
    `${FIND}
     const field = [...document.querySelectorAll("input, select")].find((f) => visible(f) && labelled(f).startsWith(args[0]));
     if (!field) throw new Error("no field " + args[0]);
     field.focus();
     const proto = field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
     Object.getOwnPropertyDescriptor(proto, "value").set.call(field, args[1]);
     field.dispatchEvent(new Event("input", { bubbles: true }));
     field.dispatchEvent(new Event("change", { bubbles: true }));
     if (args[2]) field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));`,
    label,
    value,
    enter,
  );
}

/** Waits until the page shows `text` somewhere. */
export function waitForText(session, text) {
  return session.waitFor(
    `return document.body.innerText.includes(args[0]) ? true : null;`.replace(
      "args[0]",
      JSON.stringify(text),
    ),
    {
      what: JSON.stringify(text),
    },
  );
}

/** Presses a button that asks a question, answers yes, and returns the question. */
export async function pressAndAccept(session, name) {
  await press(session, name, { later: true });
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      const question = await session.alertText();
      await session.acceptAlert();
      return question;
    } catch (failure) {
      if (Date.now() > deadline) throw failure;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
}
