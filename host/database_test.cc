/*
 * Tests Database against real SQLite files in a test folder: migrations, conversion of values,
 * answers of execute and select, and refused statements. The fixture's open() and file() use one
 * path, so a test can reopen its database or look at it from outside. Checks on what is really in
 * the file go through RawFile, a plain read-only connection without the bridge's guard. Many tests
 * are tables of cases run in a loop, with the query or values printed when one fails.
 */
#include "host/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "host/settings.h"
#include "host/test_folder.h"

namespace kovarra::host {
namespace {

namespace json = boost::json;

// as_array throws if the text is not a JSON array, so a mistyped case cannot pass unnoticed.
json::array values(std::string_view text) { return json::parse(text).as_array(); }

// Opens the file with SQLite directly, as another program would.
struct RawFile {
  explicit RawFile(const std::filesystem::path& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  ~RawFile() { sqlite3_close(db); }
  // Joins the first column of the rows with "|", so two rows 1 and 2 give "1|2", and a null value
  // reads "NULL". If the statement does not compile, SQLite's message is returned instead, so the
  // comparison fails and shows the reason.
  std::string text(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!out.empty()) out += "|";
      const unsigned char* value = sqlite3_column_text(stmt, 0);
      out += value != nullptr ? reinterpret_cast<const char*>(value) : "NULL";
    }
    sqlite3_finalize(stmt);
    return out;
  }
  sqlite3* db = nullptr;
};

class DatabaseTest : public ::testing::Test {
 protected:
  // A failed opening is recorded here and gives null. Tests wrap the result in ASSERT_TRUE to stop
  // before using it.
  std::unique_ptr<Database> open(std::span<const Migration> migrations = kTournamentMigrations) {
    Result<std::unique_ptr<Database>> db = Database::open(file(), migrations);
    EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error());
    return db.ok() ? std::move(db).value() : nullptr;
  }
  // The same path on each call, which lets repeated open() calls within a test act as restarts of
  // the program.
  std::filesystem::path file() const { return folder_.path() / "meloran.db"; }

  TestFolder folder_;
};

