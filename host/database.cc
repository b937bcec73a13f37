/*
 * Opens a SQLite file on two connections, one writing and one read-only, brings its schema up to
 * date and then runs single statements whose values and results are JSON. Opening has a fixed
 * order: the writer creates the file and applies the migrations, the reader connects, and the
 * guards are installed last. execute and select share prepare, which starts the guard, compiles,
 * checks and binds; each then steps the statement on its own connection. Errors come back as
 * Failure texts.
 */
#include "host/database.h"

#include <algorithm>
#include <array>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace kovarra::host {
namespace {

namespace json = boost::json;

// SQLite keeps the message of the latest call on a connection, so this has to run before another
// call on `db`.
Failure sqliteFailure(sqlite3* db) { return Failure{sqlite3_errmsg(db)}; }

// The guard's reason when it stopped the statement, else SQLite's own.
Failure statementFailure(sqlite3* db, const StatementGuard& guard) {
  // When select stops at a row that admit turned down, the last step itself succeeded and SQLite
  // has no error to tell, so the guard is asked first.
  if (guard.refusal()) return Failure{*guard.refusal()};
  return sqliteFailure(db);
}

// Runs trusted statements of the program itself (migrations, bookkeeping).
Status run(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  // sqlite3_exec stops at the first statement that fails. Those before it stay in effect unless
  // the caller has a transaction open and rolls it back, as apply does.
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // Copied before sqlite3_free releases the buffer.
    std::string text = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return Failure{text};
  }
  return {};
}

