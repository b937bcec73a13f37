// The large record made live as the live-day benchmarks use it. `halfway`:
// the first half of its matches in planned order decided (each result in
// at its planned start + 15 minutes), the rest to play, the next `courtCount`
// on court since their planned start, and the instant five minutes after.
// `liveRecord`: the court board's, each court's last match on court and
// every earlier one decided.

const MINUTE = 60000;
const instant = (millis) => new Date(millis).toISOString();

/** Changes `record` in place; answers it with the instant to read it at. */
export function halfway(record) {
  const order = [...record.matches].sort(
    (a, b) =>
      a.scheduledStartTime.localeCompare(b.scheduledStartTime) || a.courtNumber - b.courtNumber,
  );
  const half = Math.floor(order.length / 2);
  const onCourt = order.slice(half, half + record.courtCount);
  const start = Date.parse(onCourt[0].scheduledStartTime);
  order.forEach((match, position) => {
    const planned = Date.parse(match.scheduledStartTime);
    if (position < half) {
      match.resultAt = instant(planned + 15 * MINUTE);
      return;
    }
    match.status = "scheduled";
    delete match.scoreA;
    delete match.scoreB;
  });
  for (const match of onCourt) {
    match.liveCourtNumber = match.courtNumber;
    match.calledAt = instant(start - 2 * MINUTE);
    match.onCourtAt = instant(start);
  }
  return { record, now: start + 5 * MINUTE };
}

/** The record in the middle of its day at `now`: one match on court per court. */
export function liveRecord(record, now) {
  const byCourt = new Map();
  for (const m of record.matches) {
    const list = byCourt.get(m.courtNumber) ?? [];
    list.push(m);
    byCourt.set(m.courtNumber, list);
  }
  const onCourt = [];
  for (const [court, list] of byCourt) {
    list.sort((a, b) => (a.scheduledStartTime < b.scheduledStartTime ? -1 : 1));
    list.forEach((m, i) => {
      if (i < list.length - 1)
        m.resultAt = new Date(now - (list.length - i) * MINUTE).toISOString();
    });
    const last = list[list.length - 1];
    Object.assign(last, {
      status: "scheduled",
      liveCourtNumber: court,
      calledAt: new Date(now - 8 * MINUTE).toISOString(),
      onCourtAt: new Date(now - 6 * MINUTE).toISOString(),
    });
    delete last.scoreA;
    delete last.scoreB;
    onCourt.push(last);
  }
  return { record, onCourt };
}
