/*
 * Checks the text cache against the plain writer: whatever happens to a tournament, the cached
 * text must equal tournamentToJson and the parts must keep their promise about ids. A seeded
 * editor mutates one tournament step by step while a single cache lives through all the steps, so
 * stale entries, runs or ids from earlier writes would show up as a mismatch. Separate tests cover
 * how much survives an insertion, what clear leaves behind, and the order-sensitive record
 * equality that lets the cache reuse text.
 */
#include "core/model/record_text_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "core/model/record_json.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// A refused record is reported by the non-fatal EXPECT_TRUE and then replaced by an empty
// Tournament, so the calling test still runs on.
Tournament fixture() {
  std::ifstream in(KOVARRA_SOURCE_DIR "/core/model/testdata/unknown_fields.json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  Result<Tournament> t = validateTournament(json::parse(s.str()));
  EXPECT_TRUE(t.ok());
  return t.ok() ? std::move(t).value() : Tournament{};
}

// Names that exercise the writer's escapes and multi-byte characters.
const std::vector<std::string> kNames = {"Ana / Bo",
                                         "Été ☀",
                                         "quote \" and \\ slash",
                                         "line\nbreak\ttab",
                                         "\x01\x1f control",
                                         "𝄞 clef",
                                         "",
                                         "Zoë & Åsa",
                                         "</script>",
                                         "Pool A"};
// Numbers that exercise the shortest-form writer.
const std::vector<double> kNumbers = {0, -0.0, 1, 11, 0.1, 2.5, 1e21, 1.5e-7, -3, 123456789};

// Applies seeded edits of every kind to a tournament.
class Editor {
 public:
  // The seed fixes the whole sequence of edits, so a failure that prints its seed and step can be
  // replayed with the same standard library.
  explicit Editor(unsigned seed) : rng_(seed) {}

  // Applies one kind of edit, drawn evenly from ten entries. changeElement fills three of them and
  // so comes up about three times in ten. An edit may leave the tournament as it was, for example
  // when the chosen list is empty or the same value is drawn again.
  void edit(Tournament& t) {
    const std::vector<std::function<void(Tournament&)>> kinds = {
        [&](Tournament& x) { changeElement(x); },
        [&](Tournament& x) { changeElement(x); },
        [&](Tournament& x) { changeElement(x); },
        [&](Tournament& x) { onAnyList(x, [&](auto& list) { add(list); }); },
        [&](Tournament& x) { onAnyList(x, [&](auto& list) { remove(list); }); },
        [&](Tournament& x) { onAnyList(x, [&](auto& list) { reorder(list); }); },
        [&](Tournament& x) {
          // The extra draw makes clearing rare, about one step in 80 (1/10 times 1/8), so that
          // lists have time to grow between clearings.
          if (pick(8) == 0) onAnyList(x, [](auto& list) { list.clear(); });
        },
        [&](Tournament& x) { changeTopLevel(x); },
        [&](Tournament& x) { onAnyList(x, [&](auto& list) { changeExtras(list); }); },
        [&](Tournament& x) { changeDrawsOrBaselines(x); },
    };
    kinds[pick(kinds.size())](t);
  }

 private:
  // Draws an index from 0 to n - 1, both included. Requires n > 0, since n - 1 would wrap around
  // for 0; callers therefore test for an empty list first.
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  const std::string& name() { return kNames[pick(kNames.size())]; }
  double number() { return kNumbers[pick(kNumbers.size())]; }

  // Calls f with one of the six lists. Their element types differ, so f has to be a generic
  // callable that compiles for all of them.
  template <class F>
  void onAnyList(Tournament& t, F&& f) {
    switch (pick(6)) {
      case 0:
        return f(t.divisions);
      case 1:
        return f(t.teams);
      case 2:
        return f(t.pools);
      case 3:
        return f(t.poolMemberships);
      case 4:
        return f(t.matches);
      default:
        return f(t.playoffMatches);
    }
  }

  // Edits one element where it stands. Most cases leave the cache's key alone, so the entry is
  // rewritten in place.
  void changeElement(Tournament& t) {
    switch (pick(6)) {
      case 0:
        if (!t.divisions.empty()) t.divisions[pick(t.divisions.size())].gameMinutes = number();
        break;
      case 1:
        if (!t.teams.empty()) t.teams[pick(t.teams.size())].name = name();
        break;
      case 2:
        if (!t.matches.empty()) {
          Match& m = t.matches[pick(t.matches.size())];
          m.scoreA = number();
          m.status = pick(2) ? "completed" : "scheduled";
        }
        break;
      case 3:
        // poolId is half of a membership's key, so a new value looks to the cache like an added or
        // moved element and sends it through rearrange.
        if (!t.poolMemberships.empty())
          t.poolMemberships[pick(t.poolMemberships.size())].poolId = name();
        break;
      case 4:
        if (!t.playoffMatches.empty()) {
          PlayoffMatch& m = t.playoffMatches[pick(t.playoffMatches.size())];
          m.isBye = pick(2) == 0;
          m.winnerId = name();
        }
        break;
      default:
        if (!t.pools.empty()) t.pools[pick(t.pools.size())].sortOrder = number();
    }
  }

  template <class R>
  R newElement(const std::vector<R>& list) {
    // Copies the whole element, id included, so the cache meets several entries under one key.
    // Returning by value keeps the copy valid when the list later reallocates.
    if (!list.empty() && pick(3) == 0) return list[pick(list.size())];  // a repeated id
    R r;
    if (pick(10) == 0) {
      // A verbatim element has no key, so the cache can match it only by its place in the list.
      r.verbatim = json::value(name());
    } else if constexpr (requires { r.id; }) {
      // The counter keeps new ids distinct within one editor. Memberships have no id, so the other
      // branch makes their teamId distinct instead.
      r.id = "new-" + std::to_string(serial_++);
      if constexpr (requires { r.name; }) r.name = name();
    } else {
      r.teamId = "new-" + std::to_string(serial_++);
      r.poolId = name();
    }
    return r;
  }

  template <class R>
  void add(std::vector<R>& list) {
    const std::size_t count = 1 + pick(3);
    for (std::size_t i = 0; i < count; ++i) {
      R r = newElement(list);
      // Picking from size + 1 positions allows insertion at the very end, and works for an empty
      // list, where the only position is 0.
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(pick(list.size() + 1)), r);
    }
  }

  template <class R>
  void remove(std::vector<R>& list) {
    if (list.empty()) return;
    const std::size_t at = pick(list.size());
    // Removes one to four neighbouring elements, cut off at the end of the list: with 5 elements
    // and at = 3, at most 2 go.
    const std::size_t count = std::min(list.size() - at, 1 + pick(4));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at),
               list.begin() + static_cast<std::ptrdiff_t>(at + count));
  }

  template <class R>
  void reorder(std::vector<R>& list) {
    if (list.size() < 2) return;
    switch (pick(3)) {
      case 0:
        std::swap(list[pick(list.size())], list[pick(list.size())]);
        break;
      case 1:
        std::reverse(list.begin(), list.end());
        break;
      default:
        std::rotate(list.begin(), list.begin() + 1, list.end());
    }
  }

  // Adds an unknown field, or swaps the order of the first two: order alone
  // changes the text.
  template <class R>
  void changeExtras(std::vector<R>& list) {
    if (list.empty()) return;
    R& r = list[pick(list.size())];
    if (r.extra.size() >= 2 && pick(2) == 0) {
      json::object swapped;
      auto it = r.extra.begin();
      // The object keeps insertion order, so it is rebuilt with the second member first: a, b, c
      // becomes b, a, c.
      const auto first = it++;
      swapped.emplace(it->key(), it->value());
      swapped.emplace(first->key(), first->value());
      for (++it; it != r.extra.end(); ++it) swapped.emplace(it->key(), it->value());
      r.extra = std::move(swapped);
    } else {
      // With only three possible names, later edits often overwrite an earlier field instead of
      // adding another.
      r.extra["x" + std::to_string(pick(3))] = json::value(name());
    }
  }

  // These fields lie outside the lists, draws and baselines, so their changes land in the glue
  // parts with id 0.
  void changeTopLevel(Tournament& t) {
    switch (pick(4)) {
      case 0:
        t.name = name();
        break;
      case 1:
        t.updatedAt = "2025-05-03T15:3" + std::to_string(pick(10)) + ":00.000Z";
        break;
      case 2:
        t.courtCount = number();
        break;
      default:
        t.extra["note"] = json::value(name());
    }
  }

  void changeDrawsOrBaselines(Tournament& t) {
    if (pick(2) == 0) {
      const std::string key = "draw-" + std::to_string(pick(5));
      // add requires a key that is not yet recorded. The values run from 0.5 / 7 to 0.5, inside
      // the [0, 1) range of a draw.
      if (!t.standingsDraws.find(key))
        t.standingsDraws.add(key, 0.5 / static_cast<double>(1 + pick(7)));
    } else if (pick(3) == 0) {
      t.generation.reset();
    } else {
      // Both nested levels must exist before courtCount can be set; a reset in an earlier step may
      // have removed them.
      if (!t.generation) t.generation = GenerationBaseline{};
      if (!t.generation->schedule) t.generation->schedule = ScheduleGenerationBaseline{};
      t.generation->schedule->courtCount = number();
    }
  }

  std::mt19937 rng_;
  int serial_ = 0;
};

