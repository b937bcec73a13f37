#include "core/import/delimited_reader.h"

#include <array>

#include "core/text/unicode.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// True when the UTF-8 text holds nothing but white space.
bool onlyWhiteSpace(std::string_view text) { return trim(text).empty(); }

enum class State { Unquoted, Quoted, AfterQuote };

class Reader {
 public:
  Reader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

  CsvReadResult run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      switch (state_) {
        case State::Unquoted:
          if (c == '"') {
            if (!onlyWhiteSpace(field_)) {
              return CsvParseError{line_, "a quoted field must begin at the start of a field."};
            }
            state_ = State::Quoted;
            hasContent_ = true;
            ++i;
          } else if (c == delimiter_) {
            endField();
            hasContent_ = true;
            ++i;
          } else if (c == '\r' || c == '\n') {
            i += breakLength(i);
            endRecord();
            ++line_;
            recordLine_ = line_;
          } else {
            i = appendCharacter(i);
          }
          break;
        case State::Quoted:
          if (c == '"') {
            if (i + 1 < text_.size() && text_[i + 1] == '"') {
              field_ += '"';
              i += 2;
            } else {
              state_ = State::AfterQuote;
              ++i;
            }
          } else if (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') {
            field_ += '\n';
            i += 2;
            ++line_;
          } else if (c == '\r' || c == '\n') {
            field_ += c;
            ++i;
            ++line_;
          } else {
            // The run up to the next quote or line break, at once.
            std::size_t end = i + 1;
            while (end < text_.size() && text_[end] != '"' && text_[end] != '\r' &&
                   text_[end] != '\n')
              ++end;
            field_.append(text_.substr(i, end - i));
            i = end;
          }
          break;
        case State::AfterQuote:
          if (c == delimiter_) {
            endField();
            state_ = State::Unquoted;
            ++i;
          } else if (c == ' ' || c == '\t') {
            ++i;
          } else if (c == '\r' || c == '\n') {
            i += breakLength(i);
            endRecord();
            ++line_;
            recordLine_ = line_;
            state_ = State::Unquoted;
          } else {
            return CsvParseError{line_, "unexpected characters after a quoted field."};
          }
          break;
      }
    }
    if (state_ == State::Quoted) return CsvParseError{recordLine_, "unterminated quoted field."};
    if (hasContent_ || !fields_.empty()) endRecord();
    return std::move(records_);
  }

 private:
  // A carriage return followed by a line feed is one break.
  std::size_t breakLength(std::size_t i) const {
    return (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
  }

  // Appends the whole UTF-8 character at `i`, or the run of plain ASCII
  // characters that starts there (no delimiter, quote or line break); returns
  // the position after what it appended.
  std::size_t appendCharacter(std::size_t i) {
    std::size_t end = i;
    bool content = false;
    while (end < text_.size()) {
      const char c = text_[end];
      if ((static_cast<unsigned char>(c) & 0x80) != 0 || c == delimiter_ || c == '"' || c == '\r' ||
          c == '\n')
        break;
      content |= !(c == ' ' || (c >= '\t' && c <= '\r'));
      ++end;
    }
    if (end > i) {
      field_.append(text_.substr(i, end - i));
      hasContent_ |= content;
      return end;
    }
    std::size_t next = i;
    const char32_t cp = nextCodePoint(text_, next);
    field_.append(text_.substr(i, next - i));
    if (!isWhiteSpace(cp)) hasContent_ = true;
    return next;
  }

  void endField() {
    fields_.emplace_back(trim(field_));
    field_.clear();
  }

  void endRecord() {
    if (hasContent_) {
      endField();
      const std::size_t count = fields_.size();
      records_.push_back(CsvRecord{std::move(fields_), recordLine_});
      // The next record most likely has as many fields.
      fields_ = {};
      fields_.reserve(count);
    }
    fields_.clear();
    field_.clear();
    hasContent_ = false;
  }

  std::string_view text_;
  char delimiter_;
  State state_ = State::Unquoted;
  std::vector<CsvRecord> records_;
  std::vector<std::string> fields_;
  std::string field_;
  bool hasContent_ = false;
  int line_ = 1;
  int recordLine_ = 1;
};

}  // namespace

CsvReadResult readDelimitedRecords(std::string_view text, char delimiter) {
  return Reader(withoutByteOrderMark(text), delimiter).run();
}

char detectDelimiter(std::string_view text) {
  text = withoutByteOrderMark(text);
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.size() < text.size() && line.ends_with('\r')) line.remove_suffix(1);
  constexpr std::array<char, 4> kCandidates{',', '\t', ';', '|'};
  std::array<int, 4> counts{};
  bool quoted = false;
  std::array<int, 4> sinceQuote{};  // counted after an opening quote not yet closed
  for (const char c : line) {
    if (c == '"') {
      if (quoted) sinceQuote = {};
      quoted = !quoted;
      continue;
    }
    for (std::size_t k = 0; k < kCandidates.size(); ++k) {
      if (c == kCandidates[k]) ++(quoted ? sinceQuote : counts)[k];
    }
  }
  // An unmatched last quote stays, and what follows it counts.
  if (quoted) {
    for (std::size_t k = 0; k < counts.size(); ++k) counts[k] += sinceQuote[k];
  }
  std::size_t best = 0;
  for (std::size_t k = 1; k < counts.size(); ++k) {
    if (counts[k] > counts[best]) best = k;
  }
  return counts[best] > 0 ? kCandidates[best] : ',';
}

}  // namespace kovarra
