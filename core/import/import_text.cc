/*
 * Turns cell text into cleaned values and into the keys by which headers, division labels and team
 * names are compared. Cleaning runs through one routine, collapse, and the key functions build on
 * it, mostly by folding punctuation, lower-casing and then splitting or spacing the words. Plain
 * ASCII, the common input, has short cuts in collapse, headerKey and teamKey; a change to a rule
 * in one path has to be made in the other too, or equal names stop matching. The functions keep no
 * state.
 */
#include "core/import/import_text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/text/unicode.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// The straight and both curly apostrophes, the backtick and the acute accent.
// foldImportPunctuation makes them one character, while normalizeImportLabel drops them.
bool isApostropheLike(char32_t cp) {
  return cp == U'\'' || cp == 0x2019 || cp == 0x2018 || cp == 0x60 || cp == 0xB4;
}

bool isAsciiDigit(char32_t cp) { return cp >= U'0' && cp <= U'9'; }

// True for ASCII text with single spaces between words and nothing to trim:
// most cells, which come out of cleaning as they went in.
bool alreadyClean(std::string_view value) {
  if (value.empty()) return true;
  if (value.front() == ' ' || value.back() == ' ') return false;
  char previous = 0;
  for (char c : value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Tabs and line breaks are below 0x20 and so fail here. That is why collapse can use this
    // check whichever line break it was asked for.
    if (byte >= 0x80 || byte < 0x20 || byte == 0x7F || (c == ' ' && previous == ' ')) return false;
    previous = c;
  }
  return true;
}

// Collapses white space; a run holding a line break becomes `lineBreak`.
std::string collapse(std::string_view value, char lineBreak) {
  if (alreadyClean(value)) return std::string(value);
  std::string out;
  out.reserve(value.size());
  // White space is only noted here and written when the next kept character arrives. Leading and
  // trailing runs therefore vanish without a separate trim: " a \n b " gives "a b", or "a\nb" when
  // breaks are kept.
  bool pendingSpace = false;
  bool pendingBreak = false;
  std::size_t pos = 0;
  while (pos < value.size()) {
    const unsigned char byte = static_cast<unsigned char>(value[pos]);
    // ASCII, the usual case, is read byte by byte.
    const bool ascii = byte < 0x80;
    const std::size_t start = pos;
    // Both branches move pos past the character, so start to pos spans exactly its bytes in the
    // source.
    const char32_t cp = ascii ? (++pos, static_cast<char32_t>(byte)) : nextCodePoint(value, pos);
    const bool space = ascii ? (byte == ' ' || (byte >= '\t' && byte <= '\r')) : isWhiteSpace(cp);
    if (space) {
      pendingSpace = true;
      if (cp == U'\n' || cp == U'\r') pendingBreak = true;
      continue;
    }
    // A control character (NUL, escape, the C1 range) is never part of a name.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;
    // A dropped control character leaves the pending flags alone, so white space on both sides of
    // it still makes one space.
    if (pendingSpace && !out.empty()) out += pendingBreak ? lineBreak : ' ';
    pendingSpace = pendingBreak = false;
    if (ascii) {
      out += static_cast<char>(byte);
    } else if (cp != 0xFFFD || value.substr(start, pos - start) == "\xEF\xBF\xBD") {
      // The source bytes are copied as they are, including a U+FFFD that was really in the text.
      // Other U+FFFD results stand for ill-formed bytes and are written out below, which keeps the
      // output valid UTF-8.
      out.append(value.substr(start, pos - start));
    } else {
      appendUtf8(out, cp);
    }
  }
  return out;
}

}  // namespace

std::string cleanImportText(std::string_view value) { return collapse(value, ' '); }

std::string cleanCellKeepingBreaks(std::string_view value) { return collapse(value, '\n'); }

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string foldImportPunctuation(std::string_view value) {
  const std::string clean = cleanImportText(value);
  std::string out;
  out.reserve(clean.size());
  std::size_t pos = 0;
  bool inDashRun = false;
  while (pos < clean.size()) {
    const char32_t cp = nextCodePoint(clean, pos);
    if (cp == U'_' || cp == U'-') {
      // The result may hold several spaces in a row or one at an end: "a - b" gives three spaces
      // between the letters. Callers that need single spaces must collapse them afterwards, as
      // headerKey and teamKey do.
      if (!inDashRun) out += ' ';
      inDashRun = true;
      continue;
    }
    inDashRun = false;
    if (isApostropheLike(cp)) {
      out += '\'';
    } else {
      appendUtf8(out, cp);
    }
  }
  return out;
}

