// The large record halfway through its day, as the live-day benchmarks use
// it: the first half of its matches in planned order decided (each result in
// at its planned start + 15 minutes), the rest to play, the next `courtCount`
// on court since their planned start, and the instant five minutes after.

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
