/*
 * Compares the tournament as it stands with the baselines stored at generation and turns the
 * differences into reasons, from which the action word follows. The pool side reads the live
 * records through divisionPools and sortedTeamIds, while the schedule side builds a fresh baseline
 * and sets it against the stored one, division by division. Helpers append to a shared reason
 * list, so reasons come out in the order of the checks. The rebuild flag is only ever raised,
 * never lowered. The tournament is not changed.
 */
#include "core/engine/review.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/engine/baselines.h"
#include "core/engine/pool_order.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

using Ids = std::vector<std::string>;

// A stored number as a browser writes it; a missing one as "unknown".
std::string numberText(const Number& n) { return n ? formatJsNumber(*n) : "unknown"; }

// A size list: the numbers joined by "/", or "none" when there are none.
std::string sizeList(const std::vector<double>& sizes) {
  if (sizes.empty()) return "none";
  std::string out;
  for (double s : sizes) {
    if (!out.empty()) out += '/';
    out += formatJsNumber(s);
  }
  return out;
}

// The even split of n teams over p pools: the first n mod p pools take one
// more. REQUIRES: p >= 1.
std::vector<double> evenSplit(std::size_t n, std::size_t p) {
  std::vector<double> sizes;
  for (std::size_t i = 0; i < p; ++i) {
    // Ten teams over three pools give 10 / 3 = 3 with remainder 1, so the sizes are 4, 3, 3.
    sizes.push_back(static_cast<double>(n / p + (i < n % p ? 1 : 0)));
  }
  return sizes;
}

// True when the sizes, sorted, are the even split of n over p sorted.
// REQUIRES: p >= 1.
bool isEvenSplit(std::vector<double> sizes, std::size_t n, std::size_t p) {
  std::vector<double> even = evenSplit(n, p);
  // Sorting both sides means it does not matter which pools hold the extra teams: 3, 4, 3 passes
  // as the even split of ten.
  std::sort(sizes.begin(), sizes.end());
  std::sort(even.begin(), even.end());
  return sizes == even;
}

// The identifiers of `ids` that are not in `others`, in the order of `ids`.
Ids missingFrom(const Ids& ids, const Ids& others) {
  // The set holds views into `others`, so it is usable only while those strings live, which here
  // is the whole call.
  const std::unordered_set<std::string_view> known(others.begin(), others.end());
  Ids missing;
  for (const std::string& id : ids) {
    if (!known.count(id)) missing.push_back(id);
  }
  return missing;
}

// The member count of each pool, counted as the pool baseline counts it.
std::vector<double> poolSizes(const Tournament& t, const std::vector<const Pool*>& pools) {
  std::vector<double> sizes;
  for (const Pool* p : pools) {
    sizes.push_back(static_cast<double>(
        std::count_if(t.poolMemberships.begin(), t.poolMemberships.end(),
                      [&](const PoolMembership& m) { return m.poolId && m.poolId == p->id; })));
  }
  return sizes;
}

// One match with a start time is enough for the schedule to count as present.
bool hasScheduledMatch(const Tournament& t) {
  return std::any_of(t.matches.begin(), t.matches.end(), [](const Match& m) {
    return !m.verbatim && m.scheduledStartTime.has_value();
  });
}

// "1 team is" / "2 teams are" and the like.
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  std::string out = std::to_string(count);
  out += ' ';
  out += count == 1 ? one : many;
  return out;
}

