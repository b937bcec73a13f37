/*
 * Checks the code table built from a tournament's matches: codes are distinct and lead back to
 * their match, stay put when the tournament is written and reread or grows, and are found however
 * they are typed. Each test makes tournaments from numbered identifiers and compares what their
 * tables answer. Every tournament stays alive as a named variable beside its table, because the
 * table keeps views of the identifiers.
 */
#include "core/model/match_codes.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <set>
#include <string>

#include "core/model/record_json.h"

namespace kovarra {
namespace {

// Sets nothing but identifiers, numbered from 0 in each list. The prefix keeps a second batch from
// repeating the first one's identifiers, which the table would skip as already coded.
Tournament withMatches(std::size_t pool, std::size_t playoff, const std::string& prefix = "") {
  Tournament t;
  for (std::size_t i = 0; i < pool; ++i) {
    Match m;
    m.id = prefix + "match-" + std::to_string(i);
    t.matches.push_back(m);
  }
  for (std::size_t i = 0; i < playoff; ++i) {
    PlayoffMatch m;
    m.id = prefix + "playoff-" + std::to_string(i);
    t.playoffMatches.push_back(m);
  }
  return t;
}

TEST(MatchCodes, FourCharactersWithoutLookAlikesAndUniqueOnALargeTournament) {
  // Far more matches than any day holds, so that first codes collide and
  // the probing is exercised.
  const Tournament t = withMatches(40000, 500);
  // There are 31^4 = 923,521 codes, so with an even hash about 40,500² / (2 × 923,521), or 888,
  // pairs of matches start on the same code.
  const MatchCodes codes(t);
  std::set<std::string> seen;
  for (const Match& m : t.matches) {
    const std::string code(codes.codeOf(*m.id));
    ASSERT_EQ(code.size(), 4u);
    for (char c : code) EXPECT_EQ(std::string("0O1IL").find(c), std::string::npos) << code;
    for (char c : code) EXPECT_NE(kMatchCodeAlphabet.find(c), std::string::npos) << code;
    EXPECT_TRUE(seen.insert(code).second) << code;
    EXPECT_EQ(codes.matchWithCode(code), *m.id);
  }
  for (const PlayoffMatch& m : t.playoffMatches) {
    EXPECT_TRUE(seen.insert(std::string(codes.codeOf(*m.id))).second);
  }
}

TEST(MatchCodes, SameAfterASaveAndUnmovedByMatchesAddedLater) {
  Tournament t = withMatches(3456, 40);
  const MatchCodes before(t);
  // The reread identifiers are new strings, so equal codes show that only their text matters.
  const Tournament reread = readTournament(boost::json::parse(tournamentToJson(t, 2)).as_object());
  const MatchCodes after(reread);
  // A new bracket is appended to the playoff list, new pool matches to the
  // match list: no match that had a code gives it up.
  Tournament grown = t;
  const Tournament more = withMatches(3000, 300, "new-");
  grown.matches.insert(grown.matches.end(), more.matches.begin(), more.matches.end());
  grown.playoffMatches.insert(grown.playoffMatches.end(), more.playoffMatches.begin(),
                              more.playoffMatches.end());
  const MatchCodes withNew(grown);
  for (const Match& m : t.matches) {
    EXPECT_EQ(after.codeOf(*m.id), before.codeOf(*m.id));
    EXPECT_EQ(withNew.codeOf(*m.id), before.codeOf(*m.id));
  }
  for (const PlayoffMatch& m : t.playoffMatches) {
    EXPECT_EQ(after.codeOf(*m.id), before.codeOf(*m.id));
    EXPECT_EQ(withNew.codeOf(*m.id), before.codeOf(*m.id));
  }
}

TEST(MatchCodes, TypedCodesAreReadInEitherCaseAndUnknownOnesFindNothing) {
  const Tournament t = withMatches(3, 1);
  const MatchCodes codes(t);
  std::string code(codes.codeOf("playoff-0"));
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(codes.matchWithCode("  " + code + " "), "playoff-0");
  EXPECT_EQ(codes.matchWithCode(""), "");
  // None of these four characters is in the alphabet, so this can be no match's code.
  EXPECT_EQ(codes.matchWithCode("0OIL"), "");
  EXPECT_EQ(codes.codeOf("nowhere"), "");
}

}  // namespace
}  // namespace kovarra
