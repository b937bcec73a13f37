// The operator's steps the web edition's end-to-end tests share: reading the
// notice and the browser store, going to a section, and setting a tournament
// up through the screens as the operator does.

/** Waits for the notice that says `text`. */
export function notice(page, text) {
  return page.getByTestId("notice").filter({ hasText: text }).waitFor();
}

/** The sidebar's button of a section. */
export function sidebar(page, label) {
  return page.getByRole("navigation", { name: "Sections" }).getByRole("button", { name: label });
}

/** The browser store's list of tournaments, as the page's storage holds it; null when empty. */
export async function storedList(page) {
  const text = await page.evaluate(() => localStorage.getItem("kovarra:tournaments"));
  return text === null ? null : JSON.parse(text);
}

/**
 * Creates a tournament from the home screen's dialog and waits until it is
 * created. Fields left out keep what the dialog fills in.
 */
export async function createTournament(page, { name, date = "2025-05-03", courts, location }) {
  await page.getByRole("button", { name: "+ New tournament" }).first().click();
  const dialog = page.getByRole("dialog", { name: "Set up a tournament" });
  await dialog.getByLabel("Tournament name").fill(name);
  await dialog.getByLabel("Date").fill(date);
  if (courts !== undefined) await dialog.getByLabel("Courts").fill(String(courts));
  if (location !== undefined) await dialog.getByLabel("Location").fill(location);
  await dialog.getByRole("button", { name: "Create tournament" }).click();
  await notice(page, "Tournament created.");
}

/** Adds a division from the Divisions screen's new-division field. */
export async function addDivision(page, name) {
  const field = page.getByLabel("New division name");
  await field.fill(name);
  await field.press("Enter");
}