// Appends the reasons one division's pools would be regenerated for.
void addPoolReasons(const Tournament& t, const Division& d, const PoolGenerationBaseline& b,
                    std::vector<ChangeReason>& reasons) {
  // The caller has already skipped divisions without an id, so the dereference holds.
  const std::string& id = *d.id;
  const std::string name = d.name.value_or("");
  const std::vector<const Pool*> pools = divisionPools(t, id);
  const Ids teams = sortedTeamIds(t, id);
  const Ids baselineTeams = b.teamIds.value_or(Ids{});
  const Ids added = missingFrom(teams, baselineTeams);
  const Ids removed = missingFrom(baselineTeams, teams);
  const std::vector<double> sizes = poolSizes(t, pools);

  // Two tests: the setting differs from the one recorded at generation, or it differs from the
  // number of pools that exist now. A missing poolCount equals no number, so it gives this reason
  // too and is written "unknown".
  if (b.poolCount != d.poolCount || d.poolCount != static_cast<double>(pools.size())) {
    reasons.push_back({"pool-count-" + id, name + ": pool count changed",
                       "Pools would be rebuilt to use " + numberText(d.poolCount) +
                           " pools instead of the generated " + numberText(b.poolCount) + "."});
  }
  if (!added.empty()) {
    reasons.push_back({"pool-teams-added-" + id, name + ": teams added",
                       counted(added.size(), "team is", "teams are") +
                           " not in the generated pools and would be assigned."});
  }
  // Removed teams matter only if they leave the pools uneven. From 3/3/3, losing one team in each
  // pool leaves 2/2/2, the even split of six, and gives no reason; losing two from one pool leaves
  // 1/3/3, where seven teams should split 3/2/2. The max keeps the divisor in evenSplit above
  // zero.
  if (!removed.empty() &&
      !isEvenSplit(sizes, teams.size(), std::max<std::size_t>(1, pools.size()))) {
    reasons.push_back({"pool-teams-removed-" + id, name + ": pool sizes are uneven",
                       counted(removed.size(), "team was", "teams were") +
                           " removed; the current " + sizeList(sizes) +
                           " split would be rebalanced."});
  }
  const std::vector<double> baselineSizes = b.poolSizes.value_or(std::vector<double>{});
  // Reached only with an unchanged roster, so it catches teams moved between pools. Sizes are
  // compared by position here: 4/3/3 turning into 3/4/3 is a change, though both are even splits.
  // Two teams trading places leave the sizes alone and give no reason.
  if (added.empty() && removed.empty() && sizes != baselineSizes) {
    reasons.push_back({"pool-sizes-" + id, name + ": pool sizes changed",
                       "The generated " + sizeList(baselineSizes) + " split is now " +
                           sizeList(sizes) + "; pools would be rebalanced."});
  }
}

// The labels of the division settings that differ between two snapshots, in
// their fixed order. Values are compared as stored: missing equals missing.
Ids changedSettings(const DivisionScheduleBaseline& now, const DivisionScheduleBaseline& then) {
  Ids labels;
  // addDivisionScheduleReasons searches the list for this label and for "Pool-play rounds" by
  // their exact text, so a new wording must be made in both places or the rebuild flag is no
  // longer raised.
  if (now.poolCount != then.poolCount) labels.emplace_back("Number of pools");
  if (now.poolRoundCount != then.poolRoundCount) labels.emplace_back("Pool-play rounds");
  if (now.startTime != then.startTime) labels.emplace_back("Start time");
  if (now.warmupMinutes != then.warmupMinutes) labels.emplace_back("Warm-up minutes");
  if (now.gameMinutes != then.gameMinutes) labels.emplace_back("Game minutes");
  if (now.minimumRestMinutes != then.minimumRestMinutes) {
    labels.emplace_back("Minimum rest minutes");
  }
  return labels;
}

// The separator is written only once there is text before it, so a single part comes out bare and
// an empty list gives an empty string.
std::string joined(const Ids& parts, std::string_view separator) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

// True when two pool layouts differ in length or in any entry's id, sort
// order or members, position by position.
bool layoutsDiffer(const std::vector<PoolLayoutEntry>& a, const std::vector<PoolLayoutEntry>& b) {
  if (a.size() != b.size()) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // A missing team list counts as an empty one, while id and sortOrder are compared as stored.
    // Team order within an entry counts as well.
    if (a[i].id != b[i].id || a[i].sortOrder != b[i].sortOrder ||
        a[i].teamIds.value_or(Ids{}) != b[i].teamIds.value_or(Ids{})) {
      return true;
    }
  }
  return false;
}

