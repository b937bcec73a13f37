// One clock that ticks for the whole window: whatever shows a running time
// (the time each match has been on court) reads `now`, and the clock ticks
// once a second only while something on screen reads it. Reading it costs a
// number; each tick updates the texts that read it and nothing else. The
// instant comes from the desk's clock port, so tests set the time.
import { createSubscriber } from "svelte/reactivity";

/** How often the clock ticks, in milliseconds. */
export const TICK_MS = 1000;

export class Ticker {
  readonly #read: () => number;
  // Read at the first reading, not before: making the clock reads nothing.
  #now: number | null = null;
  readonly #subscribe: () => void;

  /** `read` is the clock port: the current instant in milliseconds. */
  constructor(read: () => number, period = TICK_MS) {
    this.#read = read;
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
}
