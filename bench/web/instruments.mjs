// The clock the web benchmark puts into the page before the desk's own
// scripts run (an init script): it fills the browser store with the record
// under test, keeps every task longer than 50 ms (a 'longtask' observer),
// stamps every write to the store and every confirmation question, and times
// one interaction at a time with performance.now(), from the moment its event
// reaches the window until the screen shows what is waited for (in the frame
// after it is painted) or the store holds the write.
//
// `installInstruments` is serialized into the page: it must use nothing from
// this module's scope.

/**
 * Runs in the page. `seed` is { key, text }: the browser store's key and the
 * text it starts with; the page's own scripts find it there.
 */
export function installInstruments(seed) {
  const now = () => performance.now();
  const longTasks = [];
  const writes = [];
  const questions = [];
  let pending = null;

  localStorage.setItem(seed.key, seed.text);

  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      longTasks.push({ start: entry.startTime, duration: entry.duration });
    }
  }).observe({ type: "longtask", buffered: true });

  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    const start = now();
    const result = setItem.call(this, key, value);
    const end = now();
    writes.push({ key, start, end, length: String(value).length });
    if (pending && pending.until.written === key && pending.start !== null && !pending.written) {
      pending.written = end;
      pending.check();
    }
    return result;
  };

  const confirm = window.confirm;
  window.confirm = function (question) {
    const start = now();
    const answer = confirm.call(window, question);
    questions.push({ start, end: now() });
    return answer;
  };

  // What "on screen" waits for: `selector` matches at least `count` elements
  // (1 unless given), and the first one's text differs from `differsFrom`
  // when that is given.
  function showing(until) {
    const found = document.querySelectorAll(until.selector);
    if (found.length < (until.count ?? 1)) return false;
    return until.differsFrom === undefined || found[0].textContent !== until.differsFrom;
  }

  // Calls `done` with the time just after the first painted frame in which
  // `until` holds: the check runs in the frame's animation callbacks, the
  // message arrives once that frame has been rendered.
  function whenShown(until, done) {
    const frame = () => {
      if (!showing(until)) {
        requestAnimationFrame(frame);
        return;
      }
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done(now());
      channel.port2.postMessage(null);
    };
    requestAnimationFrame(frame);
  }

  function longest(from, to) {
    let found = 0;
    for (const task of longTasks) {
      if (task.start + task.duration >= from && task.start <= to) {
        found = Math.max(found, task.duration);
      }
    }
    return found;
  }

  window.kovarraBench = {
    /**
     * Times the next `eventType` event: `until` is { selector, count?,
     * differsFrom? } for something on screen, or { written: key } for a
     * write to the store.
     */
    arm(eventType, until) {
      const measured = {
        until,
        start: null,
        scriptEnd: null,
        shown: null,
        written: null,
        check() {},
      };
      pending = measured;
      measured.finished = new Promise((resolve) => {
        measured.check = () => {
          const complete = until.written ? measured.written !== null : measured.shown !== null;
          if (complete) resolve();
        };
      });
      const onCapture = () => {
        window.removeEventListener(eventType, onCapture, true);
        measured.start = now();
        if (!until.written) {
          whenShown(until, (time) => {
            measured.shown = time;
            measured.check();
          });
        }
      };
      // The event's listeners (and the microtasks they queue) have all run
      // when it bubbles up to the window, unless one stopped it.
      const onBubble = () => {
        window.removeEventListener(eventType, onBubble);
        measured.scriptEnd = now();
      };
      window.addEventListener(eventType, onCapture, true);
      window.addEventListener(eventType, onBubble);
    },

    /** The armed measurement once complete: every time from its event's start. */
    async result(timeoutMs) {
      const measured = pending;
      if (!measured) throw new Error("nothing is armed");
      const timedOut = new Promise((resolve) => setTimeout(() => resolve("timeout"), timeoutMs));
      if ((await Promise.race([measured.finished, timedOut])) === "timeout") {
        throw new Error(
          `nothing happened within ${timeoutMs} ms of arming ${JSON.stringify(measured.until)}`,
        );
      }
      pending = null;
      const { start, scriptEnd, shown, written } = measured;
      const end = written ?? shown;
      const asked = questions.filter((q) => q.start >= start && q.end <= end);
      // The desk marks where a queued save starts its work ("kovarra:save"),
      // where it has taken its copy of the record ("kovarra:save-taken") and
      // where the store, holding the lock, starts writing ("kovarra:save-write").
      // The save's main-thread time is the two stretches of work around the
      // wait for the lock; its wall time runs from the first mark to the write.
      const marks = (name, from, to) =>
        performance
          .getEntriesByName(name)
          .map((mark) => mark.startTime)
          .filter((time) => time >= from && time <= to);
      const saveStart = marks("kovarra:save", start, end).at(-1);
      const taken = saveStart === undefined ? [] : marks("kovarra:save-taken", saveStart, end);
      const writeStart =
        saveStart === undefined ? undefined : marks("kovarra:save-write", saveStart, end).at(-1);
      const saved = written !== null && saveStart !== undefined;
      // Taking the copy, and writing once the lock is held; both only when all three marks are there.
      const saveTake = saved && taken.length ? taken[0] - saveStart : null;
      const saveWrite = saveTake !== null && writeStart !== undefined ? written - writeStart : null;
      const saveWork = !saved
        ? null
        : saveWrite !== null
          ? saveTake + saveWrite
          : written - saveStart;
      return {
        start,
        end,
        total: end - start,
        script: scriptEnd === null ? null : scriptEnd - start,
        save: saveWork,
        saveTake,
        saveWrite,
        saveWall: saved ? written - saveStart : null,
        question: asked.reduce((sum, q) => sum + (q.end - q.start), 0),
      };
    },

    /**
     * Resolves once the page has been quiet for `quietMs`: no write to the
     * store and no long task in that time. Answers the longest task since
     * `since` (0 when none exceeded 50 ms).
     */
    async settle(since, quietMs = 400) {
      const lastActivity = () => {
        let last = 0;
        for (const w of writes) last = Math.max(last, w.end);
        for (const t of longTasks) last = Math.max(last, t.start + t.duration);
        return last;
      };
      for (;;) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        // A frame comes through only once the main thread is free again.
        await new Promise((resolve) => requestAnimationFrame(resolve));
        if (now() - lastActivity() >= quietMs) return longest(since, now());
      }
    },

    /**
     * The median time of a bare localStorage.setItem of `key`'s stored text,
     * written `times` times under a key of its own and removed again, in two
     * forms: `fresh`, a string the page made (as every save hands over), and
     * `own`, the storage's own string as getItem answers it, which the
     * browser takes over without copying it.
     */
    bareSetItem(key, times = 5) {
      const text = localStorage.getItem(key) ?? "";
      const median = (copyOf) => {
        const spans = [];
        for (let i = 0; i < times; i += 1) {
          const copy = `${key}:bench-copy`;
          const value = copyOf();
          const from = now();
          setItem.call(localStorage, copy, value);
          spans.push(now() - from);
          localStorage.removeItem(copy);
        }
        spans.sort((x, y) => x - y);
        return spans[Math.floor(spans.length / 2)];
      };
      // A new flat string of the same characters each time, made before the clock starts.
      const own = median(() => text);
      const fresh = median(() => JSON.parse(JSON.stringify(text)));
      return { own, fresh };
    },

    /** The writes to `key` since `since`: { start, end, length } each. */
    writesSince(key, since) {
      return writes.filter((w) => w.key === key && w.start >= since);
    },

    /** The tasks over 50 ms that overlap [from, to]. */
    longTasksBetween(from, to) {
      return longTasks.filter((t) => t.start + t.duration >= from && t.start <= to);
    },
  };
}
