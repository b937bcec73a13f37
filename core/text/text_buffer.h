// TextBuffer: the growing run of bytes a JSON text is written into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace kovarra {

// A growing run of bytes whose appends are inline: a large answer is written
// with one bounds check and one copy per piece, and no call into the
// standard library's string for each character.
class TextBuffer {
 public:
  void put(char c) {
    if (size_ == capacity_) grow(1);
    data_[size_++] = c;
  }
  void put(std::string_view text) {
    const std::size_t n = text.size();
    if (n > capacity_ - size_) grow(n);
    char* to = data_.get() + size_;
    const char* from = text.data();
    if (n >= 8 && n <= 16) {
      // Most pieces are short: two overlapping word copies, with no call.
      std::uint64_t head, tail;
      std::memcpy(&head, from, 8);
      std::memcpy(&tail, from + n - 8, 8);
      std::memcpy(to, &head, 8);
      std::memcpy(to + n - 8, &tail, 8);
    } else if (n < 8) {
      for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
      std::memcpy(to, from, n);
    }
    size_ += n;
  }
  void put(std::size_t count, char c) {
    if (count > capacity_ - size_) grow(count);
    std::memset(data_.get() + size_, c, count);
    size_ += count;
  }
  // Makes room for at least `more` further bytes in one step.
  void reserve(std::size_t more) {
    if (more > capacity_ - size_) grow(more);
  }
  std::string_view view() const { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t more);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace kovarra
