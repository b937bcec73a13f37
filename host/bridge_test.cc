/*
 * Exercises SqlBridge and readBridgeCall through their public functions, with databases created in
 * a test folder and answers compared as serialized JSON or exact failure texts. The BridgeTest
 * fixture gives each test its own folder and bridge and sends commands with the window's
 * permissions unless a test passes others. Tests that need different limits or a different folder
 * build their own bridge. Most refusals are tables of cases run in a loop, so a new case is one
 * more row. A change to a failure text in the bridge or the database layer has to be matched here.
 */
#include "host/bridge.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "host/settings.h"
#include "host/test_folder.h"

namespace kovarra::host {
namespace {

namespace json = boost::json;

// The one declared database, with the program's own migrations, so the tests run on the real
// schema. The test texts spell its name out as "sqlite:meloran.db", so they depend on the value of
// kTournamentDatabase.
std::vector<DatabaseDeclaration> declarations() {
  return {{std::string(kTournamentDatabase),
           {kTournamentMigrations.begin(), kTournamentMigrations.end()}}};
}

// Parsing throws on malformed JSON, and as_object throws on anything but an object, so a mistyped
// test text stops here and never reaches the bridge.
json::object args(std::string_view text) { return json::parse(text).as_object(); }

class BridgeTest : public ::testing::Test {
 protected:
  // The default is the window's permission set; tests of close pass their own.
  Result<json::value> call(std::string_view command, std::string_view arguments,
                           const Permissions& permissions = Permissions::mainWindow()) {
    return bridge_.call(permissions, command, args(arguments));
  }
  std::string answer(std::string_view command, std::string_view arguments) {
    Result<json::value> result = call(command, arguments);
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function. After a
    // failure the helper returns an empty string, so the caller's comparison fails as well.
    EXPECT_TRUE(result.ok()) << command << " " << arguments << ": "
                             << (result.ok() ? "" : result.error());
    return result.ok() ? json::serialize(result.value()) : "";
  }

  TestFolder folder_;
  // Declared after folder_ because its initializer reads the folder's path. Members are destroyed
  // in reverse order, so the bridge goes before the folder does.
  SqlBridge bridge_{folder_.path(), declarations()};
};

TEST_F(BridgeTest, PreloadCreatesTheDatabaseFileInTheFolder) {
  ASSERT_TRUE(bridge_.preload().ok());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.path() / "meloran.db"));
  // The select succeeds without a load command because preload has already put the database in the
  // open map. The zero count also shows that the migrations created the table.
  EXPECT_EQ(
      answer(
          "plugin:sql|select",
          R"j({"db":"sqlite:meloran.db","query":"SELECT count(*) AS n FROM tournaments","values":[]})j"),
      R"j([{"n":0}])j");
}

TEST_F(BridgeTest, TheWindowCanLoadExecuteAndSelect) {
  // There is no preload in this test, so this load is what opens the file. The second one finds
  // the name already open and gives the same answer.
  EXPECT_EQ(answer("plugin:sql|load", R"j({"db":"sqlite:meloran.db"})j"),
            R"j("sqlite:meloran.db")j");
  EXPECT_EQ(answer("plugin:sql|load", R"j({"db":"sqlite:meloran.db"})j"),
            R"j("sqlite:meloran.db")j");
  // The answer is rows affected, then last row id: one insert into a fresh table gives [1,1].
  EXPECT_EQ(
      answer("plugin:sql|execute",
             R"j({"db":"sqlite:meloran.db","query":"INSERT INTO tournaments VALUES (?, ?, ?, ?, ?)",
                       "values":["t1","Open","2025-01-01T00:00:00.000Z",1,"{}"]})j"),
      "[1,1]");
  EXPECT_EQ(
      answer(
          "plugin:sql|select",
          R"j({"db":"sqlite:meloran.db","query":"SELECT id, schema_version FROM tournaments WHERE id = ?",
                       "values":["t1"]})j"),
      R"j([{"id":"t1","schema_version":1}])j");
  // values may be left out when a statement has no placeholder.
  EXPECT_EQ(
      answer("plugin:sql|select", R"j({"db":"sqlite:meloran.db","query":"SELECT 1 AS one"})j"),
      R"j([{"one":1}])j");
}

