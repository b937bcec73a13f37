/*
 * Answers storage commands by checking the caller's permissions, dispatching on the command name
 * and running statements on databases held in one shared map. preload or a load command puts a
 * database into the map; execute and select look it up there and fail if it is absent, and close
 * removes it. The map is touched only under the mutex, while statements run after the lock is
 * released. Bad input comes back as a Failure text from the first check that rejects it.
 */
#include "host/bridge.h"

#include <algorithm>
#include <boost/json/array.hpp>

namespace kovarra::host {
namespace {

namespace json = boost::json;

constexpr std::string_view kPrefix = "sqlite:";

// A text argument, or a failure naming it.
Result<std::string_view> textArgument(const json::object& args, std::string_view name) {
  // A missing argument and one of the wrong type get the same failure text.
  const json::value* value = args.if_contains(name);
  if (value == nullptr || !value->is_string()) {
    return Failure{"argument " + std::string(name) + " must be text"};
  }
  // The view points into args, so it is valid only while that object lives unchanged.
  return std::string_view(value->get_string());
}

// The values argument: a list, or nothing at all (no values).
Result<const json::array*> valuesArgument(const json::object& args) {
  // Static, because callers receive a pointer that must outlive this call.
  static const json::array kNone;
  const json::value* value = args.if_contains("values");
  if (value == nullptr || value->is_null()) return &kNone;
  if (!value->is_array()) return Failure{"argument values must be a list"};
  return &value->get_array();
}

}  // namespace

Permissions Permissions::mainWindow() {
  return Permissions(
      {std::string(kLoadCommand), std::string(kExecuteCommand), std::string(kSelectCommand)});
}

Result<BridgeCall> readBridgeCall(const json::value& message) {
  if (!message.is_object()) return Failure{"a command must be an object"};
  const json::object& object = message.get_object();
  const json::value* command = object.if_contains("command");
  if (command == nullptr || !command->is_string()) return Failure{"a command must have a name"};
  const json::value* args = object.if_contains("args");
  if (args != nullptr && !args->is_null() && !args->is_object()) {
    return Failure{"a command's arguments must be an object"};
  }
  // The name and arguments are copied, so the call does not depend on the message's lifetime.
  // Absent or null args leave an empty object.
  BridgeCall call{std::string(command->get_string()), {}};
  if (args != nullptr && args->is_object()) call.args = args->get_object();
  return call;
}

SqlBridge::SqlBridge(std::filesystem::path folder, std::vector<DatabaseDeclaration> databases,
                     StatementLimits limits)
    : folder_(std::move(folder)), databases_(std::move(databases)), limits_(limits) {}

// Drops only the map's references: a Database that another thread got from loaded lives until that
// thread lets go of it.
void SqlBridge::closeAll() {
  std::lock_guard lock(mutex_);
  open_.clear();
}

Status SqlBridge::preload() {
  // Stops at the first failure; databases opened before it stay open.
  for (const DatabaseDeclaration& declaration : databases_) {
    if (Result<std::string> opened = open(declaration.name); !opened) return opened.failure();
  }
  return {};
}

Result<json::value> SqlBridge::call(const Permissions& permissions, std::string_view command,
                                    const json::object& args) {
  if (!permissions.allows(command)) {
    return Failure{"command " + std::string(command) + " is not allowed"};
  }
  if (command == kLoadCommand) return load(args);
  if (command == kExecuteCommand) return execute(args);
  if (command == kSelectCommand) return select(args);
  if (command == kCloseCommand) return close(args);
  // Reached when the permission set holds a name with no handler here; the text matches the
  // refusal above.
  return Failure{"command " + std::string(command) + " is not allowed"};
}

Result<std::string> SqlBridge::open(std::string_view name) {
  // Held through the opening and its migrations, so two loads of one name cannot open the file
  // twice.
  std::lock_guard lock(mutex_);
  if (open_.contains(name)) return std::string(name);
  // The whole name must match a declaration, so the path below is built from declared names only:
  // "sqlite:meloran.db" gives "meloran.db" in the folder.
  auto declaration = std::find_if(databases_.begin(), databases_.end(),
                                  [&](const DatabaseDeclaration& d) { return d.name == name; });
  if (declaration == databases_.end()) {
    return Failure{"database " + std::string(name) + " is not declared by this program"};
  }
  std::filesystem::path file = folder_ / name.substr(kPrefix.size());
  Result<std::unique_ptr<Database>> database =
      Database::open(file, declaration->migrations, limits_);
  if (!database) return database.failure();
  // Stored only after success, so a failed open leaves no entry and a later load tries again.
  open_.emplace(std::string(name), std::move(database).value());
  return std::string(name);
}

Result<std::shared_ptr<Database>> SqlBridge::loaded(const json::object& args) {
  Result<std::string_view> name = textArgument(args, "db");
  if (!name) return name.failure();
  std::lock_guard lock(mutex_);
  auto found = open_.find(name.value());
  if (found == open_.end()) {
    return Failure{"database " + std::string(name.value()) + " is not loaded"};
  }
  // Copies the shared pointer while the lock is held; the caller then runs its statement without
  // blocking the map.
  return found->second;
}

Result<json::value> SqlBridge::load(const json::object& args) {
  Result<std::string_view> name = textArgument(args, "db");
  if (!name) return name.failure();
  Result<std::string> opened = open(name.value());
  if (!opened) return opened.failure();
  return json::value(opened.value());
}

Result<json::value> SqlBridge::execute(const json::object& args) {
  Result<std::shared_ptr<Database>> database = loaded(args);
  if (!database) return database.failure();
  Result<std::string_view> query = textArgument(args, "query");
  if (!query) return query.failure();
  Result<const json::array*> values = valuesArgument(args);
  if (!values) return values.failure();
  return database.value()->execute(query.value(), *values.value());
}

Result<json::value> SqlBridge::select(const json::object& args) {
  Result<std::shared_ptr<Database>> database = loaded(args);
  if (!database) return database.failure();
  Result<std::string_view> query = textArgument(args, "query");
  if (!query) return query.failure();
  Result<const json::array*> values = valuesArgument(args);
  if (!values) return values.failure();
  return database.value()->select(query.value(), *values.value());
}

Result<json::value> SqlBridge::close(const json::object& args) {
  const json::value* name = args.if_contains("db");
  std::lock_guard lock(mutex_);
  // No name means all databases, and the answer is whether there were any to close. A name that is
  // not open answers false instead of failing.
  if (name == nullptr || name->is_null()) {
    bool any = !open_.empty();
    open_.clear();
    return json::value(any);
  }
  if (!name->is_string()) return Failure{"argument db must be text"};
  auto found = open_.find(std::string_view(name->get_string()));
  if (found == open_.end()) return json::value(false);
  open_.erase(found);
  return json::value(true);
}

}  // namespace kovarra::host
