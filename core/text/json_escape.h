// Writing text as a JSON string the way JSON.stringify does (only '"', '\\'
// and the control characters escaped, "\n" and its kin where JSON has a
// short form), or with every character beyond ASCII as its \u escape too.
#pragma once

#include <string_view>

#include "core/text/text_buffer.h"

namespace kovarra {

// Appends `text` as a quoted JSON string; with `ascii`, each character
// beyond ASCII as its lower-case \u escape(s) (a surrogate pair beyond
// U+FFFF; an ill-formed sequence as U+FFFD, as TextDecoder reads it).
// REQUIRES: valid UTF-8 unless `ascii`.
void appendJsonString(TextBuffer& out, std::string_view text, bool ascii);

// Appends JSON text with its characters beyond ASCII escaped. Outside
// strings JSON text is ASCII, so every such character stands inside a
// string. REQUIRES: `json` is JSON text.
void appendAsciiJson(TextBuffer& out, std::string_view json);

}  // namespace kovarra