TEST_F(BridgeTest, CommandsOutsideTheWindowsPermissionsFailWithAText) {
  ASSERT_TRUE(bridge_.preload().ok());
  struct Case {
    std::string_view command;
    std::string_view error;
  };
  // The permission check comes before the arguments are read, so a valid db makes no difference.
  // Names are compared exactly, which is why the upper-case select is refused, and the empty name
  // leaves two spaces in its text.
  const Case cases[] = {
      {"plugin:sql|close", "command plugin:sql|close is not allowed"},
      {"plugin:sql|drop", "command plugin:sql|drop is not allowed"},
      {"plugin:fs|read", "command plugin:fs|read is not allowed"},
      {"", "command  is not allowed"},
      {"PLUGIN:SQL|SELECT", "command PLUGIN:SQL|SELECT is not allowed"},
  };
  for (const Case& c : cases) {
    Result<json::value> result = call(c.command, R"j({"db":"sqlite:meloran.db"})j");
    ASSERT_FALSE(result.ok()) << c.command;
    EXPECT_EQ(result.error(), c.error);
  }
  // The window's refusal left the database open.
  EXPECT_EQ(
      answer("plugin:sql|select", R"j({"db":"sqlite:meloran.db","query":"SELECT 2 AS two"})j"),
      R"j([{"two":2}])j");
}

TEST_F(BridgeTest, CloseExistsForTheProgramAndAnswersWhetherItClosedADatabase) {
  // A caller's set decides what it may do: this one adds close and has no execute.
  const Permissions program({"plugin:sql|load", "plugin:sql|select", "plugin:sql|close"});
  ASSERT_TRUE(bridge_.preload().ok());
  // The order matters, as each step sees the map the previous one left. A name that was never open
  // answers false, the first close of the open database answers true, and the repeat answers
  // false. The last step gives no name and finds nothing left to close.
  const std::pair<std::string_view, std::string_view> steps[] = {
      {R"j({"db":"sqlite:other.db"})j", "false"},
      {R"j({"db":"sqlite:meloran.db"})j", "true"},
      {R"j({"db":"sqlite:meloran.db"})j", "false"},
      {R"j({})j", "false"},
  };
  for (const auto& [arguments, closed] : steps) {
    Result<json::value> result = call("plugin:sql|close", arguments, program);
    ASSERT_TRUE(result.ok()) << arguments;
    EXPECT_EQ(json::serialize(result.value()), closed) << arguments;
  }
  // Select does not reopen a closed database; only a load or preload does.
  Result<json::value> afterClose =
      call("plugin:sql|select", R"j({"db":"sqlite:meloran.db","query":"SELECT 1"})j", program);
  ASSERT_FALSE(afterClose.ok());
  EXPECT_EQ(afterClose.error(), "database sqlite:meloran.db is not loaded");
  // Loading opens it again; closing with no name closes every database.
  ASSERT_TRUE(call("plugin:sql|load", R"j({"db":"sqlite:meloran.db"})j", program).ok());
  Result<json::value> all = call("plugin:sql|close", "{}", program);
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(json::serialize(all.value()), "true");
}

TEST_F(BridgeTest, BadArgumentsAndUnknownDatabasesFailWithAText) {
  ASSERT_TRUE(bridge_.preload().ok());
  struct Case {
    std::string_view command;
    std::string_view arguments;
    std::string_view error;
  };
  // Each row fails at a different check. Names with a path in them fail as undeclared, because a
  // load compares the whole name with the declarations, while a select on an unknown name fails as
  // not loaded. The query is read before the values, so the last two rows need a valid query to
  // reach the list check, and their statements never run.
  const Case cases[] = {
      {"plugin:sql|load", R"j({})j", "argument db must be text"},
      {"plugin:sql|load", R"j({"db":7})j", "argument db must be text"},
      {"plugin:sql|load", R"j({"db":"sqlite:other.db"})j",
       "database sqlite:other.db is not declared by this program"},
      {"plugin:sql|load", R"j({"db":"sqlite:../meloran.db"})j",
       "database sqlite:../meloran.db is not declared by this program"},
      {"plugin:sql|load", R"j({"db":"sqlite:/etc/passwd"})j",
       "database sqlite:/etc/passwd is not declared by this program"},
      {"plugin:sql|select", R"j({"db":"sqlite:other.db","query":"SELECT 1"})j",
       "database sqlite:other.db is not loaded"},
      {"plugin:sql|select", R"j({"db":"sqlite:meloran.db"})j", "argument query must be text"},
      {"plugin:sql|execute", R"j({"db":"sqlite:meloran.db","query":["DELETE"]})j",
       "argument query must be text"},
      {"plugin:sql|execute", R"j({"db":"sqlite:meloran.db","query":"SELECT ?","values":"x"})j",
       "argument values must be a list"},
      {"plugin:sql|execute", R"j({"db":"sqlite:meloran.db","query":"SELECT ?","values":{"0":1}})j",
       "argument values must be a list"},
  };
  for (const Case& c : cases) {
    Result<json::value> result = call(c.command, c.arguments);
    ASSERT_FALSE(result.ok()) << c.arguments;
    EXPECT_EQ(result.error(), c.error) << c.arguments;
  }
  // The refused load of this name must not have created its file.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "other.db"));
}

