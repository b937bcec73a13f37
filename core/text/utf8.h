// UTF-8 helpers. Text inside the core is UTF-8; the interface speaks UTF-16.
// Orders that the system calls "by character code" are UTF-16 code-unit
// orders, which differ from UTF-8 byte order for characters beyond U+FFFF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovarra {

// Decodes bytes as UTF-8 the way a browser's TextDecoder does: a leading
// byte-order mark is dropped and every ill-formed sequence becomes U+FFFD.
std::string decodeUtf8(std::string_view bytes);

// The text decodeUtf8 would give, as a view into `bytes` itself (without a
// leading byte-order mark), when the bytes need no replacement; none when
// they hold an ill-formed sequence.
std::optional<std::string_view> utf8View(std::string_view bytes);

// True when `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// Appends the UTF-8 form of code point `cp` to `out`; a surrogate or a value
// beyond U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

// Reads the code point starting at byte `pos` of well-formed `text` and moves
// `pos` past it (an ill-formed sequence reads as U+FFFD, as decodeUtf8 reads
// it). REQUIRES: pos < text.size().
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

// Compares two UTF-8 texts in UTF-16 code-unit order: negative, zero or
// positive, like a browser's `<` on strings.
int compareUtf16(std::string_view a, std::string_view b);

// The text without leading and trailing white space (see isWhiteSpace). The
// result is a view into `text`: a temporary string cannot be trimmed, since
// the view would outlive it (keep the string in a variable first).
std::string_view trim(std::string_view text);
std::string_view trim(std::string&& text) = delete;

// True when `text` is empty after trim.
bool isBlank(std::string_view text);

// Number of UTF-16 code units `text` takes (a browser's string length).
std::size_t utf16Length(std::string_view text);

// The first `units` UTF-16 code units of `text` (a browser's slice), never
// splitting a character: one that would cross the limit is left out.
std::string_view firstUtf16Units(std::string_view text, std::size_t units);

}  // namespace kovarra