// The cache's text is the writer's after every edit, and its parts tile the
// text with every reused id standing for the bytes it stood for before.
TEST(RecordTextCache, TextEqualsTheWriterAfterEverySeededEdit) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    Tournament t = fixture();
    RecordTextCache cache;
    Editor editor(seed);
    // Bytes first seen under each id, kept over all writes of this cache. Ids are numbered per
    // cache, so the map starts anew with each seed.
    std::map<std::uint64_t, std::string> seen;
    for (int step = 0; step < 400; ++step) {
      editor.edit(t);
      // Copied, because the returned view is valid only until the next write or clear.
      const std::string text(cache.write(t));
      ASSERT_EQ(text, tournamentToJson(t)) << "seed " << seed << " step " << step;
      std::size_t at = 0;
      for (const TextPart& part : cache.parts()) {
        ASSERT_EQ(part.offset, at) << "seed " << seed << " step " << step;
        at += part.size;
        if (part.id == 0) continue;
        const std::string bytes = text.substr(part.offset, part.size);
        // emplace leaves an existing entry alone, so a returning id is compared with the bytes of
        // its first appearance.
        const auto [it, added] = seen.emplace(part.id, bytes);
        ASSERT_EQ(it->second, bytes) << "seed " << seed << " step " << step << " id " << part.id;
      }
      ASSERT_EQ(at, text.size());
    }
  }
}

