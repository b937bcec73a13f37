// Database is one open SQLite database file of the storage bridge. Opening
// applies the program's migrations that the file has not received yet (each
// exactly once, recorded in the file's own bookkeeping table), then turns
// every statement the page sends into a checked, parameterised one:
//
//  - values are always bound as parameters, one per placeholder;
//  - one statement at a time, at most kMaxStatementBytes long;
//  - a StatementGuard refuses ATTACH and DETACH, schema changes,
//    transactions, writes to the bookkeeping table, every PRAGMA that is not
//    a plain read and every SQL function outside a short allow-list; it stops
//    a statement that runs too long and a result that grows too large.
//    SQLite's defensive mode is on, extension loading and the FTS3 tokenizer
//    interface are off;
//  - `execute` runs on a writing connection and `select` on a read-only one
//    of its own: in WAL mode a long read never holds up a write, so the two
//    may be called from two threads, each always from the same one;
//  - each statement commits on its own with synchronous=FULL in WAL mode, so
//    a statement reported done survives the process being killed right after.
//
// `execute` and `select` are each used by one thread at a time.
#pragma once

#include <sqlite3.h>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "core/base/result.h"
#include "host/statement_guard.h"

namespace kovarra::host {

// One numbered step of a database's schema. `sql` may hold several statements.
struct Migration {
  int version;
  std::string_view description;
  std::string_view sql;
};

// Statements longer than this are refused before SQLite sees them.
inline constexpr std::size_t kMaxStatementBytes = 64 * 1024;

// The table in which a database records the migrations it has received.
inline constexpr std::string_view kMigrationTable = "kovarra_migrations";

class Database {
 public:
  // Opens (creating when missing) the database file and applies the
  // migrations it lacks, in version order, each in its own transaction.
  // REQUIRES: versions are distinct and positive.
  static Result<std::unique_ptr<Database>> open(const std::filesystem::path& file,
                                                std::span<const Migration> migrations,
                                                StatementLimits limits = {});

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs a statement with `values` bound to its placeholders in order and
  // returns [rows affected, last inserted row id].
  Result<boost::json::value> execute(std::string_view query, const boost::json::array& values);

  // Runs a statement on the read-only connection and returns its rows, each
  // an object from column name to value: text for TEXT, numbers for INTEGER
  // and REAL, null for NULL, a list of byte values for BLOB.
  Result<boost::json::value> select(std::string_view query, const boost::json::array& values);

 private:
  struct Connection {
    sqlite3* db;
    StatementGuard guard;
  };

  Database(sqlite3* writer, StatementLimits limits);

  Connection writer_;
  Connection reader_;
};

}  // namespace kovarra::host
