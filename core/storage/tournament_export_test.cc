/*
 * Exercises the envelope from creation through text and back, the refusal sentences, and the file
 * names. Inputs are assembled from kBare, bare() and envelope(), so that a case can change the
 * envelope head or the tournament alone. Records are compared through tournamentToJson. One test
 * runs the same texts through parseTournamentExport and through a parsed tree, which guards the
 * agreement of the two reading paths.
 */
#include "core/storage/tournament_export.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <string>

#include "core/model/record_json.h"

namespace kovarra {
namespace {

// Left without its closing brace so that bare() can append members. It has no playoffMatches or
// standingsDraws, and its division uses the older playoffQualifiersPerPool, so it also serves as
// the older form.
constexpr const char* kBare =
    R"({"id":"t1","name":"Spring Open","date":"2025-05-03","location":"Hall","courtCount":4,)"
    R"("createdAt":"2025-05-01T10:00:00.000Z","updatedAt":"2025-05-02T10:00:00.000Z",)"
    R"("divisions":[{"id":"d","poolCount":3,"playoffQualifiersPerPool":2}],"teams":[],)"
    R"("pools":[],"poolMemberships":[],"matches":[])";

// `more` must be empty or begin with a comma. A member given here that kBare already has becomes a
// repeated one, which some cases rely on to override a value.
std::string bare(const std::string& more = "") { return std::string(kBare) + more + "}"; }

// `head` holds the members before exportedAt, without a trailing comma; leaving the version out of
// it gives an envelope with no version.
std::string envelope(const std::string& head, const std::string& tournament) {
  return "{" + head + R"(,"exportedAt":"2025-05-03T00:00:00.000Z","tournament":)" + tournament +
         "}";
}

TEST(TournamentExport, FileWrittenBySystemReadsBackEqualAndIgnoresExportedAt) {
  Result<Tournament> t = parseTournamentExport(bare(R"(,"playoffMatches":[],"standingsDraws":{})"));
  ASSERT_TRUE(t.ok()) << t.error();
  Result<TournamentExport> e = createTournamentExport(t.value(), "2025-05-03T14:00:00.000Z");
  ASSERT_TRUE(e.ok());
  const std::string file = exportText(e.value(), 2);
  // Pins the member order and the two-space indent of a backup file, down to the first member of
  // the nested tournament.
  EXPECT_TRUE(
      file.starts_with("{\n  \"format\": \"meloran\",\n  \"schemaVersion\": 1,\n  \"exportedAt\": "
                       "\"2025-05-03T14:00:00.000Z\",\n  \"tournament\": {\n    \"id\": \"t1\",\n"))
      << file;
  EXPECT_NE(file.back(), '\n');
  Result<Tournament> back = parseTournamentExport(file);
  ASSERT_TRUE(back.ok());
  // Only the tournament is compared: parsing returns no envelope, so exportedAt is not carried
  // back.
  EXPECT_EQ(tournamentToJson(back.value()), tournamentToJson(t.value()));
  const std::string payload = exportText(e.value(), 0);
  EXPECT_EQ(payload.find('\n'), std::string::npos);
  // Compares parsed values, so the two texts may differ in white space and nothing else that
  // matters to JSON.
  EXPECT_EQ(boost::json::parse(payload), boost::json::parse(file));
}

TEST(TournamentExport, CreatingAnExportOfAnInvalidRecordFailsWithItsSentence) {
  Tournament t = parseTournamentExport(bare(R"(,"playoffMatches":[],"standingsDraws":{})")).value();
  // A name made only of spaces counts as missing. The record was valid when read, so the failure
  // comes from creating the export.
  t.name = "  ";
  EXPECT_EQ(createTournamentExport(t, "x").error(), "Tournament export is missing a name.");
}

TEST(ParseTournamentExport, ReadingSentences) {
  const std::string valid = bare(R"(,"playoffMatches":[],"standingsDraws":{})");
  // The cases go from text that is not JSON, through values that are not objects, to wrong
  // versions and bad tournaments. An unknown tag such as "other" is read as a bare tournament,
  // hence the complaint about its id. In the last case the second courtCount takes the place of
  // the 4 in kBare.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "That file is not valid JSON."},
      {"{\"id\":", "That file is not valid JSON."},
      {"\x89PNG\r\n\x1a\n\xff\xfe", "That file is not valid JSON."},
      {"[]", "That file is not a valid tournament export."},
      {"12", "That file is not a valid tournament export."},
      {"null", "That file is not a valid tournament export."},
      {"\"text\"", "That file is not a valid tournament export."},
      {envelope(R"("format":"meloran","schemaVersion":2)", valid),
       "Unsupported tournament export schema version: 2."},
      {envelope(R"("format":"meloran")", valid),
       "Unsupported tournament export schema version: undefined."},
      {envelope(R"("format":"meloran","schemaVersion":"1")", valid),
       "Unsupported tournament export schema version: 1."},
      {envelope(R"("format":"kovarra","schemaVersion":null)", valid),
       "Unsupported tournament export schema version: null."},
      {envelope(R"("format":"kovarra","schemaVersion":true)", valid),
       "Unsupported tournament export schema version: true."},
      {envelope(R"("format":"kovarra","schemaVersion":1.5)", valid),
       "Unsupported tournament export schema version: 1.5."},
      {envelope(R"("format":"kovarra","schemaVersion":[1,2])", valid),
       "Unsupported tournament export schema version: [1,2]."},
      {R"({"format":"meloran","schemaVersion":1})",
       "Tournament export must contain a tournament object."},
      {envelope(R"("format":"meloran","schemaVersion":1)", "[]"),
       "Tournament export must contain a tournament object."},
      {envelope(R"("format":"meloran","schemaVersion":1)", bare()),
       "Tournament export has invalid playoff matches."},
      {R"({"format":"other","schemaVersion":1})", "Tournament export is missing an id."},
      {bare(R"(,"courtCount":1e400)"), "Tournament export has invalid court count."},
  };
  for (const Case& c : cases) {
    Result<Tournament> r = parseTournamentExport(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.message) << c.text;
  }
}

TEST(ParseTournamentExport, KovarraTaggedEnvelopeReadsLikeMeloran) {
  const std::string t = bare(R"(,"playoffMatches":[],"standingsDraws":{})");
  // The two texts differ in the tag and in writing the version as 1 or 1.0; neither may affect the
  // records.
  Result<Tournament> a =
      parseTournamentExport(envelope(R"("format":"kovarra","schemaVersion":1)", t));
  Result<Tournament> b =
      parseTournamentExport(envelope(R"("format":"meloran","schemaVersion":1.0)", t));
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(tournamentToJson(a.value()), tournamentToJson(b.value()));
}

TEST(ParseTournamentExport, BareTournamentGetsEmptyListsAndLegacyUpgrades) {
  // Covers lists that are absent, lists that are null, and an unknown format tag, which does not
  // make the object an envelope.
  for (const std::string& text : {bare(), bare(R"(,"playoffMatches":null,"standingsDraws":null)"),
                                  bare(R"(,"format":"unknown")")}) {
    Result<Tournament> r = parseTournamentExport(text);
    ASSERT_TRUE(r.ok()) << r.error();
    const std::string out = tournamentToJson(r.value());
    EXPECT_NE(out.find(R"("playoffMatches":[],"standingsDraws":{})"), std::string::npos) << out;
    // The older count is per pool and the upgraded one is for the division: 3 pools with 2
    // qualifiers each give 6 playoff teams.
    EXPECT_NE(out.find(R"({"id":"d","poolCount":3,"playoffTeamCount":6})"), std::string::npos);
    EXPECT_EQ(r.value().id, "t1");
    EXPECT_EQ(r.value().updatedAt, "2025-05-02T10:00:00.000Z");
  }
}

TEST(ParseTournamentExport, HostileTextsEndInASentence) {
  // Nothing closes these brackets, so the text is invalid at any depth limit; the point is that it
  // ends in a failure and not in exhausted stack.
  std::string deep(100000, '[');
  // Puts a 50 MiB string before the tournament's own members; substr(1) drops the opening brace
  // that bare() supplies, as one is already written.
  const std::string huge = "{\"pad\":\"" + std::string(50 * 1024 * 1024, 'x') + "\"," +
                           bare(R"(,"playoffMatches":[],"standingsDraws":{})").substr(1);
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {deep, "That file is not valid JSON."},
      {std::string("{\"id\":\"\xff\xfe\"}"), "That file is not valid JSON."},
      {"{\"a\":1e400}", "Tournament export is missing an id."},
  };
  for (const Case& c : cases) {
    Result<Tournament> r = parseTournamentExport(c.text);
    ASSERT_FALSE(r.ok());
    // Prints only the first 40 characters, since the deep case is 100000 long.
    EXPECT_EQ(r.error(), c.message) << c.text.substr(0, 40);
  }
  Result<Tournament> big = parseTournamentExport(huge);
  ASSERT_TRUE(big.ok()) << big.error();
  // An unknown member is kept in `extra`, and its full length shows that nothing was cut off.
  EXPECT_EQ(big.value().extra.at("pad").as_string().size(), 50u * 1024 * 1024);
}

