// A clock that ticks at a fixed period on the desk's clock port. Two ways
// to follow it:
// - `now`, read inside an effect, moves on at each tick (the Court desk
//   reads its view again each minute this way);
// - `paintEvery(paint)` calls a painter at each tick with the instant, with
//   no reactive state in between: the running times on court cards write
//   their own text, so a second's tick costs a few text writes and nothing
//   else, and sits in no live region.
// The clock runs only while something follows it.
import { createSubscriber } from "svelte/reactivity";

/** How often the running times tick, in milliseconds. */
export const TICK_MS = 1000;

export class Ticker {
  readonly #read: () => number;
  readonly #period: number;
  // Read at the first reading, not before: making the clock reads nothing.
  #now: number | null = null;
  readonly #subscribe: () => void;
  readonly #painters = new Set<(now: number) => void>();
  #timer: ReturnType<typeof setInterval> | null = null;

  /** `read` is the clock port: the current instant in milliseconds. */
  constructor(read: () => number, period = TICK_MS) {
    this.#read = read;
    this.#period = period;
    this.#subscribe = createSubscriber((update) => {
      this.#now = this.#read();
      const timer = setInterval(() => {
        this.#now = this.#read();
        update();
      }, period);
      return () => clearInterval(timer);
    });
  }

  /** The instant at the last tick; read inside an effect, it ticks. */
  get now(): number {
    this.#subscribe();
    this.#now ??= this.#read();
    return this.#now;
  }

  /** The current instant from the clock port, read now and not followed. */
  read(): number {
    return this.#read();
  }

  /** Paints at once and then at every tick, until the answered function is called. */
  paintEvery(paint: (now: number) => void): () => void {
    this.#painters.add(paint);
    paint(this.#read());
    this.#timer ??= setInterval(() => {
      const now = this.#read();
      for (const painter of this.#painters) painter(now);
    }, this.#period);
    return () => {
      this.#painters.delete(paint);
      if (this.#painters.size > 0 || this.#timer === null) return;
      clearInterval(this.#timer);
      this.#timer = null;
    };
  }
}
