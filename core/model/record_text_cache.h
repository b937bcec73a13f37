// RecordTextCache writes one tournament's canonical compact JSON again and
// again as the tournament changes, reusing the text of every list element,
// and of the draws and the baselines, that is unchanged since the last
// write. Beside each text it keeps a copy of the value it was written from;
// a value equal to its copy (records compare equal only when they write the
// same text, see records.h) takes the kept text, any other is written afresh
// and kept in its place. The text is always tournamentToJson(t), byte for
// byte, whatever the change: fields, elements added, removed, reordered or
// repeated, lists emptied. The copies take about as much memory as the
// tournament itself.
//
// For a caller that turns the text into something else piece by piece (the
// WebAssembly crossing into a JavaScript string), the text is also told as
// consecutive parts: runs of list elements, the draws, the baselines, and
// the glue between them. A part that keeps its id from one write to a later
// one has the same bytes in both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/model/records.h"
#include "core/text/json_writer.h"

namespace kovarra {

// A run of the written text. Parts with id 0 are written afresh every time.
struct TextPart {
  std::size_t offset = 0;
  std::size_t size = 0;
  std::uint64_t id = 0;
};

class RecordTextCache {
 public:
  RecordTextCache();
  ~RecordTextCache();
  RecordTextCache(RecordTextCache&&) noexcept;
  RecordTextCache& operator=(RecordTextCache&&) noexcept;

  // tournamentToJson(t), valid until the next write or clear.
  std::string_view write(const Tournament& t);
  // The last written text as consecutive parts, in order.
  std::span<const TextPart> parts() const { return parts_; }
  // Forgets every kept text and copy.
  void clear();

 private:
  class Kept;
  std::unique_ptr<Kept> kept_;
  JsonWriter out_;
  std::vector<TextPart> parts_;
};

}  // namespace kovarra
