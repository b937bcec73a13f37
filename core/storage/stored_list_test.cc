/*
 * Checks reading and writing of the stored list against texts built by hand. The helper record()
 * supplies a minimal tournament, and idsOf() reduces a result to its ids so that order and count
 * show in one comparison. The tests cover the current envelope, the older array, the empty store
 * and the sentence for each refused shape.
 */
#include "core/storage/stored_list.h"

#include <gtest/gtest.h>

#include "core/model/record_json.h"

namespace kovarra {
namespace {

// Keeps the member order that writing emits, so text made from it can be compared byte for byte.
// An empty `lists` leaves out playoffMatches and standingsDraws, which is the older bare form.
std::string record(const char* id,
                   const std::string& lists = R"(,"playoffMatches":[],"standingsDraws":{})") {
  return std::string(R"({"id":")") + id +
         R"(","name":"N","date":"2025-05-03","location":"","courtCount":2,"createdAt":"c",)"
         R"("updatedAt":"u","divisions":[],"teams":[],"pools":[],"poolMemberships":[],)"
         R"("matches":[])" +
         lists + "}";
}

std::vector<std::string> idsOf(const std::vector<Tournament>& ts) {
  std::vector<std::string> ids;
  for (const Tournament& t : ts) ids.push_back(t.id);
  return ids;
}

// The ids run "b" then "a" so that a reader or writer that sorted them would be caught.
TEST(StoredList, CurrentFormRoundTripsInOrder) {
  const std::string text = R"({"format":"kovarra","schemaVersion":1,"tournaments":[)" +
                           record("b") + "," + record("a") + "]}";
  Result<std::vector<Tournament>> read = readStoredTournaments(text);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(idsOf(read.value()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(writeStoredTournaments(read.value()), text);
}

TEST(StoredList, LegacyListReadsEachElementAsABackupFile) {
  // Mixes both element forms the older list may hold: a bare record without the two later lists,
  // and a full envelope.
  const std::string text = "[" + record("x", "") +
                           R"(,{"format":"meloran","schemaVersion":1,"tournament":)" + record("y") +
                           "}]";
  Result<std::vector<Tournament>> read = readStoredTournaments(text);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(idsOf(read.value()), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(read.value()[0].playoffMatches.empty());
}

TEST(StoredList, EmptyTextIsAnEmptyStore) {
  Result<std::vector<Tournament>> read = readStoredTournaments("");
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read.value().empty());
  EXPECT_EQ(writeStoredTournaments({}),
            R"({"format":"kovarra","schemaVersion":1,"tournaments":[]})");
}

TEST(StoredList, ReadingSentences) {
  const std::string unsupported =
      "Saved tournament data uses an unsupported schema. Export a backup before continuing.";
  // The failures come from three stages: parsing, the outer shape, then the single record. A
  // record without its later lists is refused inside the envelope, though the same record passes
  // in an older array. The valid record before `[]` shows that one bad element refuses the whole
  // list.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"{oops", "Saved tournament data is not valid JSON. Exported backups are still available."},
      {"   ", "Saved tournament data is not valid JSON. Exported backups are still available."},
      {"7", "Saved tournament data has an invalid format."},
      {"null", "Saved tournament data has an invalid format."},
      {"\"kovarra\"", "Saved tournament data has an invalid format."},
      {R"({"format":"kovarra","schemaVersion":2,"tournaments":[]})", unsupported},
      {R"({"format":"meloran","schemaVersion":1,"tournaments":[]})", unsupported},
      {R"({"format":"kovarra","schemaVersion":1,"tournaments":{}})", unsupported},
      {R"({"format":"kovarra","schemaVersion":1})", unsupported},
      {"[1]", "That file is not a valid tournament export."},
      {"[" + record("a") + ",[]]", "That file is not a valid tournament export."},
      {R"({"format":"kovarra","schemaVersion":1,"tournaments":[)" + record("a", "") + "]}",
       "Tournament export has invalid playoff matches."},
      {R"({"format":"kovarra","schemaVersion":1,"tournaments":[5]})",
       "Tournament export must contain a tournament object."},
  };
  for (const Case& c : cases) {
    Result<std::vector<Tournament>> read = readStoredTournaments(c.text);
    // Stops the test here, as error() is only meaningful on a failed result.
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_EQ(read.error(), c.message) << c.text;
  }
}

}  // namespace
}  // namespace kovarra
