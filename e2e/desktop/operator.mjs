// What an operator does in the desktop window, done through the page: press
// a button found by its accessible name, type into a field found by its
// label, choose in a list by an option's text, read what a part of the
// screen says. WebDriver's own element commands find by CSS only, so these
// look controls up the way a screen reader names them.
//
// `within` narrows the search: a CSS selector (its first match), or a path of
// steps [css, name, nth] taken one inside the other, each the nth (from 0)
// element matching `css` whose accessible name is `name` (any name when
// omitted). Controls and scopes not there yet are waited for.

const WAIT_MS = 10000;

// Runs in the page: naming, scoping and waiting.
const FIND = `
  const tidy = (text) => (text ?? "").replace(/\\s+/g, " ").trim();
  const spoken = (el) => {
    const copy = el.cloneNode(true);
    for (const hidden of copy.querySelectorAll('[aria-hidden="true"]')) hidden.remove();
    return copy.textContent ?? "";
  };
  const labelledBy = (el) => {
    const ids = el.getAttribute("aria-labelledby");
    return ids ? ids.split(/\\s+/).map((id) => document.getElementById(id)?.textContent ?? "").join(" ") : null;
  };
  const named = (el) => tidy(el.getAttribute("aria-label") ?? labelledBy(el) ?? spoken(el));
  const regionName = (el) => tidy(el.getAttribute("aria-label") ?? labelledBy(el) ?? "");
  const labelled = (el) => {
    if (el.getAttribute("aria-label")) return el.getAttribute("aria-label");
    const label = el.closest("label") ?? (el.id && document.querySelector('label[for="' + el.id + '"]'));
    if (!label) return el.getAttribute("placeholder") ?? "";
    // A label wrapping its list names it by its own words, not the options'.
    const copy = label.cloneNode(true);
    for (const control of copy.querySelectorAll("select, textarea")) control.remove();
    return tidy(copy.textContent);
  };
  const visible = (el) => el.getClientRects().length > 0;
  const matches = (name, wanted) =>
    typeof wanted === "string" ? name === wanted : new RegExp(wanted.source, wanted.flags).test(name);
  const scopeOf = (within) => {
    if (typeof within === "string") return document.querySelector(within);
    let scope = document.body;
    for (const [css, name, nth = 0] of within) {
      const found = [...scope.querySelectorAll(css)].filter(
        (el) => name === undefined || name === null || regionName(el) === name,
      );
      scope = found[nth];
      if (!scope) return null;
    }
    return scope;
  };
  const until = async (find, what) => {
    const deadline = Date.now() + ${WAIT_MS};
    for (;;) {
      const found = find();
      if (found) return found;
      if (Date.now() > deadline) throw new Error("no " + what);
      await new Promise((next) => setTimeout(next, 20));
    }
  };
  const fieldIn = (within, label, exact) =>
    until(() => {
      const scope = scopeOf(within);
      return scope && [...scope.querySelectorAll("input, select")].find(
        (f) => visible(f) && (exact ? labelled(f) === label : labelled(f).startsWith(label)),
      );
    }, "field " + label);
  const setValue = (field, value) => {
    const proto = field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, "value").set.call(field, value);
  };
`;

// A name to match: text exactly, or a regular expression (sent as its parts).
const wanted = (name) =>
  name instanceof RegExp ? { source: name.source, flags: name.flags } : String(name);

/** Clicks the visible button named `name` (text or RegExp) in `within`. */
export function press(session, name, { within = "body", later = false } = {}) {
  return session.run(
    `${FIND}
     const button = await until(() => {
       const scope = scopeOf(args[1]);
       return scope && [...scope.querySelectorAll("button")].find((b) => visible(b) && matches(named(b), args[0]));
     }, "button " + JSON.stringify(args[0]));
     // A question blocks the page: click only after this script has answered.
     if (args[2]) setTimeout(() => button.click(), 250); else button.click();`,
    wanted(name),
    within,
    later,
  );
}

