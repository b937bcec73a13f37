#include "core/import/delimited_reader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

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

// Every byte of the packed fields stands for a byte of its own in the source
// (trimming, a doubled quote read as one and a CR LF as LF only shorten it),
// so the fields are written into room the size of the source, cut to length
// at the end.
class PackedSink {
 public:
  explicit PackedSink(std::size_t size) {
    packed_.text.resize(size);
    // About one field in every eight bytes of a registration list.
    packed_.fieldEnds.reserve(size / 8 + 1);
  }
  void field(std::string_view value) {
    value.copy(packed_.text.data() + end_, value.size());
    end_ += value.size();
    packed_.fieldEnds.push_back(static_cast<std::uint32_t>(end_));
    ++count_;
  }
  void record(int line) {
    packed_.fieldCounts.push_back(count_);
    packed_.lines.push_back(line);
    count_ = 0;
  }
  PackedCsvRecords take() {
    packed_.text.resize(end_);
    return std::move(packed_);
  }

 private:
  PackedCsvRecords packed_;
  std::size_t end_ = 0;
  std::uint32_t count_ = 0;
};

// The bytes that end a run of an unquoted field: the delimiter, a quote, a
// line break; a quoted field's run ends at a quote or a line break. Every
// other byte, the bytes of multi-byte characters included, is the field's
// own: no byte of a UTF-8 sequence is ASCII.
enum class Run { Unquoted, Quoted };

// Eight copies of a byte.
constexpr std::uint64_t everyByte(char c) {
  return 0x0101010101010101ULL * static_cast<unsigned char>(c);
}

// A word with the high bit of each byte of `word` that is zero set; bits
// above the lowest can be wrong, the lowest is exact.
constexpr std::uint64_t zeroBytes(std::uint64_t word) {
  return (word - everyByte('\x01')) & ~word & everyByte('\x80');
}

// Reads the text in one pass. An unquoted field is a stretch of the source
// itself, handed to the sink as a view of it; only a quoted field, whose
// doubled quotes and line breaks are rewritten, is built up in `field_`.
template <typename Sink>
class Reader {
 public:
  Reader(std::string_view text, char delimiter, Sink& sink)
      : text_(text), delimiter_(delimiter), delimiters_(everyByte(delimiter)), sink_(sink) {}

  // Reads the whole text into the sink; the fault, if any.
  std::optional<CsvParseError> run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      switch (state_) {
        case State::Unquoted:
          if (c == '"') {
            const std::string_view before = unquoted(i);
            if (!onlyWhiteSpace(before)) {
              return CsvParseError{line_, "a quoted field must begin at the start of a field."};
            }
            field_.assign(before);
            state_ = State::Quoted;
            hasContent_ = true;
            ++i;
          } else if (c == delimiter_) {
            sink_.field(trim(unquoted(i)));
            hasContent_ = true;
            fieldStart_ = ++i;
          } else if (c == '\r' || c == '\n') {
            const std::string_view last = unquoted(i);
            i += breakLength(i);
            endRecord(last, i);
          } else {
            i = runEnd<Run::Unquoted>(i + 1);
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
            const std::size_t end = runEnd<Run::Quoted>(i + 1);
            field_.append(text_.substr(i, end - i));
            i = end;
          }
          break;
        case State::AfterQuote:
          if (c == delimiter_) {
            sink_.field(trim(field_));
            field_.clear();
            state_ = State::Unquoted;
            fieldStart_ = ++i;
          } else if (c == ' ' || c == '\t') {
            ++i;
          } else if (c == '\r' || c == '\n') {
            i += breakLength(i);
            endRecord(field_, i);
            state_ = State::Unquoted;
          } else {
            return CsvParseError{line_, "unexpected characters after a quoted field."};
          }
          break;
      }
    }
    if (state_ == State::Quoted) return CsvParseError{recordLine_, "unterminated quoted field."};
    // A record holds fields only once it has content (a delimiter counts).
    endRecord(state_ == State::Unquoted ? unquoted(text_.size()) : std::string_view(field_),
              text_.size());
    return std::nullopt;
  }

 private:
  // A carriage return followed by a line feed is one break.
  std::size_t breakLength(std::size_t i) const {
    return (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
  }

  // The first position from `i` on whose byte ends a run of the kind, or
  // the text's end; eight bytes at a time where the machine reads words
  // from their low byte up (WebAssembly does).
  template <Run kind>
  std::size_t runEnd(std::size_t i) const {
    const auto ends = [this](char c) {
      return c == '"' || c == '\r' || c == '\n' || (kind == Run::Unquoted && c == delimiter_);
    };
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= text_.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text_.data() + i, 8);
        std::uint64_t found = zeroBytes(word ^ everyByte('"')) | zeroBytes(word ^ everyByte('\r')) |
                              zeroBytes(word ^ everyByte('\n'));
        if constexpr (kind == Run::Unquoted) found |= zeroBytes(word ^ delimiters_);
        if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found) / 8);
      }
    }
    while (i < text_.size() && !ends(text_[i])) ++i;
    return i;
  }

  // The unquoted field read so far, up to `i`.
  std::string_view unquoted(std::size_t i) const {
    return text_.substr(fieldStart_, i - fieldStart_);
  }

  // Ends the record with its last field at a line break or the text's end,
  // the next record beginning at `next`. A record without content (no
  // delimiter, quote or character other than white space) is no record.
  void endRecord(std::string_view last, std::size_t next) {
    if (hasContent_ || !onlyWhiteSpace(last)) {
      sink_.field(trim(last));
      sink_.record(recordLine_);
    }
    field_.clear();
    hasContent_ = false;
    ++line_;
    recordLine_ = line_;
    fieldStart_ = next;
  }

  std::string_view text_;
  char delimiter_;
  std::uint64_t delimiters_;
  State state_ = State::Unquoted;
  Sink& sink_;
  // The quoted field being read.
  std::string field_;
  // Where the unquoted field being read begins.
  std::size_t fieldStart_ = 0;
  // The record so far has a delimiter, a quote or other than white space.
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
