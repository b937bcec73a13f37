#include "core/import/label_tests.h"

#include <string>

#include "core/import/import_text.h"
#include "core/import/import_words.h"
#include "core/text/utf8.h"

namespace kovarra {
using namespace import_words;

namespace {

constexpr std::string_view kGroupWords[] = {"group",   "section", "wave", "block",
                                            "session", "flight",  "pool", "court"};

// Begins with a group word, optional spaces, and an ASCII letter or digit.
bool beginsWithGroupWord(std::string_view lower) {
  for (std::string_view word : kGroupWords) {
    if (!lower.starts_with(word)) continue;
    const std::size_t pos = skipSpaces(lower, word.size());
    if (pos < lower.size() && (isAsciiLetter(lower[pos]) || isAsciiDigit(lower[pos]))) return true;
  }
  return false;
}

// A digit run, a point (or a decimal comma) and a digit run, standing as a
// whole word.
bool hasWholeDecimal(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isAsciiDigit(text[i]) || (i > 0 && isWordChar(text[i - 1]))) continue;
    std::size_t j = i;
    while (j < text.size() && isAsciiDigit(text[j])) ++j;
    if (j + 1 < text.size() && (text[j] == '.' || text[j] == ',') && isAsciiDigit(text[j + 1])) {
      std::size_t k = j + 1;
      while (k < text.size() && isAsciiDigit(text[k])) ++k;
      if (k >= text.size() || !isWordChar(text[k])) return true;
    }
    i = j;
  }
  return false;
}

// A number (digits, optionally a point or comma and digits) fills
// text[start, end) exactly.
bool isNumberToken(std::string_view token) {
  if (token.empty() || !isAsciiDigit(token[0])) return false;
  std::size_t i = 0;
  while (i < token.size() && isAsciiDigit(token[i])) ++i;
  if (i == token.size()) return true;
  if (token[i] != '.' && token[i] != ',') return false;
  ++i;
  if (i == token.size()) return false;
  while (i < token.size() && isAsciiDigit(token[i])) ++i;
  return i == token.size();
}

// The token of text between white space or "/" that ends just before `pos`,
// or begins at `pos`.
std::string_view tokenBefore(std::string_view text, std::size_t pos) {
  auto edge = [](char c) { return isAsciiSpace(c) || c == '/'; };
  while (pos > 0 && edge(text[pos - 1])) --pos;
  std::size_t start = pos;
  while (start > 0 && !edge(text[start - 1])) --start;
  return text.substr(start, pos - start);
}
std::string_view tokenAfter(std::string_view text, std::size_t pos) {
  auto edge = [](char c) { return isAsciiSpace(c) || c == '/'; };
  while (pos < text.size() && edge(text[pos])) ++pos;
  std::size_t end = pos;
  while (end < text.size() && !edge(text[end])) ++end;
  return text.substr(pos, end - pos);
}

// One of the short level words standing alone between the start, white
// space or "/" on each side. A single letter counts only beside a level
// number ("M 3.5", "3.0 W") or as the pair "B/I": a last initial ("Sarah B")
// is not a level.
bool hasLoneLevelLetter(std::string_view text) {
  static constexpr std::string_view kShort[] = {"beg", "int", "b", "i", "m", "w"};
  auto edge = [](char c) { return isAsciiSpace(c) || c == '/'; };
  for (std::string_view word : kShort) {
    for (std::size_t pos = text.find(word); pos != std::string_view::npos;
         pos = text.find(word, pos + 1)) {
      const std::size_t end = pos + word.size();
      if ((pos > 0 && !edge(text[pos - 1])) || (end < text.size() && !edge(text[end]))) continue;
      if (word.size() > 1) return true;
      const std::string_view before = tokenBefore(text, pos);
      const std::string_view after = tokenAfter(text, end);
      if (isNumberToken(before) || isNumberToken(after)) return true;
      const bool pair = (word == "b" && (after == "i" || before == "i")) ||
                        (word == "i" && (after == "b" || before == "b"));
      if (pair) return true;
    }
  }
  return false;
}

// A run of characters that are neither white space nor "@", an "@", another
// run holding a full stop with something on both sides.
bool hasEmailAddress(std::string_view text) {
  auto inRun = [](char c) { return !isAsciiSpace(c) && c != '@'; };
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    if (at == 0 || !isWordChar(text[at - 1])) continue;
    std::size_t end = at + 1;
    while (end < text.size() && inRun(text[end])) ++end;
    const std::string_view domain = text.substr(at + 1, end - at - 1);
    const std::size_t dot = domain.find('.', 1);
    if (dot == std::string_view::npos) continue;
    for (std::size_t i = dot + 1; i < domain.size(); ++i) {
      if (isWordChar(domain[i])) return true;
    }
  }
  return false;
}

// Rules shared by noise and instruction text: totals and notes.
bool isTotalOrNote(std::string_view lower) {
  return startsWithAny(lower, {"total", "subtotal", "grand total", "note", "instruction",
                               "do not edit", "registration information", "payment information"}) ||
         containsAnyWord(lower, {"total", "totals", "subtotal", "grand total"});
}

// The whole word, or the word with a plural ending.
bool containsWordOrPlural(std::string_view text, std::string_view word) {
  return containsWord(text, word) || containsWord(text, std::string(word) + "s");
}

}  // namespace

