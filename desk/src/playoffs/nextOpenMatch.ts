// Where the focus goes after a playoff result is saved from the keyboard: to
// the first score box of the next open match of the same bracket (the next
// card in bracket order that takes scores, else the first such card before
// it), so the next result is typed at once. With no open match left the
// focus stays on the saved card's button. Cards are found by the
// `data-match-id` each playoff card carries.

/** Moves the focus on from the card of `matchId` inside `bracket`; false when it stayed. */
export function focusNextOpenMatch(bracket: Element, matchId: string): boolean {
  const cards = [...bracket.querySelectorAll<HTMLElement>("[data-match-id]")];
  const saved = cards.findIndex((card) => card.dataset["matchId"] === matchId);
  const savedCard = cards[saved];
  // A refused save keeps the card open: the focus stays where the operator is.
  if (!savedCard || savedCard.querySelector("input")) return false;
  const order = [...cards.slice(saved + 1), ...cards.slice(0, saved)];
  const box = order.map((card) => card.querySelector<HTMLElement>("input")).find(Boolean);
  const landing = box ?? savedCard.querySelector<HTMLElement>("button");
  landing?.focus();
  return Boolean(box);
}
