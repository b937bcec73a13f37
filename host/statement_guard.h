// StatementGuard keeps the page's statements on one connection inside what
// the bridge allows, and turns each refusal into a text the page is given:
//
//  - an authorizer: reads, and writes outside the bookkeeping table; plain
//    reading PRAGMAs; only the SQL functions of kAllowedFunctions. Schema
//    changes, ATTACH and DETACH, transactions and every other function
//    (fts3_tokenizer, load_extension, zeroblob, ...) are refused;
//  - a time limit per statement, kept by a progress handler;
//  - a cap on the rows and bytes of one result.
//
// A guard belongs to one connection and is used by one thread at a time.
#pragma once

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kovarra::host {

// The limits of one statement of the page.
struct StatementLimits {
  std::chrono::milliseconds time{3000};
  std::size_t rows = 100000;
  // The size of a result as it crosses to the page: text and blob bytes,
  // eight per number, and sixteen per blob byte (each becomes a number in a list).
  std::size_t bytes = std::size_t{128} << 20;
};

// The SQL functions the page may call. The desk's own statements call none;
// these few harmless ones serve inspection of the file.
inline constexpr std::array<std::string_view, 8> kAllowedFunctions = {
    "count", "group_concat", "length", "typeof", "coalesce", "ifnull", "max", "min",
};

class StatementGuard {
 public:
  explicit StatementGuard(StatementLimits limits) : limits_(limits) {}
  StatementGuard(const StatementGuard&) = delete;
  StatementGuard& operator=(const StatementGuard&) = delete;

  // Installs the authorizer and the progress handler on `db`.
  // REQUIRES: the guard outlives the connection's use.
  void install(sqlite3* db);

  // Starts a statement: clears the last refusal and starts its clock.
  void start();

  // Counts one result row of `stmt`; false (with a refusal) when the result
  // grows past the caps.
  bool admit(sqlite3_stmt* stmt);

  // Why the guard stopped or refused the current statement, if it did.
  const std::optional<std::string>& refusal() const { return refusal_; }

 private:
  static int authorize(void* self, int action, const char* arg1, const char* arg2, const char*,
                       const char*);
  static int progress(void* self);

  StatementLimits limits_;
  std::chrono::steady_clock::time_point deadline_;
  std::size_t rows_ = 0;
  std::size_t bytes_ = 0;
  std::optional<std::string> refusal_;
};

}  // namespace kovarra::host