// Statements a hostile page might send, through the window's bridge: each is
// refused with its text and the stored data stays as it was.
TEST_F(BridgeTest, HostileStatementsAreRefusedWithAText) {
  ASSERT_TRUE(bridge_.preload().ok());
  // Gives the update and delete cases below a row they could change; answer also reports a failure
  // if the insert is refused.
  answer(
      "plugin:sql|execute",
      R"j({"db":"sqlite:meloran.db","query":"INSERT INTO tournaments VALUES ('t1','Open','u',1,'{}')"})j");
  struct Case {
    std::string_view command;
    std::string_view query;
    std::string_view error;
  };
  // The refusals come in three kinds: a function outside the allowed ones, named in the text; an
  // action answered with "not authorized"; and a write sent through select, which runs on the
  // read-only connection. In the first row hex wraps another refused function, and the expected
  // text names the outer one.
  const Case cases[] = {
      {"select", "SELECT hex(fts3_tokenizer('simple')) AS a",
       "the SQL function hex is not allowed"},
      {"select", "SELECT fts3_tokenizer('simple') AS a",
       "the SQL function fts3_tokenizer is not allowed"},
      {"execute", "SELECT fts3_tokenizer('evil', x'4141414141414141')",
       "the SQL function fts3_tokenizer is not allowed"},
      {"select", "SELECT load_extension('/tmp/evil.so')",
       "the SQL function load_extension is not allowed"},
      {"select", "SELECT zeroblob(10000000) AS z", "the SQL function zeroblob is not allowed"},
      {"select", "SELECT randomblob(10000000) AS z", "the SQL function randomblob is not allowed"},
      {"select", "SELECT printf('%.*c', 100000000, 'x') AS p",
       "the SQL function printf is not allowed"},
      {"select", "SELECT sqlite_version() AS v", "the SQL function sqlite_version is not allowed"},
      {"execute", "UPDATE tournaments SET payload = upper(payload)",
       "the SQL function upper is not allowed"},
      {"execute", "ATTACH DATABASE '/tmp/elsewhere.db' AS other", "not authorized"},
      {"execute", "PRAGMA writable_schema = ON", "not authorized"},
      {"select", "DELETE FROM tournaments", "attempt to write a readonly database"},
  };
  for (const Case& c : cases) {
    // Built as an object instead of parsed from text, so a query needs no JSON escaping.
    json::object arguments{{"db", "sqlite:meloran.db"}, {"query", c.query}};
    Result<json::value> result = bridge_.call(
        Permissions::mainWindow(), std::string("plugin:sql|") + std::string(c.command), arguments);
    ASSERT_FALSE(result.ok()) << c.query;
    EXPECT_EQ(result.error(), c.error) << c.query;
  }
  // The row still has its id and its original payload, so neither the update nor the delete took
  // effect.
  EXPECT_EQ(answer("plugin:sql|select",
                   R"j({"db":"sqlite:meloran.db","query":"SELECT id, payload FROM tournaments"})j"),
            R"j([{"id":"t1","payload":"{}"}])j");
}

