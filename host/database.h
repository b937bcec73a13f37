// Database is one open SQLite database file of the storage bridge. Opening
// applies the program's migrations that the file has not received yet (each
// exactly once, recorded in the file's own bookkeeping table), then turns
// every statement the page sends into a checked, parameterised one:
//
//  - values are always bound as parameters, one per placeholder;
//  - one statement at a time, at most kMaxStatementBytes long;
//  - an authorizer refuses ATTACH and DETACH, schema changes, transactions,
//    extension loading, writes to the bookkeeping table and every PRAGMA that
//    is not a plain read, and SQLite's defensive mode is on;
//  - each statement commits on its own with synchronous=FULL in WAL mode, so
//    a statement reported done survives the process being killed right after.
//
// A Database is used by one thread at a time.
#pragma once

#include <sqlite3.h>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "core/base/result.h"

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
                                                std::span<const Migration> migrations);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs a statement with `values` bound to its placeholders in order and
  // returns [rows affected, last inserted row id].
  Result<boost::json::value> execute(std::string_view query, const boost::json::array& values);

  // Runs a statement and returns its rows, each an object from column name
  // to value: text for TEXT, numbers for INTEGER and REAL, null for NULL, a
  // list of byte values for BLOB.
  Result<boost::json::value> select(std::string_view query, const boost::json::array& values);

 private:
  explicit Database(sqlite3* db) : db_(db) {}

  sqlite3* db_;
};

}  // namespace kovarra::host
