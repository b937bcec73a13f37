// SqlBridge answers the page's storage commands. A command is a name and one
// JSON object of arguments; its answer is a JSON value or a failure text:
//
//   "plugin:sql|load"    {db}                 -> db, once the database is open
//   "plugin:sql|execute" {db, query, values}  -> [rows affected, last row id]
//   "plugin:sql|select"  {db, query, values}  -> [{column: value, ...}, ...]
//   "plugin:sql|close"   {db?}                -> whether a database was closed
//
// Only databases the program declares can be loaded; each one is a file of
// the configuration folder. Which commands a caller may use is a Permissions
// value: the window's leaves out "plugin:sql|close", which only the program
// itself calls, on exit. Two threads may use the bridge at once when one of
// them runs only "plugin:sql|select" (see BridgeWorker): reads then run on
// each database's read-only connection beside the writes.
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "host/database.h"

namespace kovarra::host {

inline constexpr std::string_view kLoadCommand = "plugin:sql|load";
inline constexpr std::string_view kExecuteCommand = "plugin:sql|execute";
inline constexpr std::string_view kSelectCommand = "plugin:sql|select";
inline constexpr std::string_view kCloseCommand = "plugin:sql|close";

// A database the bridge may open: its connection name ("sqlite:" and a file
// name) and its migrations.
struct DatabaseDeclaration {
  std::string name;
  std::vector<Migration> migrations;
};

// The set of commands a caller may use.
class Permissions {
 public:
  explicit Permissions(std::set<std::string, std::less<>> commands)
      : commands_(std::move(commands)) {}

  // The main window's: load, execute and select.
  static Permissions mainWindow();

  bool allows(std::string_view command) const { return commands_.contains(command); }

 private:
  std::set<std::string, std::less<>> commands_;
};

// One command as the page sends it: {"command": text, "args": object}.
struct BridgeCall {
  std::string command;
  boost::json::object args;
};

// Reads a message of the page; a message of another shape fails with a text.
Result<BridgeCall> readBridgeCall(const boost::json::value& message);

class SqlBridge {
 public:
  // REQUIRES: each declared name is "sqlite:" followed by a plain file name.
  SqlBridge(std::filesystem::path folder, std::vector<DatabaseDeclaration> databases,
            StatementLimits limits = {});

  // Opens every declared database (creating its file) and applies its
  // migrations: the start of the program, before any window opens.
  Status preload();

  // Runs a command when `permissions` allow it; any other command fails with
  // a text naming it.
  Result<boost::json::value> call(const Permissions& permissions, std::string_view command,
                                  const boost::json::object& args);

  // Closes every open database.
  void closeAll();

 private:
  Result<boost::json::value> load(const boost::json::object& args);
  Result<boost::json::value> execute(const boost::json::object& args);
  Result<boost::json::value> select(const boost::json::object& args);
  Result<boost::json::value> close(const boost::json::object& args);

  Result<std::string> open(std::string_view name);
  Result<std::shared_ptr<Database>> loaded(const boost::json::object& args);

  std::filesystem::path folder_;
  std::vector<DatabaseDeclaration> databases_;
  StatementLimits limits_;
  // Guards open_; a database in use stays alive until its statement ends.
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Database>, std::less<>> open_;
};

}  // namespace kovarra::host
