// The live day's fields (a match's court and instants, a team's check-in,
// the courts out of service) through backups and stored payloads, and the
// sentence for each bad value, on every path a record is read or written by.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>

#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/storage/tournament_export.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// Each argument is spliced in after the last member of its object, so a non-empty one must start
// with a comma, and an empty one leaves valid JSON. The members stand in the order the writer
// uses, since the tests compare the written text with this one byte for byte.
std::string record(const std::string& courts, const std::string& team, const std::string& match,
                   const std::string& playoff) {
  return R"({"id":"t1","name":"Spring Open","date":"2025-05-03","location":"","courtCount":4,)"
         R"("createdAt":"2025-05-01T10:00:00.000Z","updatedAt":"2025-05-02T10:00:00.000Z",)"
         R"("divisions":[],"teams":[{"id":"a","divisionId":"d","name":"Lee")" +
         team +
         R"(}],"pools":[],"poolMemberships":[],)"
         R"("matches":[{"id":"m1","divisionId":"d","matchType":"pool","status":"scheduled")" +
         match +
         R"(}],"playoffMatches":[{"id":"p1","divisionId":"d","matchType":"playoff","status":"scheduled")" +
         playoff + R"(}],"standingsDraws":{})" + courts + "}";
}

// The three instants differ, so a reader or writer that swapped two of them would fail the byte
// comparison.
constexpr const char* kLive =
    R"(,"liveCourtNumber":3,"calledAt":"2025-05-03T14:00:00.000Z",)"
    R"("onCourtAt":"2025-05-03T14:02:30.000Z","resultAt":"2025-05-03T14:20:00.000Z")";

TEST(LiveFields, KeptThroughBackupFilesAndPayloadsByteForByte) {
  const std::string text = record(R"(,"courtsOutOfService":[2,4])",
                                  R"(,"checkedInAt":"2025-05-03T13:40:00.000Z")", kLive, kLive);
  // This bare record starts with "id" and not "format", so pullTournamentExport gives up and the
  // tree reads it. The exported files further down are envelopes.
  Result<Tournament> t = parseTournamentExport(text);
  ASSERT_TRUE(t.ok()) << t.error();
  EXPECT_EQ(t.value().matches[0].liveCourtNumber, 3);
  EXPECT_EQ(t.value().matches[0].onCourtAt, "2025-05-03T14:02:30.000Z");
  EXPECT_EQ(t.value().playoffMatches[0].resultAt, "2025-05-03T14:20:00.000Z");
  EXPECT_EQ(t.value().teams[0].checkedInAt, "2025-05-03T13:40:00.000Z");
  EXPECT_EQ(t.value().courtsOutOfService, (std::vector<double>{2, 4}));
  EXPECT_TRUE(t.value().matches[0].extra.empty());
  // Numbers must come back as they were written too: the courts are held as doubles, yet [2,4] may
  // not turn into [2.0,4.0].
  EXPECT_EQ(tournamentToJson(t.value()), text);

  Result<TournamentExport> e = createTournamentExport(t.value(), "2025-05-03T15:00:00.000Z");
  ASSERT_TRUE(e.ok()) << e.error();
  // Both layouts are read back and written again with tournamentToJson, so the file's own spacing
  // drops out of the comparison.
  for (int indent : {0, 2}) {
    const std::string file = exportText(e.value(), indent);
    EXPECT_NE(file.find("\"schemaVersion\":"), std::string::npos);
    Result<Tournament> back = parseTournamentExport(file);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(tournamentToJson(back.value()), text) << indent;
  }
}

TEST(LiveFields, ARecordWithoutThemWritesAsItWasRead) {
  const std::string text = record("", "", "", "");
  Result<Tournament> t = parseTournamentExport(text);
  ASSERT_TRUE(t.ok()) << t.error();
  EXPECT_EQ(tournamentToJson(t.value()), text);
  // A missing list stays unset instead of becoming an empty one; otherwise the writer would have
  // no way to tell a record that never had the member from one with "courtsOutOfService":[].
  EXPECT_FALSE(t.value().courtsOutOfService);
}

// Each case spoils one field and leaves the other arguments empty, so the sentence can only come
// from that field.
TEST(LiveFields, EachBadValueGivesItsSentenceOnEveryPath) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Court numbers must be whole numbers from 1, so 0, 1.5 and a quoted "3" are refused. Instants
  // need the full text form: "2025-05-03T14:00:00Z" lacks the milliseconds,
  // "2025-02-30T14:00:00.000Z" has the right shape but names a day that does not exist, and a bare
  // number is not text at all.
  const Case cases[] = {
      {record(R"(,"courtsOutOfService":[0])", "", "", ""),
       "Tournament export has invalid courts out of service."},
      {record(R"(,"courtsOutOfService":"2")", "", "", ""),
       "Tournament export has invalid courts out of service."},
      {record(R"(,"courtsOutOfService":[1.5])", "", "", ""),
       "Tournament export has invalid courts out of service."},
      {record("", R"(,"checkedInAt":true)", "", ""),
       "Tournament export has invalid checkedInAt on a team."},
      {record("", R"(,"checkedInAt":"9:05 AM")", "", ""),
       "Tournament export has invalid checkedInAt on a team."},
      {record("", "", R"(,"liveCourtNumber":0)", ""),
       "Tournament export has invalid liveCourtNumber on a match."},
      {record("", "", R"(,"liveCourtNumber":"3")", ""),
       "Tournament export has invalid liveCourtNumber on a match."},
      {record("", "", R"(,"calledAt":"2025-05-03T14:00:00Z")", ""),
       "Tournament export has invalid calledAt on a match."},
      {record("", "", R"(,"onCourtAt":"2025-02-30T14:00:00.000Z")", ""),
       "Tournament export has invalid onCourtAt on a match."},
      {record("", "", "", R"(,"resultAt":1746280800000)"),
       "Tournament export has invalid resultAt on a playoff match."},
  };
  for (const Case& c : cases) {
    // The stored text, read by the pull reader and by the tree.
    Result<Tournament> pulled = parseTournamentExport(c.text);
    ASSERT_FALSE(pulled.ok()) << c.text;
    EXPECT_EQ(pulled.error(), c.message) << c.text;
    // json::parse throws on malformed text, so every case must be valid JSON that is wrong only in
    // its value.
    EXPECT_EQ(validateTournament(json::parse(c.text)).error(), c.message) << c.text;
    // A record held in memory, before it is saved or backed up.
    Tournament held = readTournament(json::parse(c.text).as_object());
    // readTournament returns a record, not a Result, so it cannot refuse; the bad value has to
    // leave enough of a trace in the record for validation to give the same sentence.
    EXPECT_EQ(validateTournament(held).error(), c.message) << c.text;
    // createTournamentExport validates before it fills the envelope, so a bad record yields the
    // sentence and no export.
    EXPECT_EQ(createTournamentExport(held, "2025-05-03T15:00:00.000Z").error(), c.message);
  }
}

}  // namespace
}  // namespace kovarra
