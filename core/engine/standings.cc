#include "core/engine/standings.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <span>
#include <string_view>
#include <unordered_map>

#include "core/model/match_state.h"
#include "core/text/text_key.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// Tables keyed by identifiers (or draw keys) that point into the record.
template <class Value>
using TextMap = std::unordered_map<std::string_view, Value, TextKeyHash, TextKeyEqual>;

// Two keys closer than this are equal.
constexpr double kTolerance = 1e-9;

bool sameKey(double a, double b) { return std::fabs(a - b) < kTolerance; }

double ratio(double part, double whole) { return whole == 0 ? 0 : part / whole; }

// Items of a list grouped by the pool they belong to, each group in list
// order: the items of slot s are items[start[s]] .. items[start[s + 1] - 1].
struct Buckets {
  std::vector<int> start;
  std::vector<int> items;

  std::span<const int> of(int slot) const {
    return std::span<const int>(items).subspan(start[slot], start[slot + 1] - start[slot]);
  }
};

// Groups the indices 0..slots.size()-1 by their slot; a slot of -1 drops
// the index.
Buckets bucketBySlot(const std::vector<int>& slots, int slotCount) {
  Buckets b;
  b.start.assign(slotCount + 1, 0);
  for (int s : slots) {
    if (s >= 0) ++b.start[s + 1];
  }
  for (int s = 0; s < slotCount; ++s) b.start[s + 1] += b.start[s];
  b.items.resize(b.start[slotCount]);
  std::vector<int> next(b.start.begin(), b.start.end() - 1);
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    if (slots[i] >= 0) b.items[next[slots[i]]++] = i;
  }
  return b;
}

// The recorded draws, looked up by key, with the ones drawn here added to
// the result map.
class DrawBook {
 public:
  DrawBook(const StandingsDraws& stored, StandingsDraws& out, const RandomSource& random)
      : stored_(stored), out_(out), random_(random) {}

  // The number recorded under `key`, drawn and recorded first when there is
  // none.
  double valueOf(std::string_view key) {
    if (!indexed_) {
      index_.reserve(stored_.draws.size());
      for (const Draw& d : stored_.draws) index_.emplace(d.key, d.value);
      indexed_ = true;
    }
    if (auto found = index_.find(key); found != index_.end()) return found->second;
    const double value = random_();
    const std::string& owned = added_.emplace_back(key);
    index_.emplace(owned, value);
    out_.add(owned, value);
    return value;
  }

 private:
  const StandingsDraws& stored_;
  StandingsDraws& out_;
  const RandomSource& random_;
  bool indexed_ = false;
  // Keys point into stored_ or added_, whose strings never move.
  TextMap<double> index_;
  std::deque<std::string> added_;
};

// One team's line while its pool is ranked.
struct Line {
  const std::string* teamId = nullptr;
  const Team* team = nullptr;
  int played = 0;
  int wins = 0;
  int losses = 0;
  double pointsFor = 0;
  double pointsAgainst = 0;
  double totalMargin = 0;
  // The key of the step being ordered (part over games), and the position
  // before it.
  double key = 0;
  double part = 0;
  int games = 0;
  int previous = 0;
  // Records against the teams of the group being split.
  int groupGames = 0;
  int groupWins = 0;
  double groupMargin = 0;
  bool inGroup = false;
};

// A counted match between two lines: margin is side A's score minus side B's.
struct Meeting {
  int a = 0;
  int b = 0;
  double margin = 0;
};

// Ranks one pool at a time; its buffers are reused from pool to pool.
class PoolRanker {
 public:
  explicit PoolRanker(DrawBook& book) : book_(book) {}

