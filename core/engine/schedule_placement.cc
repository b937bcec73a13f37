#include "core/engine/schedule_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

namespace kovarra {

namespace {

// "Not yet set": a court free from the start, a team or pool not yet ready
// from any placement. Only the division start then bounds a unit.
constexpr double kUnset = -std::numeric_limits<double>::infinity();

class Placer {
 public:
  Placer(const ScheduleUnits& su, const std::vector<DivisionTiming>& timing, std::size_t courtCount,
         const PlacementStart& from)
      : su_(su),
        timing_(timing),
        courtFree_(courtCount, kUnset),
        teamReady_(su.teamCount, kUnset),
        poolMark_(su.poolPositions.size(), kUnset),
        poolUnits_(su.poolPositions.size()),
        teamUnits_(su.teamCount),
        first_(timing.size(), 0),
        end_(timing.size(), 0),
        ready_(su.units.size(), 0),
        seen_(su.units.size(), 0),
        placements_(su.units.size()) {
    if (!from.courtFree.empty()) courtFree_ = from.courtFree;
    if (!from.teamReady.empty()) teamReady_ = from.teamReady;
    if (!from.poolMark.empty()) poolMark_ = from.poolMark;
    for (std::size_t u = 0; u < su.units.size(); ++u) {
      const ScheduleUnit& unit = su.units[u];
      poolUnits_[unit.pool].push_back(u);
      for (std::size_t team : unit.teams) teamUnits_[team].push_back(u);
      if (end_[unit.divisionPosition] == 0) first_[unit.divisionPosition] = u;
      end_[unit.divisionPosition] = u + 1;
      ready_[u] = readyOf(u);
      queue_.emplace(ready_[u], u);
    }
  }

  std::vector<UnitPlacement> run() {
    const std::size_t limit = su_.units.size() * 10 + 10;
    for (std::size_t pass = 0; pass < limit && !queue_.empty(); ++pass) step();
    return std::move(placements_);
  }

 private:
  // The instant the unit may start from: its division's start, its pool's
  // mark plus rest, and its teams' ready instants.
  double readyOf(std::size_t u) const {
    const ScheduleUnit& unit = su_.units[u];
    const DivisionTiming& timing = timing_[unit.divisionPosition];
    double ready = std::max(timing.start, poolMark_[unit.pool] + timing.rest);
    for (std::size_t team : unit.teams) ready = std::max(ready, teamReady_[team]);
    return ready;
  }

  // The unit to serve: the first ready earliest in the preferred division,
  // else the first ready earliest.
  std::size_t choose() const {
    const double earliest = queue_.begin()->first;
    const std::size_t preferred =
        timing_.empty() ? 0 : static_cast<std::size_t>(last_ + 1) % timing_.size();
    if (preferred < end_.size() && first_[preferred] < end_[preferred]) {
      const auto it = queue_.lower_bound({earliest, first_[preferred]});
      if (it != queue_.end() && it->first == earliest && it->second < end_[preferred]) {
        return it->second;
      }
    }
    return queue_.begin()->second;
  }

  void step() {
    const std::size_t u = choose();
    const ScheduleUnit& unit = su_.units[u];
    const DivisionTiming& timing = timing_[unit.divisionPosition];
    last_ = static_cast<std::int64_t>(unit.divisionPosition);

    const double start =
        std::max(ready_[u], *std::min_element(courtFree_.begin(), courtFree_.end()));
    free_.clear();
    for (std::size_t c = 0; c < courtFree_.size() && free_.size() < unit.matches.size(); ++c) {
      if (courtFree_[c] <= start) free_.push_back(c);
    }
    if (free_.size() < unit.matches.size()) {
      double next = std::numeric_limits<double>::infinity();
      for (double f : courtFree_) {
        if (f > start) next = std::min(next, f);
      }
      poolMark_[unit.pool] = next - timing.rest;
      ++epoch_;
      refresh(poolUnits_[unit.pool]);
      return;
    }

    const double end = start + timing.slot;
    for (std::size_t c : free_) courtFree_[c] = end;
    for (std::size_t team : unit.teams) teamReady_[team] = end + timing.rest;
    poolMark_[unit.pool] = end;
    queue_.erase({ready_[u], u});
    placements_[u] = {start, free_};

    ++epoch_;
    refresh(poolUnits_[unit.pool]);
    for (std::size_t team : unit.teams) refresh(teamUnits_[team]);
  }

  // Recomputes the ready instants of the listed units that are still
  // unplaced, each once per epoch (one epoch per pass).
  void refresh(const std::vector<std::size_t>& units) {
    for (std::size_t v : units) {
      if (placements_[v].start || seen_[v] == epoch_) continue;
      seen_[v] = epoch_;
      const double ready = readyOf(v);
      if (ready == ready_[v]) continue;
      queue_.erase({ready_[v], v});
      ready_[v] = ready;
      queue_.emplace(ready, v);
    }
  }

  const ScheduleUnits& su_;
  const std::vector<DivisionTiming>& timing_;
  std::vector<double> courtFree_;
  std::vector<double> teamReady_;
  std::vector<double> poolMark_;
  std::vector<std::vector<std::size_t>> poolUnits_;
  std::vector<std::vector<std::size_t>> teamUnits_;
  // Units of division position d are [first_[d], end_[d]); empty when equal.
  std::vector<std::size_t> first_;
  std::vector<std::size_t> end_;
  std::vector<double> ready_;
  std::set<std::pair<double, std::size_t>> queue_;  // unplaced units by (ready, unit)
  std::vector<std::size_t> seen_;
  std::size_t epoch_ = 1;
  std::int64_t last_ = -1;
  std::vector<std::size_t> free_;
  std::vector<UnitPlacement> placements_;
};

}  // namespace

std::vector<UnitPlacement> placeUnits(const ScheduleUnits& units,
                                      const std::vector<DivisionTiming>& timing,
                                      std::size_t courtCount, const PlacementStart& from) {
  return Placer(units, timing, courtCount, from).run();
}

}  // namespace kovarra