namespace {

// headerKey of ASCII text in one pass: every separator the general path
// turns into a space (white space, dashes, underscores, "/", "+", ",") is a
// space, runs of spaces collapse and the ends are trimmed, letters are
// lower-cased and a backtick is an apostrophe. The same result as the
// general path, which folds, lower-cases and collapses in turn.
std::optional<std::string> asciiHeaderKey(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  bool pendingSpace = false;
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // Gives up at the first byte outside ASCII, and headerKey then starts again on the general
    // path.
    if (byte >= 0x80) return std::nullopt;
    if (c == ' ' || (c >= '\t' && c <= '\r') || c == '-' || c == '_' || c == '/' || c == '+' ||
        c == ',') {
      // Separators are held back like white space in collapse, so "First_Name / Team" gives "first
      // name team".
      pendingSpace = true;
      continue;
    }
    if (pendingSpace && !out.empty()) out += ' ';
    pendingSpace = false;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c == '`' ? '\'' : c;
  }
  return out;
}

}  // namespace

std::string headerKey(std::string_view value) {
  if (std::optional<std::string> ascii = asciiHeaderKey(value)) return std::move(*ascii);
  const std::string folded = toLowerCase(foldImportPunctuation(value));
  std::string spaced;
  spaced.reserve(folded.size());
  // Working on bytes is enough: these three are ASCII and cannot occur inside a longer UTF-8
  // sequence. The final cleaning has to come after this step, since the replacements can create
  // new runs of spaces.
  for (char c : folded) spaced += (c == '/' || c == '+' || c == ',') ? ' ' : c;
  return cleanImportText(spaced);
}

std::string stripDashNote(std::string_view value) {
  const std::string clean = cleanImportText(value);
  // Both dashes are three bytes in UTF-8. A dash between two numbers is a
  // range ("3.5–4.0"), not the start of a note.
  for (std::size_t at = 0; at + 3 <= clean.size(); ++at) {
    const std::string_view dash = std::string_view(clean).substr(at, 3);
    if (dash != "\u2014" && dash != "\u2013") continue;
    // Spaces around the dash are skipped before looking for digits, so "3.5 – 4.0" is a range just
    // like "3.5–4.0".
    std::size_t before = at;
    while (before > 0 && clean[before - 1] == ' ') --before;
    std::size_t after = at + 3;
    while (after < clean.size() && clean[after] == ' ') ++after;
    const bool range = before > 0 && isAsciiDigit(static_cast<unsigned char>(clean[before - 1])) &&
                       after < clean.size() &&
                       isAsciiDigit(static_cast<unsigned char>(clean[after]));
    // The search goes on after a range, as a note may still follow: "3.5–4.0 — Court 2" gives
    // "3.5–4.0".
    if (range) continue;
    // A label that starts with the dash gives an empty string.
    return std::string(trim(std::string_view(clean).substr(0, at)));
  }
  return clean;
}