  // Ranks the pool whose rows come from `members` (membership indices) and
  // whose results are `results` (indices of candidate matches).
  PoolStandings rank(const Pool& pool, std::span<const int> members,
                     const std::vector<PoolMembership>& memberships,
                     const TextMap<const Team*>& teams, std::span<const int> results,
                     const std::vector<const Match*>& matches) {
    lines_.clear();
    meetings_.clear();
    for (int m : members) addLine(*memberships[m].teamId, teams);
    for (int r : results) count(*matches[r]);
    const int n = static_cast<int>(lines_.size());
    order_.resize(n);
    for (int i = 0; i < n; ++i) order_[i] = i;

    poolId_ = pool.id ? std::string_view(*pool.id) : std::string_view();
    separations_.assign(n > 0 ? n - 1 : 0, Separation{});
    split(0, 0, n);

    PoolStandings out;
    out.poolId = pool.id.value_or("");
    out.poolName = pool.name.value_or("");
    out.rows.reserve(n);
    for (int pos = 0; pos < n; ++pos) {
      const Line& l = lines_[order_[pos]];
      StandingsRow row;
      row.teamId = *l.teamId;
      row.teamName = l.team->name.value_or("");
      row.poolId = out.poolId;
      row.poolName = out.poolName;
      row.played = l.played;
      row.wins = l.wins;
      row.losses = l.losses;
      row.pointsFor = l.pointsFor;
      row.pointsAgainst = l.pointsAgainst;
      row.differential = ratio(l.totalMargin, l.played);
      row.rank = pos + 1;
      out.rows.push_back(std::move(row));
    }
    out.separations = std::move(separations_);
    return out;
  }

