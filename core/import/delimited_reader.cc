#include "core/import/delimited_reader.h"

#include <array>
#include <optional>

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

// Where the reader puts what it reads: each trimmed field, then the end of
// each record with its first line.
class RecordsSink {
 public:
  void field(std::string_view value) { fields_.emplace_back(value); }
  void record(int line) {
    const std::size_t count = fields_.size();
    records_.push_back(CsvRecord{std::move(fields_), line});
    // The next record most likely has as many fields.
    fields_ = {};
    fields_.reserve(count);
  }
  std::vector<CsvRecord> take() { return std::move(records_); }

 private:
  std::vector<CsvRecord> records_;
  std::vector<std::string> fields_;
};

class PackedSink {
 public:
  explicit PackedSink(std::size_t size) { packed_.text.reserve(size); }
  void field(std::string_view value) {
    packed_.text.append(value);
    packed_.fieldEnds.push_back(static_cast<std::uint32_t>(packed_.text.size()));
    ++count_;
  }
  void record(int line) {
    packed_.fieldCounts.push_back(count_);
    packed_.lines.push_back(line);
    count_ = 0;
  }
  PackedCsvRecords take() { return std::move(packed_); }

 private:
  PackedCsvRecords packed_;
  std::uint32_t count_ = 0;
};

template <typename Sink>
class Reader {
 public:
  Reader(std::string_view text, char delimiter, Sink& sink)
      : text_(text), delimiter_(delimiter), sink_(sink) {}

  // Reads the whole text into the sink; the fault, if any.
  std::optional<CsvParseError> run() {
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
    // A record holds fields only once it has content (a delimiter counts).
    if (hasContent_) endRecord();
    return std::nullopt;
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
    sink_.field(trim(field_));
    field_.clear();
  }

  void endRecord() {
    if (hasContent_) {
      endField();
      sink_.record(recordLine_);
    }
    field_.clear();
    hasContent_ = false;
  }

  std::string_view text_;
  char delimiter_;
  State state_ = State::Unquoted;
  Sink& sink_;
  std::string field_;
  bool hasContent_ = false;
  int line_ = 1;
  int recordLine_ = 1;
};

}  // namespace

CsvReadResult readDelimitedRecords(std::string_view text, char delimiter) {
  RecordsSink sink;
  if (std::optional<CsvParseError> fault =
          Reader(withoutByteOrderMark(text), delimiter, sink).run())
    return *fault;
  return sink.take();
}

PackedCsvReadResult readDelimitedPacked(std::string_view text, char delimiter) {
  PackedSink sink(text.size());
  if (std::optional<CsvParseError> fault =
          Reader(withoutByteOrderMark(text), delimiter, sink).run())
    return *fault;
  return sink.take();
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