std::string normalizeImportLabel(std::string_view value) {
  // The note goes first, so its words and numbers stay out of the key: "Women's 3.0 – Court 2" is
  // read as "women's 3.0" and ends as "3 women".
  const std::string lower = toLowerCase(stripDashNote(value));
  std::string text;
  std::size_t pos = 0;
  while (pos < lower.size()) {
    const char32_t cp = nextCodePoint(lower, pos);
    // Apostrophes are removed rather than spaced, so "men's" becomes "mens", a form the
    // abbreviation table knows, and not "men" and a stray "s".
    if (!isApostropheLike(cp)) appendUtf8(text, cp);
  }

  std::vector<std::string> tokens;
  pos = 0;
  while (pos < text.size()) {
    // Splits into runs of letters and numbers; other characters only separate. "3.5M" needs no
    // space to give "3.5" and "m".
    std::size_t start = pos;
    char32_t cp = nextCodePoint(text, pos);
    if (isLetter(cp)) {
      std::size_t end = pos;
      while (end < text.size()) {
        // Looks ahead with a copy of the position, so the first character that is not a letter is
        // left for the outer loop.
        std::size_t next = end;
        if (!isLetter(nextCodePoint(text, next))) break;
        end = next;
      }
      tokens.emplace_back(text.substr(start, end - start));
      pos = end;
    } else if (isAsciiDigit(cp)) {
      std::size_t end = pos;
      while (end < text.size() && isAsciiDigit(static_cast<unsigned char>(text[end]))) ++end;
      std::string number = text.substr(start, end - start);
      // The mark counts as a decimal point only with a digit right after it: "3,5" gives "3.5",
      // but "3, 5" gives two numbers.
      if (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') &&
          isAsciiDigit(static_cast<unsigned char>(text[end + 1]))) {
        std::size_t fraction = end + 1;
        while (fraction < text.size() && isAsciiDigit(static_cast<unsigned char>(text[fraction])))
          ++fraction;
        number += '.';
        number += text.substr(end + 1, fraction - end - 1);
        end = fraction;
      }
      tokens.push_back(std::move(number));
      pos = end;
    }
  }

  // The letters b and i are read as levels only when both occur, as in "B/I". Alone, either stays
  // as it is. This must come before the sort, since it appends tokens.
  const bool hasB = std::find(tokens.begin(), tokens.end(), "b") != tokens.end();
  const bool hasI = std::find(tokens.begin(), tokens.end(), "i") != tokens.end();
  if (hasB && hasI) {
    std::erase_if(tokens, [](const std::string& t) { return t == "b" || t == "i"; });
    tokens.emplace_back("beginner");
    tokens.emplace_back("intermediate");
  }

  static constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {
      {"mens", "men"},        {"womens", "women"}, {"ladies", "women"},
      {"w", "women"},         {"m", "men"},        {"mxd", "mixed"},
      {"mx", "mixed"},        {"beg", "beginner"}, {"beginer", "beginner"},
      {"int", "intermediate"}};
  for (std::string& token : tokens) {
    // Reading token[0] is valid because a token holds at least one letter or digit.
    if (isAsciiDigit(static_cast<unsigned char>(token[0]))) {
      const std::size_t point = token.find('.');
      if (point != std::string::npos &&
          token.find_first_not_of('0', point + 1) == std::string::npos) {
        // Drops a fraction made only of zeros: "3.0" becomes "3" and matches a plain 3, while
        // "3.05" is kept.
        token.resize(point);
      }
      continue;
    }
    for (const auto& [from, to] : kAbbreviations) {
      // Whole tokens are compared, so "m" is expanded but the m in "mixed" is not touched.
      if (token == from) {
        token = std::string(to);
        break;
      }
    }
  }
  // Sorting makes word order irrelevant: "3.5 Men" and "Men 3.5" get the same key. Repeated words
  // are kept.
  std::sort(tokens.begin(), tokens.end(),
            [](const std::string& a, const std::string& b) { return compareUtf16(a, b) < 0; });
  std::string key;
  for (const std::string& token : tokens) {
    if (!key.empty()) key += ' ';
    key += token;
  }
  return key;
}

std::string foldLatinAccents(std::string_view value) {
  // The base letter of U+00C0 to U+017F; "." keeps the character as it is.
  static constexpr std::string_view kBase =
      "AAAAAAACEEEEIIIIDNOOOOO.OUUUUYTsaaaaaaaceeeeiiiidnooooo.ouuuuytyAaAaAaCcCcCcCcDdDdEeEeEeE"
      "eEeGgGgGgGgHhHhIiIiIiIiIi..JjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuU"
      "uWwYyYZzZzZzs";
  std::string out;
  out.reserve(value.size());
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t start = pos;
    const char32_t cp = nextCodePoint(value, pos);
    // A letter followed by a separate combining accent thus ends like the single accented
    // character: both forms of é give "e".
    if (cp >= 0x300 && cp <= 0x36F) continue;  // combining accents
    // The table index is the distance from U+00C0: é is U+00E9, index 41, which holds "e". One
    // character gives one letter, so Æ becomes "A" and ß becomes "s".
    if (cp >= 0xC0 && cp < 0xC0 + kBase.size() && kBase[cp - 0xC0] != '.') {
      out += kBase[cp - 0xC0];
    } else {
      // Copies the source bytes, so ill-formed input passes through here unchanged, unlike in
      // collapse.
      out.append(value.substr(start, pos - start));
    }
  }
  return out;
}

std::string teamKey(std::string_view value) {
  // ASCII, most names: every run of characters other than letters and
  // digits is one space, as the general path makes it.
  if (std::all_of(value.begin(), value.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out;
    out.reserve(value.size());
    bool pendingSpace = false;
    for (char c : value) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      // An apostrophe separates words here, unlike in normalizeImportLabel: "O'Neil / Ray" gives
      // "o neil ray".
      if (!letter && !(c >= '0' && c <= '9')) {
        pendingSpace = true;
        continue;
      }
      if (pendingSpace && !out.empty()) out += ' ';
      pendingSpace = false;
      out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
  }
  // Accents are not folded: "José" and "Jose" give different keys unless the caller applies
  // foldLatinAccents first.
  const std::string lower = toLowerCase(foldImportPunctuation(value));
  std::string out;
  bool pendingSpace = false;
  std::size_t pos = 0;
  while (pos < lower.size()) {
    const char32_t cp = nextCodePoint(lower, pos);
    if (isLetter(cp) || isNumber(cp)) {
      if (pendingSpace && !out.empty()) out += ' ';
      pendingSpace = false;
      appendUtf8(out, cp);
    } else {
      pendingSpace = true;
    }
  }
  return out;
}

}  // namespace kovarra
