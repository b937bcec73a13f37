// The text keys of the registration import: how a cell is cleaned, and the
// keys by which column headers, division labels and team names are compared.
// Every cell of every source passes through cleanImportText before any rule
// reads it.
#pragma once

#include <string>
#include <string_view>

namespace kovarra {

// The value with every run of white space (line breaks included) made one
// space and trimmed at both ends, and control characters (U+0000 to U+001F
// that are not white space, U+007F to U+009F) dropped. Ill-formed UTF-8
// becomes U+FFFD.
std::string cleanImportText(std::string_view value);

// Like cleanImportText, but a run of white space that holds a line break
// becomes one line feed: a cell keeps the line breaks that separate partners.
// Every rule still reads the cell through cleanImportText.
std::string cleanCellKeepingBreaks(std::string_view value);

// cleanImportText, curly and accent apostrophes made "'", and each run of
// underscores and hyphens made one space.
std::string foldImportPunctuation(std::string_view value);

// The key of a column header: folded, lower-cased, each run of "/", "+" and
// "," made one space, white space collapsed and trimmed.
std::string headerKey(std::string_view value);

// The cleaned value without its first em or en dash and what follows it.
std::string stripDashNote(std::string_view value);

// The comparison key of division labels and sheet names: its words and
// numbers, abbreviations expanded, sorted ("Men's 3.5" and "M 3.5" both give
// "3.5 men"). A comma between digits is read as a decimal point.
std::string normalizeImportLabel(std::string_view value);

// The comparison key of team names: folded, lower-cased, every run of
// characters that are neither letters nor numbers made one space. Word order
// stays ("Smith / Jones" and "Smith & Jones" both give "smith jones").
std::string teamKey(std::string_view value);

// Latin letters with accents made their base letters ("José Núñez" gives
// "Jose Nunez"), combining accents dropped; everything else unchanged.
std::string foldLatinAccents(std::string_view value);

// The ASCII letters of the text lower-cased; every other byte unchanged.
std::string asciiLower(std::string_view text);

}  // namespace kovarra
