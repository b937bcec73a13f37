// Where the page's main thread spent one interaction, read from a Chromium
// trace: the time of every trace event less the events inside it, summed by
// kind (script, which includes the WebAssembly core and the store's calls;
// style; layout; paint; garbage collection; the rest), from the dispatch of
// the interaction's event for `spanMs` milliseconds.

/** The trace categories the phases are read from. */
export const TRACE_CATEGORIES = [
  "devtools.timeline",
  "disabled-by-default-devtools.timeline",
  "toplevel",
  "disabled-by-default-v8.gc",
  "v8.execute",
];

export const PHASES = ["script", "style", "layout", "paint", "gc", "other"];

function phaseOf(name) {
  if (/^(V8\.GC|MajorGC|MinorGC|BlinkGC|V8\.GC_)/.test(name)) return "gc";
  if (/^(UpdateLayoutTree|RecalculateStyles|ParseAuthorStyleSheet)$/.test(name)) return "style";
  if (name === "Layout") return "layout";
  if (/^(PrePaint|Paint|Layerize|Commit|UpdateLayer|CompositeLayers|UpdateLayerTree)$/.test(name)) {
    return "paint";
  }
  if (
    /^(FunctionCall|EventDispatch|TimerFire|FireAnimationFrame|EvaluateScript|RunMicrotasks)$/.test(
      name,
    ) ||
    /^(v8\.|V8\.|BlinkScheduler_PerformMicrotaskCheckpoint)/.test(name)
  ) {
    return "script";
  }
  return "other";
}

/**
 * Milliseconds by phase on the thread that dispatched the first `eventType`
 * event of the trace (`traceText` as Browser.stopTracing gives it), from that
 * dispatch for `spanMs`; undefined when the trace holds no such event.
 */
export function tracePhases(traceText, eventType, spanMs) {
  const events = JSON.parse(traceText).traceEvents;
  const dispatch = events
    .filter((e) => e.name === "EventDispatch" && e.args?.data?.type === eventType)
    .sort((a, b) => a.ts - b.ts)[0];
  if (!dispatch) return undefined;
  const from = dispatch.ts;
  const to = from + spanMs * 1000;
  const overlap = (e) => Math.max(0, Math.min(e.ts + e.dur, to) - Math.max(e.ts, from));
  const complete = events
    .filter(
      (e) =>
        e.ph === "X" &&
        e.pid === dispatch.pid &&
        e.tid === dispatch.tid &&
        e.ts + e.dur > from &&
        e.ts < to,
    )
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  // Each event's own time: its overlap with the span less its children's.
  const own = new Map(complete.map((e) => [e, overlap(e)]));
  const open = [];
  for (const e of complete) {
    while (open.length && open.at(-1).ts + open.at(-1).dur <= e.ts) open.pop();
    if (open.length) own.set(open.at(-1), own.get(open.at(-1)) - overlap(e));
    open.push(e);
  }
  const phases = Object.fromEntries(PHASES.map((p) => [p, 0]));
  for (const [e, micros] of own) phases[phaseOf(e.name)] += Math.max(0, micros) / 1000;
  return phases;
}