// Appends the reasons one division's part of the schedule would be rebuilt
// for, and raises `rebuild` when its pool matches must be rebuilt.
// `now` is the division's snapshot as a schedule generated now would keep it.
void addDivisionScheduleReasons(const Division& d, const DivisionScheduleBaseline& now,
                                const DivisionScheduleBaseline& then,
                                std::vector<ChangeReason>& reasons, bool& rebuild) {
  const std::string& id = *d.id;
  const std::string name = d.name.value_or("");

  const Ids labels = changedSettings(now, then);
  // Kept beyond the settings reason because the pool check further down needs it.
  const bool poolCountChanged =
      std::find(labels.begin(), labels.end(), "Number of pools") != labels.end();
  if (!labels.empty()) {
    reasons.push_back({"schedule-settings-" + id, name + ": division settings changed",
                       joined(labels, ", ") +
                           " changed; the schedule would be rebuilt with the current settings."});
    const bool roundsChanged =
        std::find(labels.begin(), labels.end(), "Pool-play rounds") != labels.end();
    // These two settings call for new pool matches. The start time and the minute settings give a
    // reason but leave the flag as it was.
    if (poolCountChanged || roundsChanged) rebuild = true;
  }

  const Ids nowTeams = now.teamIds.value_or(Ids{});
  const Ids thenTeams = then.teamIds.value_or(Ids{});
  const Ids added = missingFrom(nowTeams, thenTeams);
  const Ids removed = missingFrom(thenTeams, nowTeams);
  // Both directions are checked because a swap keeps the team count the same; one team in and one
  // out reads "1 added, 1 removed".
  if (!added.empty() || !removed.empty()) {
    Ids changes;
    if (!added.empty()) changes.push_back(std::to_string(added.size()) + " added");
    if (!removed.empty()) changes.push_back(std::to_string(removed.size()) + " removed");
    reasons.push_back({"schedule-roster-" + id, name + ": team roster changed",
                       "The current roster has " + joined(changes, ", ") +
                           "; the schedule would include the current teams."});
    rebuild = true;
  }

  const std::vector<PoolLayoutEntry> nowPools = now.pools.value_or(std::vector<PoolLayoutEntry>{});
  // A mismatch between the setting and the pools is left out when the setting itself changed,
  // since the settings reason already covers it. Raising the count from 2 to 3 with the same two
  // pools therefore gives one reason, not two.
  const bool poolsUnlikeCount =
      d.poolCount != static_cast<double>(nowPools.size()) && !poolCountChanged;
  if (layoutsDiffer(nowPools, then.pools.value_or(std::vector<PoolLayoutEntry>{})) ||
      poolsUnlikeCount) {
    reasons.push_back({"schedule-pools-" + id, name + ": pools changed",
                       "The schedule would use the current pool assignments and structure."});
    rebuild = true;
  }
}

// Every division key of the schedule baseline, sorted.
Ids baselineDivisionIds(const ScheduleGenerationBaseline& b) {
  Ids ids;
  // A baseline without divisions gives an empty list, which differs from that of a tournament that
  // has some.
  if (b.divisions) {
    for (const auto& entry : b.divisions->entries) ids.push_back(entry.first);
    // Keys held in extra count too, so a division stored there is not taken for a missing one.
    for (const auto& kv : b.divisions->extra) ids.emplace_back(kv.key());
  }
  sortIds(ids);
  return ids;
}

// Sorted the same way as baselineDivisionIds, because the two lists are compared whole and a mere
// change in stored order must not look like a change of divisions.
Ids currentDivisionIds(const Tournament& t) {
  Ids ids;
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id) ids.push_back(*d.id);
  }
  sortIds(ids);
  return ids;
}

}  // namespace

