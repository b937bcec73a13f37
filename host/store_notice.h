// The notice every window of the program is sent after a committed write
// through the bridge: the store changed, so a window showing what it held
// reads it again. Each "plugin:sql|execute" runs on its own (the bridge
// refuses transactions), so a statement that succeeded and changed a row is
// committed once its answer exists; one that failed or changed nothing is
// announced to no one.
//
// The notice reaches a page as a DOM event on its window,
//
//   window.dispatchEvent(new CustomEvent("kovarra:store-changed", {detail: {db}}))
//
// run by the program in the page (outside the page's content security
// policy, which allows no inline script), with `db` the connection name of
// the database written ("sqlite:meloran.db").
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace kovarra::host {

// The name of the event the pages receive.
inline constexpr std::string_view kStoreChangedEvent = "kovarra:store-changed";

// The database a command names ("db"), or "" when it names none.
std::string commandDatabase(const boost::json::object& args);

// The script announcing the answered command on database `db` to the other
// windows, or none when the command wrote nothing.
std::optional<std::string> storeChangedScript(std::string_view command, std::string_view db,
                                              const Result<boost::json::value>& answer);

}  // namespace kovarra::host
