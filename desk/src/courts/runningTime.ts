// The time a match has been on court, as its court card shows it while the
// clock ticks: the core answers the card's start instant, its text and tone
// at the view's instant, and the two thresholds (its division's warm-up +
// game minutes, and 1.5 times that); between readings of the view the card
// works out the same text and tone from the window's clock.
import type { LiveCardView } from "../core/views/courts_view";

export type Tone = LiveCardView["tone"];

const MINUTE = 60000;

/** "m:ss" of a span of milliseconds, as the core writes it ("12:05", "75:00"). */
export function elapsedText(millis: number): string {
  const seconds = Math.max(0, Math.floor(millis / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

/** The card's tone after `millis` on court: amber past the first threshold, red past the second. */
export function toneAfter(card: LiveCardView, millis: number): Tone {
  if (millis > card.redAfterMinutes * MINUTE) return "red";
  if (millis > card.amberAfterMinutes * MINUTE) return "amber";
  return "";
}
