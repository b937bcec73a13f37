// Keys for keyed lists that stay unique when a stored record repeats an
// identifier (a backup from elsewhere, an older store): the first item with
// an id is keyed by the id itself, later ones by the id and their place among
// its repeats. The keys of one list are worked out once per list read.
const KEYS = new WeakMap<readonly unknown[], string[]>();

/** The key of `items[index]`, where `idOf` gives an item's identifier. */
export function uniqueKey<T>(
  items: readonly T[],
  index: number,
  idOf: (item: T) => string,
): string {
  let keys = KEYS.get(items);
  if (!keys) {
    const seen = new Map<string, number>();
    keys = items.map((item) => {
      const id = idOf(item);
      const count = seen.get(id) ?? 0;
      seen.set(id, count + 1);
      return count === 0 ? id : `${id}\u0000${count}`;
    });
    KEYS.set(items, keys);
  }
  return keys[index] ?? String(index);
}
