/*
 * Estimates when each match, each division and the whole day will end by playing the rest of the
 * day forward. Simulation first takes in what is known: decided results, matches under way and
 * when courts and teams come free. Its run then gives each waiting match a court and an end, in
 * planned order with pool matches first. projectFinish sums those ends up by division, and a match
 * that cannot be timed keeps an empty end instead of a guess.
 */
#include "core/engine/projection.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace kovarra {

namespace {

// Infinity loses every std::min_element against a court in service, so a closed court is picked
// only when no other is left, and that case is caught by comparing with this value.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Holds the day by reference, so the day must outlive it and stay unchanged. Construct it, call
// run once, read ends, and call takeEnds last, since that moves the results out.
class Simulation {
 public:
  explicit Simulation(const LiveDay& day) : day_(day), ends_(day.matches.size()) {
    for (const CourtNow& court : day.courts) {
      double free = court.inService ? day.now : kNever;
      if (court.inService && court.onCourt != kNone) free = day.expectedEnd(court.onCourt);
      // Overrides the on-court end set above: the court is free only after the match on deck, so
      // these two lines must stay in this order.
      if (court.inService && court.onDeck != kNone) free = day.expectedEnd(court.onDeck);
      courtFree_.push_back(free);
    }
    for (const auto& [team, at] : day.lastResult) teamFree_[team] = at;
    for (std::size_t p = 0; p < day.matches.size(); ++p) {
      const DayMatch& m = day.matches[p];
      if (m.state == MatchState::kDecided) {
        // Decided matches do not occupy their teams here; the teams' free times were seeded from
        // lastResult.
        ends_[p] = m.resultAt;
      } else if (m.state != MatchState::kWaiting) {
        ends_[p] = day.expectedEnd(p);
        occupy(m, *ends_[p]);
      }
    }
  }

  // Lays every match still waiting, pool matches then playoff matches, in
  // planned order.
  void run(std::vector<std::size_t> order) {
    // The partition is stable, so the planned order holds within each group. Pool matches must all
    // be laid first, because poolEndOf keeps the first answer it works out.
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t p) { return !day_.matches[p].playoff; });
    for (std::size_t p : order) {
      if (day_.matches[p].state != MatchState::kWaiting) continue;
      place(p);
    }
  }

  std::vector<std::optional<double>> takeEnds() { return std::move(ends_); }
  const std::vector<std::optional<double>>& ends() const { return ends_; }

  // The end of the division's pool play as laid so far.
  std::optional<double> poolEnd(std::size_t division) const { return lastEnd(division, false); }

  std::optional<double> lastEnd(std::size_t division, bool playoff) const {
    std::optional<double> last;
    for (std::size_t p = 0; p < day_.matches.size(); ++p) {
      const DayMatch& m = day_.matches[p];
      // Matches without an end are passed over, so the result is the latest end among those that
      // could be timed, and empty when there are none.
      if (m.division != division || m.playoff != playoff || !ends_[p]) continue;
      last = std::max(last.value_or(*ends_[p]), *ends_[p]);
    }
    return last;
  }

 private:
  void occupy(const DayMatch& m, double end) {
    for (std::string_view team : {m.teamA, m.teamB}) {
      if (team.empty()) continue;
      // try_emplace leaves an existing time alone, and the max below then only ever moves it
      // later.
      double& free = teamFree_.try_emplace(team, end).first->second;
      free = std::max(free, end);
    }
  }

  // Finds the earliest time that the day, the division's start, both teams and, for a playoff, the
  // pools and feeding matches allow, each of the last three with rest added. It then takes a court
  // and books court and teams until the end.
  void place(std::size_t p) {
    const DayMatch& m = day_.matches[p];
    const double rest = day_.restOf(m);
    double ready = day_.now;
    if (m.division < day_.divisions.size() && day_.divisions[m.division].start) {
      ready = std::max(ready, *day_.divisions[m.division].start);
    }
    for (std::string_view team : {m.teamA, m.teamB}) {
      const auto it = teamFree_.find(team);
      if (!team.empty() && it != teamFree_.end()) ready = std::max(ready, it->second + rest);
    }
    if (m.playoff) {
      if (const std::optional<double> pools = poolEndOf(m.division)) {
        ready = std::max(ready, *pools + rest);
      }
      for (std::string_view source : {m.sourceA, m.sourceB}) {
        const auto it = day_.byId.find(source);
        if (source.empty() || it == day_.byId.end()) continue;
        // The end stays empty, and so playoffs fed by this match are left untimed in turn.
        if (!ends_[it->second]) return;  // what feeds it could not be timed
        ready = std::max(ready, *ends_[it->second] + rest);
      }
    }
    if (courtFree_.empty()) return;
    const double start = std::max(ready, *std::min_element(courtFree_.begin(), courtFree_.end()));
    if (start == kNever) return;
    // Takes the first court free by `start`, not the one free longest. With courts free at 100 and
    // 80 and teams ready at 90, start is 90 and the second court is used; ready at 120, the first
    // is. The loop ends because the earliest court is never later than `start`.
    std::size_t court = 0;
    while (courtFree_[court] > start) ++court;
    const double end = start + day_.paceOf(m);
    courtFree_[court] = end;
    ends_[p] = end;
    occupy(m, end);
  }

  // Pool play's end in the division, worked out once its playoffs begin
  // (every pool match is laid by then).
  std::optional<double> poolEndOf(std::size_t division) {
    const auto it = poolEnds_.find(division);
    if (it != poolEnds_.end()) return it->second;
    // An empty result is stored as well, so a division without timed pool matches is searched only
    // once.
    return poolEnds_[division] = poolEnd(division);
  }

  const LiveDay& day_;
  std::vector<std::optional<double>> ends_;
  std::vector<double> courtFree_;
  std::unordered_map<std::string_view, double> teamFree_;
  std::unordered_map<std::size_t, std::optional<double>> poolEnds_;
};

}  // namespace

