/*
 * Picks one division's pools and teams out of the tournament and sorts them, so that stored order
 * matters only between pools equal in both sort keys. The pool pointers returned point into
 * t.pools, so they last only while that vector stays unchanged. Identifiers are compared through
 * compareUtf16 throughout.
 */
#include "core/engine/pool_order.h"

#include <algorithm>

#include "core/text/utf8.h"

namespace kovarra {

std::vector<const Pool*> divisionPools(const Tournament& t, std::string_view divisionId) {
  std::vector<const Pool*> pools;
  for (const Pool& p : t.pools) {
    if (!p.verbatim && p.divisionId == divisionId) pools.push_back(&p);
  }
  std::stable_sort(pools.begin(), pools.end(), [](const Pool* a, const Pool* b) {
    // A missing sortOrder counts as 0, so such a pool ties with one stored at 0 and the identifier
    // decides.
    const double sa = a->sortOrder.value_or(0);
    const double sb = b->sortOrder.value_or(0);
    if (sa != sb) return sa < sb;
    return compareUtf16(a->id.value_or(""), b->id.value_or("")) < 0;
  });
  return pools;
}

void sortIds(std::vector<std::string>& ids) {
  std::sort(ids.begin(), ids.end(),
            [](const std::string& a, const std::string& b) { return compareUtf16(a, b) < 0; });
}

std::vector<std::string> sortedTeamIds(const Tournament& t, std::string_view divisionId) {
  std::vector<std::string> ids;
  for (const Team& team : t.teams) {
    if (team.id && team.divisionId == divisionId) ids.push_back(*team.id);
  }
  sortIds(ids);
  return ids;
}

std::unordered_map<std::string, std::vector<std::string>> poolMembers(const Tournament& t) {
  std::unordered_map<std::string, std::vector<std::string>> members;
  for (const PoolMembership& m : t.poolMemberships) {
    // A team with two memberships in a pool is listed twice.
    if (m.poolId && m.teamId) members[*m.poolId].push_back(*m.teamId);
  }
  return members;
}

}  // namespace kovarra