// A statement runs for a limited time, and a result crosses up to a limited
// number of rows and bytes; the desk's own statements stay well inside.
TEST(BridgeLimitsTest, LongStatementsAndLargeResultsAreStoppedWithAText) {
  TestFolder folder;
  // Small limits keep the test quick and its cases short: 300 milliseconds, which the failure text
  // gives as 0.3 seconds, 1000 rows and 65536 bytes.
  StatementLimits limits;
  limits.time = std::chrono::milliseconds(300);
  limits.rows = 1000;
  limits.bytes = 64 * 1024;
  SqlBridge bridge(folder.path(), declarations(), limits);
  ASSERT_TRUE(bridge.preload().ok());
  // The recursion has no LIMIT, and count(*) would give its single row only at the end, so the row
  // and byte limits cannot stop it; the time limit has to.
  const std::string endless =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";
  struct Case {
    std::string_view command;
    std::string query;
    std::string_view error;
  };
  // The time limit is tried on both commands, and on a write whose subquery never ends. The row
  // case produces 1001 rows, one over the cap. In the byte case, 2048 hex digits make a blob of
  // 1024 bytes; 20 rows hold 20480 raw bytes, under 65536, so the expected refusal depends on the
  // size being counted in a larger form than the raw blob.
  const Case cases[] = {
      {"select", endless, "the statement ran longer than 0.3 seconds and was stopped"},
      {"execute", endless, "the statement ran longer than 0.3 seconds and was stopped"},
      {"execute",
       "DELETE FROM tournaments WHERE id IN (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
       "SELECT i + 1 FROM n) SELECT i FROM n)",
       "the statement ran longer than 0.3 seconds and was stopped"},
      {"select",
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 1001) SELECT i FROM n",
       "the result is larger than the bridge returns (at most 1000 rows and 65536 bytes)"},
      {"select",
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 20) "
       "SELECT x'" +
           std::string(2 * 1024, 'a') + "' AS b FROM n",
       "the result is larger than the bridge returns (at most 1000 rows and 65536 bytes)"},
  };
  for (const Case& c : cases) {
    json::object arguments{{"db", "sqlite:meloran.db"}, {"query", c.query}};
    Result<json::value> result = bridge.call(
        Permissions::mainWindow(), std::string("plugin:sql|") + std::string(c.command), arguments);
    // Only the first 80 characters are printed, since the blob query is over 2000 characters long.
    ASSERT_FALSE(result.ok()) << c.query.substr(0, 80);
    EXPECT_EQ(result.error(), c.error) << c.query.substr(0, 80);
  }
  // Just inside the caps, and the connection is usable after a stop.
  json::object inside{{"db", "sqlite:meloran.db"},
                      {"query",
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 1000) "
                       "SELECT count(*) AS c FROM n"}};
  // The 1000 rows are counted inside SQLite, so a single row is returned.
  Result<json::value> counted = bridge.call(Permissions::mainWindow(), "plugin:sql|select", inside);
  ASSERT_TRUE(counted.ok()) << counted.error();
  EXPECT_EQ(json::serialize(counted.value()), R"([{"c":1000}])");
}

TEST(BridgeCallTest, MessagesAreReadAsANameAndAnArgumentObject) {
  struct Case {
    std::string_view message;
    std::string_view command;  // empty when the message is refused
    std::string_view args;
  };
  // Absent and null args both become an empty object, while a list is refused. A message must be
  // an object whose command is text; a bare string, a list or null is not enough.
  const Case cases[] = {
      {R"j({"command":"plugin:sql|load","args":{"db":"sqlite:meloran.db"}})j", "plugin:sql|load",
       R"j({"db":"sqlite:meloran.db"})j"},
      {R"j({"command":"plugin:sql|close"})j", "plugin:sql|close", "{}"},
      {R"j({"command":"plugin:sql|close","args":null})j", "plugin:sql|close", "{}"},
      {R"j({"command":7,"args":{}})j", "", ""},
      {R"j({"args":{}})j", "", ""},
      {R"j({"command":"x","args":[1]})j", "", ""},
      {R"j(["plugin:sql|load"])j", "", ""},
      {R"j("plugin:sql|load")j", "", ""},
      {"null", "", ""},
  };
  for (const Case& c : cases) {
    Result<BridgeCall> call = readBridgeCall(json::parse(c.message));
    // An empty expected command marks a message that must be refused, so success has to coincide
    // with a non-empty one.
    ASSERT_EQ(call.ok(), !c.command.empty()) << c.message;
    if (!call.ok()) continue;
    EXPECT_EQ(call.value().command, c.command);
    EXPECT_EQ(json::serialize(call.value().args), c.args);
  }
}

TEST(BridgePreloadTest, AFolderThatCannotBeWrittenStopsTheStart) {
  TestFolder folder;
  // The parent folders do not exist, so the database file cannot be created. Constructing the
  // bridge is still fine, because it opens nothing until preload.
  SqlBridge bridge(folder.path() / "no" / "such" / "folder", declarations());
  Status preloaded = bridge.preload();
  ASSERT_FALSE(preloaded.ok());
  // Checks only that the text names the file, leaving the rest of the wording free.
  EXPECT_NE(preloaded.error().find("meloran.db"), std::string::npos) << preloaded.error();
}

}  // namespace
}  // namespace kovarra::host