DayFinish projectFinish(const LiveDay& day) {
  Simulation simulation(day);
  simulation.run(plannedOrder(day));
  DayFinish finish;
  std::vector<DivisionFinish> byDivision(day.divisions.size());
  for (std::size_t d = 0; d < byDivision.size(); ++d) {
    byDivision[d].division = d;
    // Both flags start true and are cleared by any undecided match, so a division with no playoffs
    // counts as having them done.
    byDivision[d].poolPlayDone = byDivision[d].playoffsDone = true;
  }
  const std::vector<std::optional<double>>& ends = simulation.ends();
  for (std::size_t p = 0; p < day.matches.size(); ++p) {
    const DayMatch& m = day.matches[p];
    // A match outside the known divisions adds nothing to the summaries or to dayEnd, though it
    // still took up a court and keeps its entry in `ends`.
    if (m.division >= byDivision.size()) continue;
    DivisionFinish& f = byDivision[m.division];
    (m.playoff ? f.playoffMatches : f.poolMatches) += 1;
    const bool done = m.state == MatchState::kDecided;
    (m.playoff ? f.playoffsDone : f.poolPlayDone) &= done;
    if (!ends[p]) continue;
    std::optional<double>& end = m.playoff ? f.playoffsEnd : f.poolPlayEnd;
    end = std::max(end.value_or(*ends[p]), *ends[p]);
    finish.dayEnd = std::max(finish.dayEnd.value_or(*ends[p]), *ends[p]);
  }
  for (DivisionFinish& f : byDivision) {
    // Divisions without matches are left out, so a position in this list is not a division index;
    // the `division` field carries that.
    if (f.poolMatches + f.playoffMatches > 0) finish.divisions.push_back(f);
  }
  // Has to come after the loop, because `ends` refers to the vector that is moved out here.
  finish.ends = simulation.takeEnds();
  return finish;
}

}  // namespace kovarra
