// How the bytes of a delimited text file become text: a byte-order mark
// names UTF-8 or UTF-16 (little or big endian), as Excel's "Unicode text"
// writes it; bytes that are well-formed UTF-8 are read as UTF-8; anything
// else is read as Windows-1252, the code page spreadsheets on Windows save
// "CSV" in. Also whether bytes look like text at all.
#pragma once

#include <string>
#include <string_view>

namespace kovarra {

// The text of the bytes as UTF-8, without its byte-order mark.
std::string decodeTextBytes(std::string_view bytes);

// True when the bytes read as text: a UTF-16 byte-order mark, or no NUL byte
// and at most one control character (other than tab, line feed, form feed
// and carriage return) in a hundred bytes.
bool looksLikeText(std::string_view bytes);

}  // namespace kovarra
