// Unicode character properties the system needs, from tables generated at
// build time out of the Unicode Character Database (UnicodeData.txt,
// SpecialCasing.txt, DerivedCoreProperties.txt for the final sigma context,
// CompositionExclusions.txt): white space, letters and numbers of any script,
// full lower-casing, and canonical composition (NFC).
#pragma once

#include <string>
#include <string_view>

namespace kovarra {

// The white space that "trim" means everywhere: tab, LF, VT, FF, CR, space,
// U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and
// U+FEFF (the same set a browser's String.prototype.trim removes).
bool isWhiteSpace(char32_t cp);

// General category L* (a letter of any script).
bool isLetter(char32_t cp);

// General category N* (a digit or other number of any script).
bool isNumber(char32_t cp);

// Full Unicode lower-casing of UTF-8 text, as a browser's toLowerCase gives it
// (one code point may become several, as U+0130 does; capital sigma becomes
// final sigma at the end of a word). Ill-formed bytes become U+FFFD.
std::string toLowerCase(std::string_view text);

// The text in Normalization Form C, as a browser's normalize("NFC") gives it:
// canonically decomposed, marks in canonical order, then composed again, so
// that "e" followed by a combining acute accent becomes "é". Text that is
// already composed comes back unchanged without being rebuilt. Ill-formed
// bytes become U+FFFD.
std::string toNfc(std::string_view text);

}  // namespace kovarra
