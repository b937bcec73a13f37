// Word matching for the import's tests. Texts are lower-cased in ASCII first;
// a whole word has no ASCII letter, digit or underscore directly before or
// after it. Matching is byte-wise on UTF-8, so non-ASCII characters are never
// word characters here.
#pragma once

#include <initializer_list>
#include <string_view>

namespace kovarra::import_words {

inline bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isWordChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; }
inline bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// True when `word` stands at `pos` of `text` with word boundaries on both sides.
inline bool wordAt(std::string_view text, std::size_t pos, std::string_view word) {
  if (text.substr(pos, word.size()) != word) return false;
  if (pos > 0 && isWordChar(text[pos - 1])) return false;
  const std::size_t end = pos + word.size();
  return end >= text.size() || !isWordChar(text[end]);
}

inline bool containsWord(std::string_view text, std::string_view word) {
  for (std::size_t pos = text.find(word); pos != std::string_view::npos;
       pos = text.find(word, pos + 1)) {
    if (wordAt(text, pos, word)) return true;
  }
  return false;
}

inline bool containsAnyWord(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (containsWord(text, w)) return true;
  }
  return false;
}

// True when the text begins with `word` followed by a word boundary.
inline bool startsWithWord(std::string_view text, std::string_view word) {
  return wordAt(text, 0, word);
}

inline bool startsWithAnyWord(std::string_view text,
                              std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (startsWithWord(text, w)) return true;
  }
  return false;
}

inline bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes) {
    if (text.starts_with(p)) return true;
  }
  return false;
}

// The position after optional white space from `pos`.
inline std::size_t skipSpaces(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isAsciiSpace(text[pos])) ++pos;
  return pos;
}

}  // namespace kovarra::import_words
