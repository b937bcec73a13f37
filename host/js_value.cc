/*
 * Converts values between JavaScriptCore and Boost.JSON by walking them recursively, one call for
 * each nested value. Towards JSON, convert carries the depth and passes the first failure up
 * through the levels above; towards the page, jsFromJson builds each child and attaches it to its
 * parent. The JSCValue references obtained along the way must be released, by Held in one
 * direction and by hand in the other.
 */
#include "host/js_value.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cmath>
#include <string>

namespace kovarra::host {
namespace {

namespace json = boost::json;

constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

// Owns one reference of a JSCValue.
struct Held {
  explicit Held(JSCValue* v) : value(v) {}
  ~Held() {
    if (value != nullptr) g_object_unref(value);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  JSCValue* value;
};

// JSON has no form for these two: convert drops them as object members but makes them null
// elsewhere, so list positions do not shift.
bool isLeftOut(JSCValue* value) {
  return jsc_value_is_undefined(value) || jsc_value_is_function(value);
}

json::value number(double x) {
  if (!std::isfinite(x)) return nullptr;
  // Both -0 and 2.0 become integers here, while 9007199254740994 is past the limit and stays a
  // double.
  if (std::trunc(x) == x && std::fabs(x) <= kMaxExactInteger) {
    return json::value(static_cast<std::int64_t>(x));
  }
  return json::value(x);
}

json::value text(JSCValue* value) {
  // Bytes with a length are used so that a text holding a NUL is not cut short there.
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  json::value out(json::string_view(data != nullptr ? data : "", size));
  g_bytes_unref(bytes);
  return out;
}

Result<json::value> convert(JSCValue* value, int depth) {
  // The outermost value has depth 0, so 64 containers around a plain value pass and a 65th fails.
  if (depth > kMaxJsDepth) return Failure{"a value is nested too deeply"};
  if (jsc_value_is_null(value) || isLeftOut(value)) return json::value(nullptr);
  if (jsc_value_is_boolean(value)) return json::value(jsc_value_to_boolean(value) != FALSE);
  if (jsc_value_is_number(value)) return number(jsc_value_to_double(value));
  if (jsc_value_is_string(value)) return text(value);
  // Arrays and functions are objects too, so both must be told apart before the object branch.
  if (jsc_value_is_array(value)) {
    Held length(jsc_value_object_get_property(value, "length"));
    auto count = static_cast<guint>(jsc_value_to_int32(length.value));
    json::array list;
    list.reserve(count);
    for (guint i = 0; i < count; ++i) {
      Held element(jsc_value_object_get_property_at_index(value, i));
      Result<json::value> converted = convert(element.value, depth + 1);
      if (!converted) return converted;
      list.emplace_back(std::move(converted).value());
    }
    return json::value(std::move(list));
  }
  if (jsc_value_is_object(value)) {
    json::object object;
    gchar** names = jsc_value_object_enumerate_properties(value);
    for (gchar** name = names; name != nullptr && *name != nullptr; ++name) {
      Held member(jsc_value_object_get_property(value, *name));
      if (isLeftOut(member.value)) continue;
      Result<json::value> converted = convert(member.value, depth + 1);
      if (!converted) {
        // names has no owner that frees it on return, unlike member, so this early exit must do
        // it.
        g_strfreev(names);
        return converted;
      }
      object[*name] = std::move(converted).value();
    }
    g_strfreev(names);
    return json::value(std::move(object));
  }
  return json::value(nullptr);
}

}  // namespace

Result<json::value> jsonFromJs(JSCValue* value) { return convert(value, 0); }

JSCValue* jsFromJson(JSCContext* context, const json::value& value) {
  switch (value.kind()) {
    case json::kind::null:
      return jsc_value_new_null(context);
    case json::kind::bool_:
      return jsc_value_new_boolean(context, value.get_bool() ? TRUE : FALSE);
    case json::kind::int64:
      return jsc_value_new_number(context, static_cast<double>(value.get_int64()));
    case json::kind::uint64:
      return jsc_value_new_number(context, static_cast<double>(value.get_uint64()));
    case json::kind::double_:
      return jsc_value_new_number(context, value.get_double());
    case json::kind::string: {
      const json::string& s = value.get_string();
      // Borrows the string's memory without copying it, which works because value outlives this
      // call.
      GBytes* bytes = g_bytes_new_static(s.data(), s.size());
      JSCValue* out = jsc_value_new_string_from_bytes(context, bytes);
      g_bytes_unref(bytes);
      return out;
    }
    case json::kind::array: {
      const json::array& list = value.get_array();
      // The array owns its elements: the unref below releases each one through g_object_unref.
      GPtrArray* elements = g_ptr_array_new_full(static_cast<guint>(list.size()), g_object_unref);
      for (const json::value& element : list) {
        g_ptr_array_add(elements, jsFromJson(context, element));
      }
      JSCValue* out = jsc_value_new_array_from_garray(context, elements);
      g_ptr_array_unref(elements);
      return out;
    }
    case json::kind::object: {
      JSCValue* out = jsc_value_new_object(context, nullptr, nullptr);
      for (const auto& member : value.get_object()) {
        JSCValue* property = jsFromJson(context, member.value());
        jsc_value_object_set_property(out, std::string(member.key()).c_str(), property);
        g_object_unref(property);
      }
      return out;
    }
  }
  return jsc_value_new_null(context);
}

}  // namespace kovarra::host