namespace {

// The level words other than "open", which also names tournaments.
bool hasLevelWordsBesideOpen(const std::string& text) {
  return containsAnyWord(text, {"beginner", "intermediate", "mixed", "mxd", "men", "mens", "women",
                                "womens", "singles", "doubles", "novice", "advanced",
                                "recreational", "senior", "junior"}) ||
         hasLoneLevelLetter(text) || hasWholeDecimal(text);
}

// Every word of letters in the text is "open" (or a word a division name
// carries beside it): "Open", "Open Division", but not "Summer Open 2025".
bool onlyOpen(const std::string& lower) {
  std::size_t i = 0;
  while (i < lower.size()) {
    while (i < lower.size() && !isAsciiLetter(lower[i])) ++i;
    const std::size_t start = i;
    while (i < lower.size() && isAsciiLetter(lower[i])) ++i;
    const std::string_view word = std::string_view(lower).substr(start, i - start);
    if (word.empty()) continue;
    if (word != "open" && word != "division" && word != "bracket" && word != "draw" &&
        word != "event")
      return false;
  }
  return true;
}

}  // namespace

bool hasPartnerSeparator(std::string_view value) {
  const std::string lower = asciiLower(cleanImportText(value));
  if (lower.find('&') != std::string::npos || containsWord(lower, "and")) return true;
  // A slash or plus with white space beside it, between words: "Ann Lee / Bo
  // Ng"; not "B/I", "50+" or "3.5 / 4.0".
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (lower[i] != '/' && lower[i] != '+') continue;
    const bool spaced = (i > 0 && isAsciiSpace(lower[i - 1])) ||
                        (i + 1 < lower.size() && isAsciiSpace(lower[i + 1]));
    if (!spaced) continue;
    const std::string_view before = tokenBefore(lower, i);
    const std::string_view after = tokenAfter(lower, i + 1);
    if (before.empty() || after.empty()) continue;
    if (isNumberToken(before) && isNumberToken(after)) continue;
    return true;
  }
  return false;
}

bool hasLevelWords(std::string_view value) {
  const std::string text = asciiLower(foldImportPunctuation(value));
  return hasLevelWordsBesideOpen(text) || containsWord(text, "open");
}

bool isDivisionLabel(std::string_view value) {
  const std::string n = stripDashNote(value);
  if (n.empty() || utf16Length(n) > 40) return false;
  // Text with partners in it is a team, however many level words it holds.
  if (hasPartnerSeparator(n)) return false;
  const std::string lower = asciiLower(n);
  for (std::string_view word : {"tournament", "registration", "recreational", "export", "roster",
                                "signup", "sign-up", "sign up"}) {
    if (containsWordOrPlural(lower, word)) return false;
  }
  if (beginsWithGroupWord(lower)) return false;
  const std::string folded = asciiLower(foldImportPunctuation(n));
  if (hasLevelWordsBesideOpen(folded)) return true;
  return containsWord(folded, "open") && onlyOpen(folded);
}

bool isPageNumberLine(std::string_view value) {
  const std::string lower = asciiLower(cleanImportText(value));
  std::size_t pos = 0;
  auto number = [&] {
    const std::size_t start = pos;
    while (pos < lower.size() && isAsciiDigit(lower[pos])) ++pos;
    return pos > start;
  };
  const bool page = lower.starts_with("page");
  if (page) pos = skipSpaces(lower, 4);
  if (!number()) return false;
  pos = skipSpaces(lower, pos);
  if (pos == lower.size()) return page;
  if (lower.substr(pos, 2) != "of") return false;
  pos = skipSpaces(lower, pos + 2);
  return number() && pos == lower.size();
}

bool isNoiseText(std::string_view value) {
  const std::string lower = asciiLower(cleanImportText(value));
  return isTotalOrNote(lower) || lower.starts_with("http://") || lower.starts_with("https://") ||
         hasEmailAddress(lower) || isPageNumberLine(lower);
}

bool isInstructionText(std::string_view value) {
  const std::string lower = asciiLower(cleanImportText(value));
  return isTotalOrNote(lower) ||
         startsWithAnyWord(lower,
                           {"reminder", "please", "do not edit", "payment total", "paid status",
                            "phone list", "export", "exported", "generated", "printed"}) ||
         containsAnyWord(lower, {"maintained by the organizer", "confirm waivers"}) ||
         isPageNumberLine(lower);
}

bool isGroupMarker(std::string_view value) {
  const std::string n = cleanImportText(value);
  if (n.empty() || isNoiseText(n) || looksLikeIdentifier(n) || isDivisionLabel(n)) return false;
  const std::string lower = asciiLower(n);
  if (lower.find_first_of("/+,") != std::string::npos || containsWord(lower, "and")) return false;
  return beginsWithGroupWord(lower) ||
         startsWithAnyWord(lower, {"saturday", "sunday", "morning", "afternoon", "evening"});
}

bool looksLikeIdentifier(std::string_view value) {
  const std::string n = cleanImportText(value);
  std::size_t pos = 0;
  auto digitsToEnd = [&] {
    if (pos >= n.size()) return false;
    for (std::size_t i = pos; i < n.size(); ++i) {
      if (!isAsciiDigit(n[i])) return false;
    }
    return true;
  };
  if (!n.empty() && n[0] == '#') {
    pos = 1;
    return digitsToEnd();
  }
  while (pos < n.size() && pos < 5 && isAsciiLetter(n[pos])) ++pos;
  if (pos == 0) return digitsToEnd();
  if (pos > 4) return false;
  if (pos < n.size() && (n[pos] == '-' || n[pos] == '_' || n[pos] == ' ')) ++pos;
  return digitsToEnd();
}

bool sheetNameIsDivision(std::string_view sheetName, const std::vector<Division>& divisions) {
  if (isDivisionLabel(sheetName)) return true;
  const std::string key = normalizeImportLabel(sheetName);
  if (key.empty()) return false;
  for (const Division& d : divisions) {
    if (normalizeImportLabel(d.name.value_or("")) == key) return true;
  }
  return false;
}

}  // namespace kovarra