Status configure(sqlite3* db, bool writer) {
  // With both DQS switches off, a double-quoted word that names no column is an error instead of a
  // string literal.
  const std::array<std::pair<int, int>, 6> flags{{
      {SQLITE_DBCONFIG_DEFENSIVE, 1},
      {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
      // The two-argument fts3_tokenizer() registers a pointer the caller names.
      {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
      {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
      {SQLITE_DBCONFIG_DQS_DML, 0},
      {SQLITE_DBCONFIG_DQS_DDL, 0},
  }};
  for (auto [option, on] : flags) {
    if (sqlite3_db_config(db, option, on, nullptr) != SQLITE_OK) return sqliteFailure(db);
  }
  // With a limit of zero SQLite itself rejects ATTACH, in addition to the guard.
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  // Statements of migrations come under this limit too, since connect configures the writer before
  // migrate runs.
  sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, static_cast<int>(kMaxStatementBytes));
  // Waits up to 5 seconds for a lock held by another connection before giving up with SQLITE_BUSY.
  sqlite3_busy_timeout(db, 5000);
  // The reader stops here: WAL mode is stored in the file, and synchronous matters for commits,
  // which it does not make.
  if (!writer) return {};
  // WAL with synchronous=FULL: every commit is on disk when it returns.
  return run(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
}

Result<bool> isApplied(sqlite3* db, int version) {
  std::string sql = "SELECT 1 FROM " + std::string(kMigrationTable) + " WHERE version = ?";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    return sqliteFailure(db);
  }
  sqlite3_bind_int(stmt, 1, version);
  int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  // Other codes must not pass for "not applied", or the migration would run a second time.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqliteFailure(db);
  return rc == SQLITE_ROW;
}

Status record(sqlite3* db, const Migration& migration) {
  std::string sql = "INSERT INTO " + std::string(kMigrationTable) +
                    " (version, description, applied_at) "
                    "VALUES (?, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    return sqliteFailure(db);
  }
  sqlite3_bind_int(stmt, 1, migration.version);
  // SQLITE_STATIC binds the description without copying it, so `migration` has to outlive the
  // step. The length is given because a string_view need not end in a null character.
  sqlite3_bind_text(stmt, 2, migration.description.data(),
                    static_cast<int>(migration.description.size()), SQLITE_STATIC);
  int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return sqliteFailure(db);
  return {};
}

// Applies one migration and records it, in one transaction, unless the file
// has it already. Nothing of a failed migration remains.
Status apply(sqlite3* db, const Migration& migration) {
  // IMMEDIATE takes the write lock before the bookkeeping table is read. Two processes opening the
  // file together therefore cannot both find the version missing: the second waits, then sees it
  // recorded.
  if (Status begun = run(db, "BEGIN IMMEDIATE"); !begun) return begun;
  Result<bool> applied = isApplied(db, migration.version);
  // Stays a success if the version is already recorded; the transaction then commits without
  // changes.
  Status done;
  if (!applied) {
    done = applied.failure();
  } else if (!applied.value()) {
    done = run(db, std::string(migration.sql));
    if (done) done = record(db, migration);
  }
  // SQLite rolls back schema changes as well as rows. The result of the rollback is dropped so
  // that the first failure is the one reported.
  if (!done) {
    (void)run(db, "ROLLBACK");
    return Failure{"migration " + std::to_string(migration.version) + " (" +
                   std::string(migration.description) + ") failed: " + done.error()};
  }
  return run(db, "COMMIT");
}

Status migrate(sqlite3* db, std::span<const Migration> migrations) {
  // Created outside the transactions of the migrations, so the table remains, empty, even when the
  // first migration fails.
  Status created = run(db, "CREATE TABLE IF NOT EXISTS " + std::string(kMigrationTable) +
                               " (version INTEGER PRIMARY KEY NOT NULL,"
                               " description TEXT NOT NULL,"
                               " applied_at TEXT NOT NULL)");
  if (!created) return created;
  std::vector<Migration> ordered(migrations.begin(), migrations.end());
  std::sort(ordered.begin(), ordered.end(),
            [](const Migration& a, const Migration& b) { return a.version < b.version; });
  for (const Migration& migration : ordered) {
    // Migrations before the failing one stay committed, and the next opening resumes at the one
    // that failed.
    if (Status applied = apply(db, migration); !applied) return applied;
  }
  return {};
}

// A prepared statement, finalized when it goes out of scope.
class Statement {
 public:
  Statement() = default;
  // SQLite ignores a null pointer here, so a statement that failed to compile needs no check.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Meant for one prepare per object: a second would overwrite the pointer and leak the first
  // statement.
  sqlite3_stmt** out() { return &stmt_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Binds one JSON value. Texts and serialized lists and objects are bound by
// reference: `keep` holds serialized texts until the statement has run.
int bind(sqlite3_stmt* stmt, int index, const json::value& value, std::vector<std::string>& keep) {
  switch (value.kind()) {
    case json::kind::null:
      return sqlite3_bind_null(stmt, index);
    case json::kind::bool_:
      return sqlite3_bind_int(stmt, index, value.get_bool() ? 1 : 0);
    case json::kind::int64:
      return sqlite3_bind_int64(stmt, index, value.get_int64());
    case json::kind::uint64:
      // Boost.JSON's parser yields uint64 for integers above the int64 range, which SQLite's
      // INTEGER cannot hold. They are bound as doubles and lose their low digits.
      return sqlite3_bind_double(stmt, index, static_cast<double>(value.get_uint64()));
    case json::kind::double_:
      return sqlite3_bind_double(stmt, index, value.get_double());
    case json::kind::string: {
      const json::string& text = value.get_string();
      return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    case json::kind::array:
    case json::kind::object: {
      const std::string& text = keep.emplace_back(json::serialize(value));
      return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  // For a kind outside the cases above; any code but SQLITE_OK makes prepare fail.
  return SQLITE_MISUSE;
}

json::value columnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return json::value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
      return json::value(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      // The length is asked for after the text, because sqlite3_column_text may convert the value
      // and change its size. Passing it keeps embedded null characters.
      return json::value(json::string_view(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      // x'00ff' becomes [0,255]. For an empty BLOB SQLite returns a null pointer, which the loop
      // does not touch as the length is 0.
      json::array list;
      list.reserve(sqlite3_column_bytes(stmt, column));
      for (int i = 0; i < sqlite3_column_bytes(stmt, column); ++i) list.emplace_back(bytes[i]);
      return list;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Opens one connection to `file` with the bridge's configuration.
Result<sqlite3*> connect(const std::filesystem::path& file, bool writer) {
  sqlite3* db = nullptr;
  // The reader cannot create the file, so the writer has to connect first. NOFOLLOW makes the
  // opening fail if the path contains a symbolic link.
  const int flags = (writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                    SQLITE_OPEN_NOFOLLOW;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It holds the reason, so the text
    // is read before the handle is closed.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return Failure{"cannot open " + file.string() + ": " + text};
  }
  if (Status configured = configure(db, writer); !configured) {
    sqlite3_close(db);
    return configured.failure();
  }
  return db;
}

Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path& file,
                                                 std::span<const Migration> migrations,
                                                 StatementLimits limits) {
  Result<sqlite3*> writer = connect(file, true);
  if (!writer) return writer.failure();
  // From here the Database owns the handle, and its destructor closes it on the early returns
  // below.
  std::unique_ptr<Database> database(new Database(writer.value(), limits));
  if (Status migrated = migrate(database->writer_.db, migrations); !migrated) {
    return migrated.failure();
  }
  // The reading connection opens once the file and its schema exist.
  Result<sqlite3*> reader = connect(file, false);
  if (!reader) return reader.failure();
  database->reader_.db = reader.value();
  // The guards refuse schema changes and writes to the bookkeeping table, which the migrations
  // need, so they come after migrate.
  database->writer_.guard.install(database->writer_.db);
  database->reader_.guard.install(database->reader_.db);
  return database;
}

Database::Database(sqlite3* writer, StatementLimits limits)
    : writer_{writer, StatementGuard(limits)}, reader_{nullptr, StatementGuard(limits)} {}

Database::~Database() {
  // Null if opening failed before the reader connected, which SQLite ignores. The writer closes
  // last because a read-only connection cannot checkpoint the WAL and remove it.
  sqlite3_close_v2(reader_.db);
  sqlite3_close_v2(writer_.db);
}

namespace {

// Prepares the page's statement and binds its values, refusing what the
// bridge does not run: too long, empty, more than one statement, or a number
// of values other than the number of placeholders.
Status prepare(sqlite3* db, StatementGuard& guard, std::string_view query,
               const json::array& values, Statement& stmt, std::vector<std::string>& keep) {
  // Comes before compiling, since statementFailure may ask the guard for its reason as soon as
  // preparing fails.
  guard.start();
  if (query.size() > kMaxStatementBytes) {
    return Failure{"statement is longer than " + std::to_string(kMaxStatementBytes) + " bytes"};
  }
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db, query.data(), static_cast<int>(query.size()), 0, stmt.out(), &tail) !=
      SQLITE_OK) {
    return statementFailure(db, guard);
  }
  // Blank text or a lone comment compiles without an error but yields no statement.
  if (stmt.get() == nullptr) return Failure{"statement is empty"};
  // `tail` points just past the first statement. "SELECT 1; SELECT 2" leaves " SELECT 2", which
  // compiles to a statement and is refused; " -- done" compiles to nothing and passes.
  std::string_view rest(tail, static_cast<std::size_t>(query.data() + query.size() - tail));
  if (!rest.empty()) {
    // Only white space and comments may follow the statement.
    Statement next;
    if (sqlite3_prepare_v3(db, rest.data(), static_cast<int>(rest.size()), 0, next.out(),
                           nullptr) != SQLITE_OK ||
        next.get() != nullptr) {
      return Failure{"only one statement can run at a time"};
    }
  }
  // SQLite returns the largest placeholder index, not a count of the marks: a statement with just
  // ?3 expects three values.
  int expected = sqlite3_bind_parameter_count(stmt.get());
  if (static_cast<std::size_t>(expected) != values.size()) {
    return Failure{"statement has " + std::to_string(expected) + " placeholders but " +
                   std::to_string(values.size()) + " values were given"};
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers placeholders from 1, so values[0] goes to index 1.
    if (bind(stmt.get(), static_cast<int>(i + 1), values[i], keep) != SQLITE_OK) {
      return sqliteFailure(db);
    }
  }
  return {};
}

}  // namespace

Result<json::value> Database::execute(std::string_view query, const json::array& values) {
  sqlite3* db = writer_.db;
  Statement stmt;
  std::vector<std::string> keep;
  if (Status prepared = prepare(db, writer_.guard, query, values, stmt, keep); !prepared) {
    return prepared.failure();
  }
  int rc;
  // Rows, such as those of a RETURNING clause, are dropped. The statement has to be stepped to its
  // end to complete and commit.
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) return statementFailure(db, writer_.guard);
  // Both numbers belong to the connection. The row id is that of its latest INSERT, perhaps from
  // an earlier call: a DELETE that matches nothing after row 2 was inserted gives [0,2].
  return json::value(json::array{static_cast<std::int64_t>(sqlite3_changes64(db)),
                                 static_cast<std::int64_t>(sqlite3_last_insert_rowid(db))});
}

Result<json::value> Database::select(std::string_view query, const json::array& values) {
  sqlite3* db = reader_.db;
  Statement stmt;
  std::vector<std::string> keep;
  if (Status prepared = prepare(db, reader_.guard, query, values, stmt, keep); !prepared) {
    return prepared.failure();
  }
  json::array rows;
  int columns = sqlite3_column_count(stmt.get());
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    // A refused row fails the whole call; the rows gathered so far are not returned as a shortened
    // result.
    if (!reader_.guard.admit(stmt.get())) return statementFailure(db, reader_.guard);
    json::object row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      // Columns that share a name share one key, and the last wins: SELECT 1 AS a, 2 AS a gives
      // {"a":2}. An alias keeps both.
      row[sqlite3_column_name(stmt.get(), c)] = columnValue(stmt.get(), c);
    }
    rows.emplace_back(std::move(row));
  }
  if (rc != SQLITE_DONE) return statementFailure(db, reader_.guard);
  return json::value(std::move(rows));
}

}  // namespace kovarra::host
