// The embind bindings: every core function the interface can call, each made
// callable from JavaScript by one thin adapter and one line in
// EMSCRIPTEN_BINDINGS below. Adapters only convert between JavaScript values
// and the core's types; they hold no rules of their own.
//
// Crossing conventions (kovarra-core.d.ts beside this file declares them all):
//   - text crosses as JavaScript strings (UTF-8 inside the core); records
//     cross as JSON text; bytes cross as a Uint8Array, copied once (bytesOf).
//   - nothing throws across the boundary. A call that can fail returns an
//     Outcome: ok with its value (JSON text or plain text, as the function
//     says), or not ok with the operator's sentence in error. Build it from
//     the core's Result or Status with outcomeOf.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <utility>

#include "core/base/result.h"
#include "core/text/json_writer.h"
#include "core/text/unicode.h"
#include "core/text/utf8.h"

namespace kovarra::wasm {

// The answer of a call that can fail.
struct Outcome {
  bool ok = false;
  std::string value;
  std::string error;
};

Outcome outcomeOf(Result<std::string> result) {
  if (!result.ok()) return Outcome{false, {}, result.error()};
  return Outcome{true, std::move(result).value(), {}};
}

Outcome outcomeOf(const Status& status) {
  if (!status.ok()) return Outcome{false, {}, status.error()};
  return Outcome{true, {}, {}};
}

// A copy of the bytes of a JavaScript Uint8Array.
std::string bytesOf(const emscripten::val& bytes) {
  std::string copy(bytes["length"].as<std::size_t>(), '\0');
  auto* data = reinterpret_cast<unsigned char*>(copy.data());
  emscripten::val(emscripten::typed_memory_view(copy.size(), data)).call<void>("set", bytes);
  return copy;
}

namespace {

// --- core/text --------------------------------------------------------------

std::string decodeUtf8Bytes(const emscripten::val& bytes) { return decodeUtf8(bytesOf(bytes)); }

int compareUtf16Texts(const std::string& a, const std::string& b) { return compareUtf16(a, b); }

std::string toLowerCaseText(const std::string& text) { return toLowerCase(text); }

std::string trimText(const std::string& text) { return std::string(trim(text)); }

bool isBlankText(const std::string& text) { return isBlank(text); }

}  // namespace
}  // namespace kovarra::wasm

EMSCRIPTEN_BINDINGS(kovarra_core) {
  using namespace emscripten;
  using namespace kovarra::wasm;

  value_object<Outcome>("Outcome")
      .field("ok", &Outcome::ok)
      .field("value", &Outcome::value)
      .field("error", &Outcome::error);

  // core/text
  function("formatJsNumber", &kovarra::formatJsNumber);
  function("decodeUtf8", &decodeUtf8Bytes);
  function("compareUtf16", &compareUtf16Texts);
  function("toLowerCase", &toLowerCaseText);
  function("trim", &trimText);
  function("isBlank", &isBlankText);
}
