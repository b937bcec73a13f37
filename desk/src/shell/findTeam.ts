// The "Find a team" box: narrows a long list to the items whose team names
// (and any player names shown with them) contain what the director typed.
// Case, accents and extra spaces do not matter.

function folded(text: string): string {
  return text
    .normalize("NFD")
    .replace(/\p{Diacritic}/gu, "")
    .toLowerCase()
    .replace(/\s+/g, " ")
    .trim();
}

/** A test for one typed text; an empty text keeps every item. */
export function teamFinder(typed: string): (names: readonly string[]) => boolean {
  const wanted = folded(typed);
  if (wanted === "") return () => true;
  return (names) => names.some((name) => folded(name).includes(wanted));
}

/** The items whose names match, or the list itself when nothing is typed. */
export function findTeams<T>(
  items: T[],
  typed: string,
  names: (item: T) => readonly string[],
): T[] {
  if (folded(typed) === "") return items;
  const matches = teamFinder(typed);
  return items.filter((item) => matches(names(item)));
}