 private:
  int lineOf(std::string_view teamId) const {
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
      if (sameText(*lines_[i].teamId, teamId)) return i;
    }
    return -1;
  }

  // Adds a line for a member whose team exists; a team listed twice in the
  // pool keeps its first line.
  void addLine(const std::string& teamId, const TextMap<const Team*>& teams) {
    const auto team = teams.find(teamId);
    if (team == teams.end() || lineOf(teamId) >= 0) return;
    Line l;
    l.teamId = &teamId;
    l.team = team->second;
    lines_.push_back(l);
  }

  // Counts a completed, decided match when both of its teams have a line.
  void count(const Match& m) {
    const int a = lineOf(*m.teamAId);
    const int b = lineOf(*m.teamBId);
    if (a < 0 || b < 0 || a == b) return;
    const double scoreA = *m.scoreA;
    const double scoreB = *m.scoreB;
    const double margin = scoreA - scoreB;
    Line& la = lines_[a];
    Line& lb = lines_[b];
    ++la.played;
    ++lb.played;
    la.pointsFor += scoreA;
    la.pointsAgainst += scoreB;
    lb.pointsFor += scoreB;
    lb.pointsAgainst += scoreA;
    la.totalMargin += margin;
    lb.totalMargin -= margin;
    Line& winner = scoreA > scoreB ? la : lb;
    Line& loser = scoreA > scoreB ? lb : la;
    ++winner.wins;
    ++loser.losses;
    meetings_.push_back({a, b, margin});
  }

  // Orders order_[b, e) by key, larger first; rows whose keys are equal keep
  // their previous order.
  void orderByKey(int b, int e) {
    for (int i = b; i < e; ++i) lines_[order_[i]].previous = i;
    const auto first = order_.begin();
    std::sort(first + b, first + e, [this](int x, int y) {
      const Line& lx = lines_[x];
      const Line& ly = lines_[y];
      if (lx.key != ly.key) return lx.key > ly.key;
      return lx.previous < ly.previous;
    });
    for (int r = b; r < e;) {
      const int end = runEnd(r, e);
      std::sort(first + r, first + end,
                [this](int x, int y) { return lines_[x].previous < lines_[y].previous; });
      r = end;
    }
  }

  // The end of the run of equal keys that starts at r.
  int runEnd(int r, int e) const {
    const double head = lines_[order_[r]].key;
    int end = r + 1;
    while (end < e && sameKey(lines_[order_[end]].key, head)) ++end;
    return end;
  }

  void markGroup(int b, int e, bool in) {
    for (int i = b; i < e; ++i) {
      Line& l = lines_[order_[i]];
      l.inGroup = in;
      l.groupGames = 0;
      l.groupWins = 0;
      l.groupMargin = 0;
    }
  }

  // Sets a line's key for the step: `part` over `games`, 0 without games.
  static void setKey(Line& l, double part, int games) {
    l.part = part;
    l.games = games;
    l.key = ratio(part, games);
  }

  // Step 1: win ratio over the whole pool.
  void keyWinRatio(int b, int e) {
    for (int i = b; i < e; ++i) {
      Line& l = lines_[order_[i]];
      setKey(l, l.wins, l.played);
    }
  }

  // Step 2: wins over games against the other teams of the step-1 group.
  void keyHeadToHead(int b, int e) {
    markGroup(b, e, true);
    for (const Meeting& m : meetings_) {
      Line& la = lines_[m.a];
      Line& lb = lines_[m.b];
      if (!la.inGroup || !lb.inGroup) continue;
      ++la.groupGames;
      ++lb.groupGames;
      ++(m.margin > 0 ? la : lb).groupWins;
    }
    for (int i = b; i < e; ++i) {
      Line& l = lines_[order_[i]];
      setKey(l, l.groupWins, l.groupGames);
    }
    markGroup(b, e, false);
  }

  // Step 3: average margin over all of the team's counted matches.
  void keyDifferential(int b, int e) {
    for (int i = b; i < e; ++i) {
      Line& l = lines_[order_[i]];
      setKey(l, l.totalMargin, l.played);
    }
  }

  // Step 4: average margin against the row placed directly above the group.
  void keyMarginAgainstAbove(int b, int e) {
    markGroup(b, e, true);
    if (b > 0) {
      const int above = order_[b - 1];
      for (const Meeting& m : meetings_) {
        if (m.a == above && lines_[m.b].inGroup) {
          ++lines_[m.b].groupGames;
          lines_[m.b].groupMargin -= m.margin;
        } else if (m.b == above && lines_[m.a].inGroup) {
          ++lines_[m.a].groupGames;
          lines_[m.a].groupMargin += m.margin;
        }
      }
    }
    for (int i = b; i < e; ++i) {
      Line& l = lines_[order_[i]];
      setKey(l, l.groupMargin, l.groupGames);
    }
    markGroup(b, e, false);
  }

  // Step 5: the recorded draws of the group, drawn first where missing.
  void keyDraw(int b, int e) {
    sortedIds_.assign(order_.begin() + b, order_.begin() + e);
    std::sort(sortedIds_.begin(), sortedIds_.end(), [this](int x, int y) {
      return compareUtf16(*lines_[x].teamId, *lines_[y].teamId) < 0;
    });
    key_.assign(poolId_);
    for (int i : sortedIds_) {
      key_ += ':';
      key_ += *lines_[i].teamId;
    }
    const std::size_t groupLength = key_.size();
    book_.valueOf(key_);
    for (int i : sortedIds_) {
      key_.resize(groupLength);
      key_ += ':';
      key_ += *lines_[i].teamId;
      Line& l = lines_[i];
      l.key = book_.valueOf(key_);
      l.part = 0;
      l.games = 0;
    }
  }

  // One step of the cascade: what it is, and how it keys the rows of a group.
  struct Step {
    StandingsStep step;
    void (PoolRanker::*key)(int b, int e);
  };
  static constexpr Step kCascade[] = {
      {StandingsStep::kWinRatio, &PoolRanker::keyWinRatio},
      {StandingsStep::kHeadToHead, &PoolRanker::keyHeadToHead},
      {StandingsStep::kDifferential, &PoolRanker::keyDifferential},
      {StandingsStep::kMarginAgainstAbove, &PoolRanker::keyMarginAgainstAbove},
      {StandingsStep::kDraw, &PoolRanker::keyDraw},
  };
  static constexpr int kSteps = static_cast<int>(std::size(kCascade));

  // Records that the step put the row at position `pos` - 1 above the one
  // at `pos`, with the values it compared.
  void separate(int pos, const Step& step, int groupStart) {
    const Line& above = lines_[order_[pos - 1]];
    const Line& below = lines_[order_[pos]];
    Separation& s = separations_[pos - 1];
    s.step = step.step;
    s.above = StepValue{above.key, above.part, above.games};
    s.below = StepValue{below.key, below.part, below.games};
    s.reference = step.step == StandingsStep::kMarginAgainstAbove ? groupStart - 1 : -1;
  }

  // Orders the group order_[b, e) by step `s` of the cascade and splits it
  // into runs of equal keys, each run ordered by the next step. Rows the last
  // step leaves equal stay in their order, still recorded as its doing.
  void split(int s, int b, int e) {
    if (e - b < 2 && s > 0) return;
    const Step& step = kCascade[s];
    (this->*step.key)(b, e);
    orderByKey(b, e);
    const bool last = s + 1 == kSteps;
    // The runs' borders first: the next steps overwrite the keys they read.
    for (int r = b; r < e;) {
      const int end = runEnd(r, e);
      if (r > b) separate(r, step, b);
      if (last) {
        for (int i = r + 1; i < end; ++i) separate(i, step, b);
      }
      r = end;
    }
    if (last) return;
    for (int r = b; r < e;) {
      const int end = runEnd(r, e);
      split(s + 1, r, end);
      r = end;
    }
  }

  DrawBook& book_;
  std::string_view poolId_;
  std::vector<Line> lines_;
  std::vector<Meeting> meetings_;
  std::vector<int> order_;
  std::vector<int> sortedIds_;
  std::string key_;
  std::vector<Separation> separations_;
};

