#include "host/statement_guard.h"

#include <algorithm>
#include <span>

#include "host/database.h"

namespace kovarra::host {
namespace {

// PRAGMAs the page may run: ones that only read, and only in their reading
// form. Everything else (journal, synchronous, writable_schema, file and
// schema settings, ...) is refused.
constexpr std::array<std::string_view, 8> kIntrospectionPragmas = {
    "table_info", "table_xinfo", "table_list",       "index_list",
    "index_info", "index_xinfo", "foreign_key_list", "integrity_check",
};
constexpr std::array<std::string_view, 6> kReadOnlySettingPragmas = {
    "quick_check", "user_version", "page_count", "page_size", "freelist_count", "data_version",
};

// Progress is checked every this many virtual machine steps.
constexpr int kProgressSteps = 1000;

bool contains(std::span<const std::string_view> names, const char* name) {
  return name != nullptr && std::any_of(names.begin(), names.end(), [&](std::string_view allowed) {
           return sqlite3_stricmp(std::string(allowed).c_str(), name) == 0;
         });
}

bool isMigrationTable(const char* table) {
  return table != nullptr && sqlite3_stricmp(table, std::string(kMigrationTable).c_str()) == 0;
}

}  // namespace

void StatementGuard::install(sqlite3* db) {
  sqlite3_set_authorizer(db, &StatementGuard::authorize, this);
  sqlite3_progress_handler(db, kProgressSteps, &StatementGuard::progress, this);
}

void StatementGuard::start() {
  refusal_.reset();
  rows_ = 0;
  bytes_ = 0;
  deadline_ = std::chrono::steady_clock::now() + limits_.time;
}

bool StatementGuard::admit(sqlite3_stmt* stmt) {
  ++rows_;
  const int columns = sqlite3_column_count(stmt);
  for (int c = 0; c < columns; ++c) {
    switch (sqlite3_column_type(stmt, c)) {
      case SQLITE_TEXT:
        bytes_ += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        break;
      case SQLITE_BLOB:
        bytes_ += 16 * static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        break;
      default:
        bytes_ += 8;
    }
  }
  if (rows_ > limits_.rows || bytes_ > limits_.bytes) {
    refusal_ = "the result is larger than the bridge returns (at most " +
               std::to_string(limits_.rows) + " rows and " + std::to_string(limits_.bytes) +
               " bytes)";
    return false;
  }
  return true;
}

int StatementGuard::authorize(void* self, int action, const char* arg1, const char* arg2,
                              const char*, const char*) {
  auto* guard = static_cast<StatementGuard*>(self);
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      return isMigrationTable(arg1) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_FUNCTION:
      // arg2 is the function's name.
      if (contains(kAllowedFunctions, arg2)) return SQLITE_OK;
      // The first function refused is the one named.
      if (!guard->refusal_) {
        guard->refusal_ =
            "the SQL function " + std::string(arg2 != nullptr ? arg2 : "") + " is not allowed";
      }
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      if (contains(kIntrospectionPragmas, arg1)) return SQLITE_OK;
      if (contains(kReadOnlySettingPragmas, arg1) && arg2 == nullptr) return SQLITE_OK;
      return SQLITE_DENY;
    default:
      // ATTACH, DETACH, CREATE, DROP, ALTER, REINDEX, ANALYZE, transactions,
      // savepoints and virtual tables: the schema and the commit of every
      // statement belong to the program.
      return SQLITE_DENY;
  }
}

int StatementGuard::progress(void* self) {
  auto* guard = static_cast<StatementGuard*>(self);
  if (std::chrono::steady_clock::now() < guard->deadline_) return 0;
  const auto seconds = std::chrono::duration<double>(guard->limits_.time).count();
  std::string limit = std::to_string(seconds);
  limit.erase(limit.find_last_not_of('0') + 1);
  if (limit.back() == '.') limit.pop_back();
  guard->refusal_ = "the statement ran longer than " + limit + " seconds and was stopped";
  return 1;
}

}  // namespace kovarra::host
