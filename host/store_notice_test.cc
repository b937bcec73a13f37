/*
 * Tests which answered commands lead to a store-changed script, and what that script says exactly.
 * The fixture sends each command through a real bridge on a temporary database and hands the
 * answer to storeChangedScript, so the SQL outcome decides whether a notice exists. Two further
 * tests skip the bridge and pass a made-up answer, to look at the database name alone.
 */
#include "host/store_notice.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "host/bridge.h"
#include "host/settings.h"
#include "host/test_folder.h"

namespace kovarra::host {
namespace {

namespace json = boost::json;

// The whole script is compared as text, so the spacing and the compact form of the serialized
// detail are part of what is expected.
constexpr char kAnnounced[] =
    R"js(window.dispatchEvent(new CustomEvent("kovarra:store-changed", {"detail":{"db":"sqlite:meloran.db"}}));)js";

// Commands run through a real bridge on a real database, each answer then
// asked whether it is announced.
class StoreNoticeTest : public ::testing::Test {
 protected:
  // Takes the same path as bridgeMessage in window.cc: the database name comes from the arguments,
  // not from the answer.
  std::optional<std::string> notice(std::string_view command, std::string_view arguments) {
    const json::object args = json::parse(arguments).as_object();
    return storeChangedScript(command, commandDatabase(args),
                              bridge_.call(Permissions::mainWindow(), command, args));
  }

  // Declared before bridge_, which reads its path on construction; being destroyed in reverse
  // order, the bridge is gone before the folder is removed.
  TestFolder folder_;
  SqlBridge bridge_{folder_.path(),
                    {{std::string(kTournamentDatabase),
                      {kTournamentMigrations.begin(), kTournamentMigrations.end()}}}};
};

TEST_F(StoreNoticeTest, OnlyWritesThatChangedARowAreAnnounced) {
  // Applies the migrations first, as the cases below need the tournaments table.
  ASSERT_TRUE(bridge_.preload().ok());
  constexpr std::string_view kInsert =
      R"j({"db":"sqlite:meloran.db","query":"INSERT INTO tournaments VALUES (?, ?, ?, ?, ?)",
           "values":["t1","Open","2025-01-01T00:00:00.000Z",1,"{}"]})j";
  struct Case {
    std::string_view what;
    std::string_view command;
    std::string_view args;
    bool announced;
  };
  // The order matters, since all cases share one database: the first insert makes row t1, the
  // second fails on its primary key, and the last delete finds t1 still there to remove.
  const Case cases[] = {
      {"an insert", "plugin:sql|execute", kInsert, true},
      {"the same insert again, refused", "plugin:sql|execute", kInsert, false},
      {"an update of the row", "plugin:sql|execute",
       R"j({"db":"sqlite:meloran.db","query":"UPDATE tournaments SET name = ? WHERE id = ?",
            "values":["Spring","t1"]})j",
       true},
      {"a delete of no row", "plugin:sql|execute",
       R"j({"db":"sqlite:meloran.db","query":"DELETE FROM tournaments WHERE id = ?",
            "values":["none"]})j",
       false},
      {"a read", "plugin:sql|select",
       R"j({"db":"sqlite:meloran.db","query":"SELECT id FROM tournaments","values":[]})j", false},
      {"a load", "plugin:sql|load", R"j({"db":"sqlite:meloran.db"})j", false},
      {"a write to a database not loaded", "plugin:sql|execute",
       R"j({"db":"sqlite:other.db","query":"DELETE FROM tournaments","values":[]})j", false},
      {"a delete of the row", "plugin:sql|execute",
       R"j({"db":"sqlite:meloran.db","query":"DELETE FROM tournaments WHERE id = ?",
            "values":["t1"]})j",
       true},
  };
  for (const Case& c : cases) {
    std::optional<std::string> script = notice(c.command, c.args);
    EXPECT_EQ(script.has_value(), c.announced) << c.what;
    if (script) {
      EXPECT_EQ(*script, kAnnounced) << c.what;
    }
  }
}

TEST(StoreNoticeScriptTest, AWriteNamingNoDatabaseIsNotAnnounced) {
  // The answer reports one changed row, so the missing name is the sole reason for silence.
  const Result<json::value> answer = json::value(json::parse("[1,0]"));
  EXPECT_EQ(storeChangedScript("plugin:sql|execute", commandDatabase(json::object()), answer),
            std::nullopt);
}

// The quote in the name must come out as \" and so cannot end the string early, while the slash of
// </script> stays as it is.
TEST(StoreNoticeScriptTest, TheDatabaseNameIsWrittenAsAString) {
  const json::object args = json::parse(R"j({"db":"sqlite:a\"b</script>.db"})j").as_object();
  const Result<json::value> answer = json::value(json::parse("[1,0]"));
  EXPECT_EQ(
      storeChangedScript("plugin:sql|execute", commandDatabase(args), answer),
      R"js(window.dispatchEvent(new CustomEvent("kovarra:store-changed", {"detail":{"db":"sqlite:a\"b</script>.db"}}));)js");
}

}  // namespace
}  // namespace kovarra::host