/** Types `value` into the visible field labelled `label`, as typing would. */
export function fill(session, label, value, { enter = false, within = "body" } = {}) {
  return session.run(
    `${FIND}
     const field = await fieldIn(args[3], args[0], false);
     field.focus();
     setValue(field, args[1]);
     field.dispatchEvent(new Event("input", { bubbles: true }));
     field.dispatchEvent(new Event("change", { bubbles: true }));
     if (args[2]) field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));`,
    label,
    value,
    enter,
    within,
  );
}

/** Chooses the option whose text is `option` in the list labelled `label`. */
export function choose(session, label, option, { within = "body" } = {}) {
  return session.run(
    `${FIND}
     const field = await fieldIn(args[2], args[0], true);
     const choice = [...field.options].find((o) => tidy(o.text) === args[1]);
     if (!choice) throw new Error("no option " + args[1] + " in " + args[0]);
     field.focus();
     setValue(field, choice.value);
     field.dispatchEvent(new Event("input", { bubbles: true }));
     field.dispatchEvent(new Event("change", { bubbles: true }));`,
    label,
    option,
    within,
  );
}

/**
 * Types `text` key by key into the box named exactly `label`: each key adds a
 * character and raises an input event, and the page answers before the next
 * key. With `replace`, the first key replaces what the box held, as typing
 * over a selection does.
 */
export function type(session, label, text, { within = "body", replace = false } = {}) {
  return session.run(
    `${FIND}
     const box = await fieldIn(args[2], args[0], true);
     box.focus();
     for (const [index, key] of [...args[1]].entries()) {
       setValue(box, (args[3] && index === 0 ? "" : box.value) + key);
       box.dispatchEvent(new InputEvent("input", { bubbles: true, data: key, inputType: "insertText" }));
       await new Promise((next) => setTimeout(next, 0));
     }`,
    label,
    text,
    within,
    replace,
  );
}

/** What the box named exactly `label` holds. */
export function valueOf(session, label, { within = "body" } = {}) {
  return session.run(
    `${FIND} return (await fieldIn(args[1], args[0], true)).value;`,
    label,
    within,
  );
}

/** The visible lines of text of `within`, or null when it is not there. */
export function lines(session, within) {
  return session.run(
    `${FIND}
     const scope = scopeOf(args[0]);
     return scope ? scope.innerText.split("\\n").map((line) => line.trim()).filter(Boolean) : null;`,
    within,
  );
}

/** The text of every element matching `css` in `within`, lines joined by "\n". */
export function texts(session, css, { within = "body" } = {}) {
  return session.run(
    `${FIND}
     const scope = scopeOf(args[1]);
     return scope ? [...scope.querySelectorAll(args[0])].map((el) =>
       el.innerText.split("\\n").map((line) => line.trim()).filter(Boolean).join("\\n")) : [];`,
    css,
    within,
  );
}

/** The accessible name of every element matching `css` in `within`. */
export function names(session, css, { within = "body" } = {}) {
  return session.run(
    `${FIND}
     const scope = scopeOf(args[1]);
     return scope ? [...scope.querySelectorAll(args[0])].map(named) : [];`,
    css,
    within,
  );
}

/** The rows of the table in `within`, each a list of its cells' texts. */
export function tableRows(session, within) {
  return session.run(
    `${FIND}
     const table = scopeOf(args[0])?.querySelector("table");
     return table ? [...table.rows].map((row) => [...row.cells].map((cell) => tidy(cell.innerText))) : null;`,
    within,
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

/**
 * Presses a button (within `within`, a selector) that asks a question, answers
 * yes, and returns the question.
 */
export async function pressAndAccept(session, name, { within = "body" } = {}) {
  await press(session, name, { within, later: true });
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

/**
 * Creates a tournament from the home screen's dialog and waits until it is
 * created. Fields left out keep what the dialog fills in.
 */
export async function createTournament(session, { name, date = "2025-05-03", courts, location }) {
  const dialog = "[role=dialog]";
  await press(session, "+ New tournament");
  await fill(session, "Tournament name", name, { within: dialog });
  await fill(session, "Date", date, { within: dialog });
  if (courts !== undefined) await fill(session, "Courts", String(courts), { within: dialog });
  if (location !== undefined) await fill(session, "Location", location, { within: dialog });
  await press(session, "Create tournament", { within: dialog });
  await waitForText(session, "Tournament created.");
}