TEST_F(DatabaseTest, OpeningCreatesTheTournamentsTableAndItsIndex) {
  // The returned Database is a temporary, so both of its connections are closed before RawFile
  // opens the file.
  ASSERT_TRUE(open());
  RawFile raw(file());
  EXPECT_EQ(raw.text("SELECT name FROM pragma_table_info('tournaments') ORDER BY cid"),
            "id|name|updated_at|schema_version|payload");
  // Packs type, NOT NULL flag and primary key position into one text per column: "TEXT 1 1" is
  // `id`, a required text and the key. notnull is quoted because it is also an SQL operator.
  EXPECT_EQ(raw.text("SELECT type || ' ' || \"notnull\" || ' ' || pk FROM "
                     "pragma_table_info('tournaments') ORDER BY cid"),
            "TEXT 1 1|TEXT 1 0|TEXT 1 0|INTEGER 1 0|TEXT 1 0");
  EXPECT_EQ(raw.text("SELECT sql FROM sqlite_schema WHERE name = 'tournaments_updated_at_idx'"),
            "CREATE INDEX tournaments_updated_at_idx ON tournaments(updated_at DESC)");
  EXPECT_EQ(raw.text("SELECT version || ' ' || description FROM kovarra_migrations"),
            "1 create tournaments table");
  // Asked over a fresh connection that sets no mode itself, so "wal" shows that the mode was
  // stored in the file.
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

// A migration that is not safe to run twice: a second run would fail or add
// a second row.
constexpr Migration kCounted{1, "count runs",
                             "CREATE TABLE runs (n INTEGER); INSERT INTO runs VALUES (1);"};
// Has no IF NOT EXISTS, so a second run would fail the opening.
constexpr Migration kSecond{2, "add notes", "CREATE TABLE notes (text TEXT NOT NULL);"};

TEST_F(DatabaseTest, AMigrationIsAppliedOnceAcrossRestartsAndLaterOnesOnlyOnce) {
  const Migration first[] = {kCounted};
  for (int start = 0; start < 3; ++start) ASSERT_TRUE(open(first));
  // Listed in reverse, with version 1 already recorded by the openings above: migrate has to sort
  // the list, skip 1 and apply 2.
  const Migration both[] = {kSecond, kCounted};
  for (int start = 0; start < 2; ++start) ASSERT_TRUE(open(both));
  RawFile raw(file());
  // A second run of kCounted that got through would leave 2 here.
  EXPECT_EQ(raw.text("SELECT count(*) FROM runs"), "1");
  EXPECT_EQ(raw.text("SELECT version FROM kovarra_migrations ORDER BY version"), "1|2");
  EXPECT_EQ(raw.text("SELECT name FROM sqlite_schema WHERE name = 'notes'"), "notes");
}

TEST_F(DatabaseTest, AFailedMigrationLeavesNothingBehindAndFailsTheOpening) {
  // The first statement succeeds and the second fails, so there is a table for the rollback to
  // undo.
  const Migration broken[] = {
      {1, "half done", "CREATE TABLE half (n INTEGER); INSERT INTO nowhere VALUES (1);"}};
  Result<std::unique_ptr<Database>> db = Database::open(file(), broken);
  ASSERT_FALSE(db.ok());
  // apply puts the version and description in front, and the rest is SQLite's own message.
  EXPECT_EQ(db.error(), "migration 1 (half done) failed: no such table: nowhere");
  RawFile raw(file());
  EXPECT_EQ(raw.text("SELECT count(*) FROM sqlite_schema WHERE name = 'half'"), "0");
  // The bookkeeping table can be queried because migrate creates it before the transaction that
  // failed.
  EXPECT_EQ(raw.text("SELECT count(*) FROM kovarra_migrations"), "0");
}

TEST_F(DatabaseTest, AFolderThatCannotHoldTheFileFailsWithItsReason) {
  Result<std::unique_ptr<Database>> db =
      Database::open(folder_.path() / "missing" / "meloran.db", kTournamentMigrations);
  ASSERT_FALSE(db.ok());
  EXPECT_NE(db.error().find("cannot open"), std::string::npos) << db.error();
}

TEST_F(DatabaseTest, SelectGivesRowsOfColumnValuesByTheirType) {
  std::unique_ptr<Database> db = open();
  ASSERT_TRUE(db);
  struct Case {
    std::string_view query;
    std::string_view values;
    std::string_view rows;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot represent, so its return unchanged shows
  // that integers are bound as integers. true comes back as 1, since SQLite has no boolean type,
  // and lists and objects arrive as JSON text. Boost.JSON writes doubles with an exponent, hence
  // 2.5E0. A query without rows gives an empty list, not null.
  const Case cases[] = {
      {"SELECT 'Été' AS t, 7 AS i, 2.5 AS r, NULL AS n, x'00ff' AS b", "[]",
       R"([{"t":"Été","i":7,"r":2.5E0,"n":null,"b":[0,255]}])"},
      {"SELECT ? AS a, ? AS b, ? AS c, ? AS d, ? AS e",
       R"(["x", 9007199254740993, -0.5, null, true])",
       R"([{"a":"x","b":9007199254740993,"c":-5E-1,"d":null,"e":1}])"},
      {"SELECT typeof(?) AS list, ? AS object", R"([[1,"a"], {"k": [null]}])",
       R"([{"list":"text","object":"{\"k\":[null]}"}])"},
      {"SELECT value FROM json_each('[3,1]') ORDER BY value", "[]", R"([{"value":1},{"value":3}])"},
      {"SELECT 1 AS one WHERE 0", "[]", "[]"},
  };
  for (const Case& c : cases) {
    Result<json::value> rows = db->select(c.query, values(c.values));
    ASSERT_TRUE(rows.ok()) << c.query << ": " << rows.error();
    EXPECT_EQ(json::serialize(rows.value()), c.rows) << c.query;
  }
}

TEST_F(DatabaseTest, ExecuteGivesRowsAffectedAndTheLastInsertedRowId) {
  std::unique_ptr<Database> db = open();
  ASSERT_TRUE(db);
  // An insert that turns into an update when the id exists, so the same text serves the new and
  // the replaced rows below.
  const char* insert =
      "INSERT INTO tournaments (id, name, updated_at, schema_version, payload) "
      "VALUES (?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET name = excluded.name, "
      "updated_at = excluded.updated_at, schema_version = excluded.schema_version, "
      "payload = excluded.payload";
  struct Step {
    std::string_view query;
    std::string_view values;
    std::string_view answer;
  };
  // The steps build on each other and must keep their order. After "a" and "b" the last row id is
  // 2 and stays so, while the first number follows each statement: 0 for an id that matches
  // nothing, 2 for the update that touches both rows.
  const Step steps[] = {
      {insert, R"(["a", "Open", "2025-01-01T00:00:00.000Z", 1, "{}"])", "[1,1]"},
      {insert, R"(["b", "Cup", "2025-01-02T00:00:00.000Z", 1, "{}"])", "[1,2]"},
      // Replacing a row inserts none: the last inserted row id stays.
      {insert, R"(["a", "Open II", "2025-01-03T00:00:00.000Z", 1, "{}"])", "[1,2]"},
      {"DELETE FROM tournaments WHERE id = ?", R"(["nobody"])", "[0,2]"},
      {"UPDATE tournaments SET schema_version = 1", "[]", "[2,2]"},
      {"DELETE FROM tournaments WHERE id = ?", R"(["b"])", "[1,2]"},
  };
  for (const Step& step : steps) {
    Result<json::value> answer = db->execute(step.query, values(step.values));
    ASSERT_TRUE(answer.ok()) << step.query << ": " << answer.error();
    EXPECT_EQ(json::serialize(answer.value()), step.answer) << step.values;
  }
  // Read over the other connection, which sees the writer's rows because each statement has
  // committed by the time execute returns.
  Result<json::value> rows =
      db->select("SELECT id, name FROM tournaments ORDER BY updated_at DESC, id ASC", {});
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(json::serialize(rows.value()), R"([{"id":"a","name":"Open II"}])");
}

TEST_F(DatabaseTest, ValuesAreBoundAsDataNeverAsStatementText) {
  std::unique_ptr<Database> db = open();
  ASSERT_TRUE(db);
  // Pasted into the statement text, this would close the INSERT and drop the table. Bound, it is
  // just an odd id.
  const char* hostile = "x'); DROP TABLE tournaments; --";
  json::array bound{hostile, "n", "t", 1, "p"};
  ASSERT_TRUE(db->execute("INSERT INTO tournaments VALUES (?, ?, ?, ?, ?)", bound).ok());
  Result<json::value> rows = db->select("SELECT id FROM tournaments", {});
  ASSERT_TRUE(rows.ok());
  // The value has to come back character for character, from a table that still exists.
  EXPECT_EQ(rows.value().at(0).at("id").as_string(), hostile);
}

TEST_F(DatabaseTest, StatementsTheBridgeDoesNotRunAreRefusedWithAText) {
  std::unique_ptr<Database> db = open();
  ASSERT_TRUE(db);
  // 8 + 65536 = 65544 bytes. Without its length the statement would be valid, so the size check
  // alone can refuse it.
  const std::string tooLong = "SELECT 1" + std::string(kMaxStatementBytes, ' ');
  struct Case {
    std::string query;
    std::string_view values;
    std::string_view error;
  };
  // The cases cover the checks of prepare; the last two show SQLite's own message passed on when
  // the guard has given no reason.
  const Case cases[] = {
      {"SELECT ?", "[]", "statement has 1 placeholders but 0 values were given"},
      {"SELECT ?, ?", "[1, 2, 3]", "statement has 2 placeholders but 3 values were given"},
      {"SELECT 1; SELECT 2", "[]", "only one statement can run at a time"},
      {"SELECT 1; DELETE FROM tournaments", "[]", "only one statement can run at a time"},
      {"-- nothing", "[]", "statement is empty"},
      {"", "[]", "statement is empty"},
      {tooLong, "[]", "statement is longer than 65536 bytes"},
      {"SELEC 1", "[]", "near \"SELEC\": syntax error"},
      {"SELECT * FROM nowhere", "[]", "no such table: nowhere"},
  };
  for (const Case& c : cases) {
    Result<json::value> answer = db->select(c.query, values(c.values));
    ASSERT_FALSE(answer.ok()) << c.query;
    // Cut to 40 characters so that a failure of the oversized case does not print 64 KB.
    EXPECT_EQ(answer.error(), c.error) << c.query.substr(0, 40);
  }
  // The counterpart to the refusals: a semicolon and a comment after the statement compile to
  // nothing and are accepted.
  EXPECT_TRUE(db->select("SELECT 1 AS one; -- done\n", {}).ok());
}

TEST_F(DatabaseTest, TheAuthorizerKeepsThePageInsideTheDatabase) {
  std::unique_ptr<Database> db = open();
  ASSERT_TRUE(db);
  // The file that ATTACH and VACUUM INTO would create; it must not exist after the loop.
  const std::filesystem::path outside = folder_.path() / "outside.db";
  const std::string attach = "ATTACH DATABASE '" + outside.string() + "' AS other";
  const std::string vacuumInto = "VACUUM INTO '" + outside.string() + "'";
  for (const std::string& query : {
           attach,
           std::string("DETACH DATABASE main"),
           vacuumInto,
           std::string("VACUUM"),
           std::string("SELECT load_extension('/tmp/evil.so')"),
           std::string("CREATE TABLE extra (n INTEGER)"),
           std::string("CREATE TEMP TABLE extra (n INTEGER)"),
           std::string(
               "CREATE TRIGGER t AFTER INSERT ON tournaments BEGIN DELETE FROM tournaments; END"),
           std::string("DROP TABLE tournaments"),
           std::string("DROP INDEX tournaments_updated_at_idx"),
           std::string("ALTER TABLE tournaments ADD COLUMN extra TEXT"),
           std::string("CREATE VIEW v AS SELECT 1"),
           std::string("PRAGMA writable_schema = ON"),
           std::string("PRAGMA journal_mode = DELETE"),
           std::string("PRAGMA synchronous = OFF"),
           std::string("PRAGMA user_version = 7"),
           std::string("PRAGMA temp_store_directory = '/tmp'"),
           std::string("PRAGMA main.locking_mode = EXCLUSIVE"),
           std::string("BEGIN"),
           std::string("SAVEPOINT s"),
           std::string("DELETE FROM kovarra_migrations"),
           std::string("INSERT INTO kovarra_migrations VALUES (2, 'x', 'y')"),
           std::string("UPDATE kovarra_migrations SET version = 9"),
           std::string("UPDATE sqlite_schema SET sql = 'x'"),
       }) {
    // Uses execute because its connection can write: on the one select uses, many of these would
    // fail just for being read-only.
    Result<json::value> answer = db->execute(query, {});
    EXPECT_FALSE(answer.ok()) << query;
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  RawFile raw(file());
  // The same four entries as after opening: two tables, the index on updated_at and the one SQLite
  // makes for the TEXT primary key. kovarra_migrations needs no index, as its INTEGER PRIMARY KEY
  // is the row id.
  EXPECT_EQ(raw.text("SELECT count(*) FROM sqlite_schema"), "4");
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.text("SELECT count(*) FROM kovarra_migrations"), "1");

  // Reading the schema, the migrations and plain settings stays possible.
  for (std::string_view query :
       {"SELECT name FROM sqlite_schema", "SELECT * FROM kovarra_migrations",
        "PRAGMA integrity_check", "PRAGMA table_info(tournaments)", "PRAGMA user_version"}) {
    Result<json::value> answer = db->select(query, {});
    EXPECT_TRUE(answer.ok()) << query << ": " << (answer.ok() ? "" : answer.error());
  }
}

}  // namespace
}  // namespace kovarra::host