PoolReview reviewPoolGeneration(const Tournament& t, const std::vector<std::string>& divisionIds) {
  PoolReview review{"generate", {}};
  const DivisionKeyed<PoolGenerationBaseline>* baselines =
      t.generation && t.generation->pools ? &*t.generation->pools : nullptr;
  // Divisions are collected first and compared afterwards, so the early return in this loop hands
  // back "generate" with no reasons from divisions already passed.
  std::vector<std::pair<const Division*, const PoolGenerationBaseline*>> reviewed;
  for (const Division& d : t.divisions) {
    if (d.verbatim || !d.id) continue;
    if (std::find(divisionIds.begin(), divisionIds.end(), *d.id) == divisionIds.end()) continue;
    const PoolGenerationBaseline* b = baselines ? baselines->find(*d.id) : nullptr;
    // One listed division without a baseline or without pools settles the answer for the whole
    // request.
    if (!b || divisionPools(t, *d.id).empty()) return review;
    reviewed.emplace_back(&d, b);
  }
  // Covers an empty request and ids that match no division; unknown ids beside known ones are
  // ignored.
  if (reviewed.empty()) return review;
  for (const auto& [division, baseline] : reviewed) {
    addPoolReasons(t, *division, *baseline, review.reasons);
  }
  // With nothing changed, making pools again would only deal the same teams differently, hence
  // "randomize".
  review.action = review.reasons.empty() ? "randomize" : "regenerate";
  return review;
}

ScheduleReview reviewScheduleGeneration(const Tournament& t) {
  ScheduleReview review;
  const bool scheduled = hasScheduledMatch(t);
  const ScheduleGenerationBaseline* baseline =
      t.generation && t.generation->schedule ? &*t.generation->schedule : nullptr;
  // Without a baseline there is nothing to compare. If no match is scheduled either, this is a
  // first generation; otherwise a schedule of unknown origin exists, and its pool matches are
  // rebuilt as well.
  if (!baseline) {
    if (!scheduled) {
      review.action = "generate";
      return review;
    }
    review.action = "regenerate";
    review.rebuildPoolMatches = true;
    review.reasons.push_back({"schedule-baseline-missing",
                              "Schedule generation details are unavailable",
                              "The schedule would be rebuilt from the current tournament data."});
    return review;
  }

  // A different court count gives a reason but does not raise the rebuild flag.
  if (baseline->courtCount != t.courtCount) {
    review.reasons.push_back({"schedule-courts", "Court count changed",
                              "The schedule would redistribute matches across " +
                                  formatJsNumber(t.courtCount) + " courts instead of " +
                                  numberText(baseline->courtCount) + "."});
  }
  // Catches divisions added or removed since the baseline, which the loop below cannot compare
  // because one side has no entry.
  if (baselineDivisionIds(*baseline) != currentDivisionIds(t)) {
    review.reasons.push_back({"schedule-divisions", "Divisions changed",
                              "The schedule would be rebuilt to match the current divisions."});
    review.rebuildPoolMatches = true;
  }
  if (baseline->divisions) {
    // Every division's current snapshot at once: the pool members are
    // gathered once, not once per division.
    const ScheduleGenerationBaseline current = buildScheduleBaseline(t);
    for (const Division& d : t.divisions) {
      if (d.verbatim || !d.id) continue;
      const DivisionScheduleBaseline* entry = baseline->divisions->find(*d.id);
      const DivisionScheduleBaseline* now =
          current.divisions ? current.divisions->find(*d.id) : nullptr;
      // A division added since the baseline ends here, already covered by the "schedule-divisions"
      // reason.
      if (!entry || !now) continue;
      addDivisionScheduleReasons(d, *now, *entry, review.reasons, review.rebuildPoolMatches);
    }
  }
  // Applies when the baseline still matches but no match has a start time. Without this reason the
  // action would be "none" although there is no schedule to keep.
  if (!scheduled && review.reasons.empty()) {
    review.reasons.push_back({"schedule-output-missing", "Schedule output is missing",
                              "The schedule would be generated from the current tournament data."});
  }
  review.action = review.reasons.empty() ? "none" : "regenerate";
  return review;
}

}  // namespace kovarra
