// JSON text in ASCII alone. In JSON text every character beyond ASCII stands
// inside a string, where the escape \uXXXX (a surrogate pair beyond U+FFFF)
// means the same character: a JSON reader gets the same value from the
// escaped text as from the original. The WebAssembly module hands its JSON
// answers to JavaScript this way, since a browser decodes ASCII bytes into a
// string several times faster than UTF-8 holding other characters.
#pragma once

#include <string>
#include <string_view>

namespace kovarra {

// The same JSON text with each character beyond ASCII written as its
// lower-case \uXXXX escape (two, a surrogate pair, beyond U+FFFF); ASCII
// bytes are kept as they are. An ill-formed UTF-8 sequence is escaped as
// U+FFFD, as a browser's TextDecoder reads it.
// REQUIRES: `json` is JSON text (characters beyond ASCII only in strings).
std::string asciiJson(std::string_view json);

}  // namespace kovarra