// Elements after the insertion keep their serials, and run ends depend on serials, so the runs
// fall back into their old bounds soon after the new match.
TEST(RecordTextCache, UnchangedElementsKeepTheirPartsAcrossAnInsertion) {
  Tournament t = fixture();
  for (int i = 0; i < 600; ++i) {
    Match m;
    m.id = "m-" + std::to_string(i);
    m.scoreA = i;
    t.matches.push_back(m);
  }
  RecordTextCache cache;
  cache.write(t);
  std::map<std::uint64_t, std::string> before;
  for (const TextPart& p : cache.parts()) before[p.id] = "";
  Match inserted;
  inserted.id = "m-new";
  t.matches.insert(t.matches.begin() + 300, inserted);
  EXPECT_EQ(cache.write(t), tournamentToJson(t));
  std::size_t kept = 0;
  std::size_t bytes = 0;
  for (const TextPart& p : cache.parts()) {
    // Glue puts id 0 into before as well, so it has to be excluded here or it would count as kept
    // text.
    if (p.id != 0 && before.count(p.id)) kept += p.size;
    bytes += p.size;
  }
  // All but the run around the new match, and the glue, keep their ids.
  EXPECT_GT(kept, bytes * 3 / 4);
}

TEST(RecordTextCache, ClearedCacheWritesTheSameTextAndNeverReusesAnId) {
  Tournament t = fixture();
  RecordTextCache cache;
  cache.write(t);
  std::vector<std::uint64_t> ids;
  for (const TextPart& p : cache.parts()) ids.push_back(p.id);
  // Clearing drops the entries but not the counters, so the next write makes new serials and new
  // part ids.
  cache.clear();
  EXPECT_EQ(cache.write(t), tournamentToJson(t));
  for (const TextPart& p : cache.parts()) {
    if (p.id != 0) {
      EXPECT_EQ(std::count(ids.begin(), ids.end(), p.id), 0) << p.id;
    }
  }
}

// Records are equal only when they write the same text: Boost.JSON's own
// object comparison ignores member order, which the text does not.
TEST(RecordTextCache, RecordsDifferingOnlyInExtraOrderAreNotEqual) {
  const Team a = readTeam(json::parse(R"({"id":"t","a":1,"b":{"x":1,"y":2}})"));
  const Team b = readTeam(json::parse(R"({"id":"t","b":{"x":1,"y":2},"a":1})"));
  const Team c = readTeam(json::parse(R"({"id":"t","a":1,"b":{"y":2,"x":1}})"));
  // Boost.JSON parses 1 as an integer and 1.0 as a double, so the two differ in kind although they
  // are numerically equal.
  const Team d = readTeam(json::parse(R"({"id":"t","a":1.0,"b":{"x":1,"y":2}})"));
  // Two separate parses of the same text must be equal; otherwise an equality that always said no
  // would pass the checks below.
  EXPECT_EQ(a, readTeam(json::parse(R"({"id":"t","a":1,"b":{"x":1,"y":2}})")));
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, d);
}

}  // namespace
}  // namespace kovarra
