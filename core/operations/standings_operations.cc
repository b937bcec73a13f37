#include "core/operations/standings_operations.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/engine/pool_order.h"
#include "core/text/text_key.h"

namespace kovarra {
namespace {

// A stored draw: the number, or the kept value when it is not a number.
struct Entry {
  const double* number = nullptr;
  const boost::json::value* kept = nullptr;
};

// Every key of a draws map with what it holds; a number shadows a kept
// value of the same key, as it does when the map is written.
std::unordered_map<std::string_view, Entry> entriesOf(const StandingsDraws& d) {
  std::unordered_map<std::string_view, Entry> entries;
  entries.reserve(d.draws.size() + d.extra.size());
  for (const Draw& draw : d.draws) entries.emplace(draw.key, Entry{&draw.value, nullptr});
  for (const auto& kv : d.extra) entries.emplace(kv.key(), Entry{nullptr, &kv.value()});
  return entries;
}

// True when both lists hold the same draws in the same order: the usual case,
// a ranking that drew nothing new hands back the stored list as it was.
bool sameList(const StandingsDraws& stored, const StandingsDraws& given) {
  if (stored.draws.size() != given.draws.size() || stored.extra != given.extra) return false;
  for (std::size_t i = 0; i < stored.draws.size(); ++i) {
    const Draw& a = stored.draws[i];
    const Draw& b = given.draws[i];
    if (a.value != b.value || !sameText(a.key, b.key)) return false;
  }
  return true;
}

}  // namespace

bool sameDraws(const StandingsDraws& stored, const StandingsDraws& given) {
  if (sameList(stored, given)) return true;
  const auto a = entriesOf(stored);
  const auto b = entriesOf(given);
  if (a.size() != b.size()) return false;
  for (const auto& [key, entry] : b) {
    const auto it = a.find(key);
    if (it == a.end()) return false;
    const Entry& other = it->second;
    if (entry.number) {
      if (!other.number || *other.number != *entry.number) return false;
    } else if (other.number || *other.kept != *entry.kept) {
      return false;
    }
  }
  return true;
}

StandingsResult standingsForDisplay(const Tournament& t, const DivisionScope& scope,
                                    const RandomSource& random) {
  std::vector<const Pool*> pools;
  std::vector<const Match*> matches;
  if (scope.allDivisionsMode) {
    for (const Pool& p : t.pools) {
      if (!p.verbatim) pools.push_back(&p);
    }
    for (const Match& m : t.matches) matches.push_back(&m);
  } else if (!scope.divisionIds.empty()) {
    const std::string& divisionId = scope.divisionIds.front();
    pools = divisionPools(t, divisionId);
    if (!pools.empty()) {
      for (const Match& m : t.matches) {
        if (m.divisionId == divisionId) matches.push_back(&m);
      }
    }
  }
  if (pools.empty()) return StandingsResult{{}, t.standingsDraws};
  return computeStandings(pools, t.poolMemberships, t.teams, matches, t.standingsDraws, random);
}

std::optional<Tournament> recordStandingsDraws(const Tournament& t, const StandingsDraws& draws) {
  if (sameDraws(t.standingsDraws, draws)) return std::nullopt;
  Tournament next = t;
  next.standingsDraws = draws;
  return next;
}

}  // namespace kovarra