TEST(ParseTournamentExport, LoneSurrogateEscapeReadsAsReplacementCharacter) {
  Result<Tournament> r = parseTournamentExport(
      bare(R"(,"name":"Open \ud800","playoffMatches":[],"standingsDraws":{})"));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value().name, "Open \xEF\xBF\xBD");
}

// The envelope is read straight into records where it has its common form
// and through the parsed tree otherwise; both must answer alike.
TEST(ParseTournamentExport, EnvelopesReadAsTheParsedTreeReadsThem) {
  const std::string full = bare(R"(,"playoffMatches":[],"standingsDraws":{"k":0.25})");
  const std::string head = R"("format":"kovarra","schemaVersion":1)";
  // The first three suit the direct reader; the rest each break one of its conditions or hold a
  // tournament that may be refused. A new condition in the direct reader should get a case here.
  const std::string cases[] = {
      envelope(head, full),
      envelope(R"("format":"meloran","schemaVersion":1.0)", full),
      envelope(head + R"(,"note":[1,{"a":"b"}])", full),
      envelope(head + R"(,"note":tru)", full),                    // not JSON
      envelope(head + R"(,"schemaVersion":1)", full),             // a repeated member
      envelope(head, full) + " x",                                // text after it
      envelope(R"("format":"kovarra","schemaVersion":2)", full),  // another version
      envelope(R"("format":"kovarra")", full),                    // no version
      envelope(head, "[]"),
      envelope(head, "null"),
      envelope(head, bare(R"(,"playoffMatches":[])")),  // no standings draws
      envelope(head, bare(R"(,"playoffMatches":[],"standingsDraws":{},"name":"again")")),
      envelope(R"("schemaVersion":1,"format":"kovarra")", full),  // the tag not first
  };
  for (const std::string& text : cases) {
    Result<Tournament> direct = parseTournamentExport(text);
    // Preset to the sentence parseTournamentExport gives for text that does not parse, so it
    // stands when the parser below reports an error.
    Result<Tournament> tree = Failure{"That file is not valid JSON."};
    boost::json::error_code error;
    // The overload with an error code reports bad text through `error` instead of throwing.
    boost::json::value v = boost::json::parse(text, error);
    if (!error) tree = readTournamentExport(v);
    // Checked before the contents, because value() and error() each suit only one of the outcomes.
    ASSERT_EQ(direct.ok(), tree.ok()) << text;
    if (direct.ok()) {
      EXPECT_EQ(tournamentToJson(direct.value()), tournamentToJson(tree.value())) << text;
    } else {
      EXPECT_EQ(direct.error(), tree.error()) << text;
    }
  }
}

TEST(ReadBackupBytes, DropsAByteOrderMark) {
  // EF BB BF is the byte-order mark in UTF-8; left in place, it would come before the opening
  // brace and the text would not be JSON.
  Result<Tournament> r =
      readBackupBytes("\xEF\xBB\xBF" + bare(R"(,"playoffMatches":[],"standingsDraws":{})"));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value().name, "Spring Open");
}

TEST(FileNames, SlugKeepsAsciiLettersAndDigits) {
  // Names with no ASCII letter or digit fall back to "tournament". In "Été Open 2025" the accented
  // letters count as separators, so only the "t" of the first word is left.
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"Saturday Pickleball Classic", "saturday-pickleball-classic.tournament"},
      {"  --!!--  ", "tournament.tournament"},
      {"", "tournament.tournament"},
      {"Été Open 2025", "t-open-2025.tournament"},
      {"  Spring   Fling: 3.5+ ", "spring-fling-3-5.tournament"},
  };
  for (const Case& c : cases) EXPECT_EQ(exportFileName(c.name), c.file) << c.name;
  EXPECT_EQ(fileSlug("Club Night #4"), "club-night-4");
}

}  // namespace
}  // namespace kovarra