bool decided(const Match& m) { return countsForStandings(m); }

}  // namespace

StandingsResult computeStandings(const std::vector<const Pool*>& pools,
                                 const std::vector<PoolMembership>& memberships,
                                 const std::vector<Team>& teams,
                                 const std::vector<const Match*>& matches,
                                 const StandingsDraws& draws, const RandomSource& random) {
  StandingsResult result;
  result.draws = draws;

  std::vector<const Pool*> ordered = pools;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Pool* a, const Pool* b) {
    return a->sortOrder.value_or(0) < b->sortOrder.value_or(0);
  });

  // One slot per distinct pool identifier; pools sharing one share a slot.
  TextMap<int> slotOfPool;
  std::vector<int> poolSlot(ordered.size(), -1);
  for (std::size_t p = 0; p < ordered.size(); ++p) {
    if (!ordered[p]->id) continue;
    const auto it = slotOfPool.emplace(*ordered[p]->id, static_cast<int>(slotOfPool.size())).first;
    poolSlot[p] = it->second;
  }
  const int slotCount = static_cast<int>(slotOfPool.size());
  // Memberships and matches of one pool mostly come one after another: the
  // last pool looked up is tried first.
  std::string_view lastPoolId;
  int lastSlot = -1;
  bool looked = false;
  const auto slotOf = [&](const Text& poolId) {
    if (!poolId) return -1;
    if (looked && sameText(*poolId, lastPoolId)) return lastSlot;
    const auto it = slotOfPool.find(*poolId);
    lastPoolId = *poolId;
    lastSlot = it == slotOfPool.end() ? -1 : it->second;
    looked = true;
    return lastSlot;
  };

  std::vector<int> slots(memberships.size(), -1);
  for (std::size_t i = 0; i < memberships.size(); ++i) {
    if (memberships[i].teamId) slots[i] = slotOf(memberships[i].poolId);
  }
  const Buckets membersByPool = bucketBySlot(slots, slotCount);

  slots.assign(matches.size(), -1);
  for (std::size_t i = 0; i < matches.size(); ++i) {
    if (decided(*matches[i])) slots[i] = slotOf(matches[i]->poolId);
  }
  const Buckets resultsByPool = bucketBySlot(slots, slotCount);

  TextMap<const Team*> teamById;
  teamById.reserve(teams.size());
  for (const Team& team : teams) {
    if (team.id) teamById.emplace(*team.id, &team);
  }

  DrawBook book(draws, result.draws, random);
  PoolRanker ranker(book);
  result.pools.reserve(ordered.size());
  for (std::size_t p = 0; p < ordered.size(); ++p) {
    const int s = poolSlot[p];
    if (s < 0) {
      result.pools.push_back(ranker.rank(*ordered[p], {}, memberships, teamById, {}, matches));
    } else {
      result.pools.push_back(ranker.rank(*ordered[p], membersByPool.of(s), memberships, teamById,
                                         resultsByPool.of(s), matches));
    }
  }
  return result;
}

StandingsResult computeStandings(const std::vector<const Pool*>& pools,
                                 const std::vector<PoolMembership>& memberships,
                                 const std::vector<Team>& teams, const std::vector<Match>& matches,
                                 const StandingsDraws& draws, const RandomSource& random) {
  std::vector<const Match*> pointers;
  pointers.reserve(matches.size());
  for (const Match& m : matches) pointers.push_back(&m);
  return computeStandings(pools, memberships, teams, pointers, draws, random);
}

}  // namespace kovarra
