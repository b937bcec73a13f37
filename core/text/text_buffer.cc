/*
 * Moves the text to a larger block, at least 4096 bytes, doubling until `more` further bytes fit;
 * earlier views of it become invalid.
 */
#include "core/text/text_buffer.h"

#include <utility>

namespace kovarra {

void TextBuffer::grow(std::size_t more) {
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_ * 2;
  while (capacity - size_ < more) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace kovarra
