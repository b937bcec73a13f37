// Carrying values between the page's JavaScript and the bridge's JSON
// values directly, value by value, without writing and reading JSON text: a
// long text (a stored tournament is over a megabyte) is only transcoded
// between UTF-16 and UTF-8, once. Both run on the interface thread, where the
// page's values live.
#pragma once

#include <jsc/jsc.h>

#include <boost/json/value.hpp>

#include "core/base/result.h"

namespace kovarra::host {

// Values nested deeper than this are refused.
inline constexpr int kMaxJsDepth = 64;

// The JSON value of a JavaScript value, as JSON.stringify would give it:
// undefined and functions are left out of objects and are null in lists, a
// number that is not finite is null, integral numbers within ±2^53 are
// integers. Fails with a text for values nested deeper than kMaxJsDepth.
Result<boost::json::value> jsonFromJs(JSCValue* value);

// A new JavaScript value of `context` holding the JSON value (transfer full).
JSCValue* jsFromJson(JSCContext* context, const boost::json::value& value);

}  // namespace kovarra::host
