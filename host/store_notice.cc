#include "host/store_notice.h"

#include <boost/json/serialize.hpp>

#include "host/bridge.h"

namespace kovarra::host {

namespace json = boost::json;

std::string commandDatabase(const json::object& args) {
  const json::value* db = args.if_contains("db");
  return db != nullptr && db->is_string() ? std::string(db->get_string()) : std::string();
}

std::optional<std::string> storeChangedScript(std::string_view command, std::string_view db,
                                              const Result<json::value>& answer) {
  if (command != kExecuteCommand || db.empty() || !answer.ok()) return std::nullopt;
  // The execute answer: [rows affected, last row id].
  const json::value& result = answer.value();
  if (!result.is_array() || result.get_array().empty()) return std::nullopt;
  const json::value& affected = result.get_array().front();
  if (!affected.is_number() || affected.to_number<double>() <= 0) return std::nullopt;
  // The name goes in as a JSON string: written out, never pasted in.
  json::object detail;
  detail["db"] = db;
  json::object init;
  init["detail"] = std::move(detail);
  return "window.dispatchEvent(new CustomEvent(" +
         json::serialize(json::value(kStoreChangedEvent)) + ", " + json::serialize(init) + "));";
}

}  // namespace kovarra::host
