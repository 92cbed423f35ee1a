// A text of at most 255 characters in a fixed buffer: the program's one fixed text, as the
// channels and conversions pass their texts and the report names routines and files. No heap,
// and whatever does not fit is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fixed_text {

class ShortString {
 public:
  static constexpr std::size_t kCapacity = 255;

  constexpr ShortString() = default;
  constexpr ShortString(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose

  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr std::string_view view() const { return {chars_, length_}; }
  constexpr char operator[](std::size_t i) const { return chars_[i]; }
  constexpr char& operator[](std::size_t i) { return chars_[i]; }

  constexpr void clear() { length_ = 0; }
  constexpr void assign(std::string_view text) {
    length_ = 0;
    append(text);
  }
  constexpr void push_back(char c) {
    if (length_ < kCapacity) chars_[length_++] = c;
  }
  constexpr void append(std::string_view text) {
    for (char c : text) push_back(c);
  }
  // Inserts at 0-based `pos`; characters pushed past the capacity are dropped.
  constexpr void insert(std::size_t pos, std::string_view text) {
    if (pos > length_) pos = length_;
    std::size_t count = text.size();
    if (count > kCapacity - pos) count = kCapacity - pos;
    std::size_t keep = length_ - pos;
    if (keep > kCapacity - pos - count) keep = kCapacity - pos - count;
    for (std::size_t i = keep; i-- > 0;) chars_[pos + count + i] = chars_[pos + i];
    for (std::size_t i = 0; i < count; ++i) chars_[pos + i] = text[i];
    length_ = static_cast<std::uint8_t>(pos + count + keep);
  }
  constexpr void erase(std::size_t pos, std::size_t count = 1) {
    if (pos >= length_) return;
    if (count > length_ - pos) count = length_ - pos;
    for (std::size_t i = pos + count; i < length_; ++i) chars_[i - count] = chars_[i];
    length_ = static_cast<std::uint8_t>(length_ - count);
  }
  constexpr void resize(std::size_t n) {
    if (n < length_) length_ = static_cast<std::uint8_t>(n);
  }

  friend constexpr bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

 private:
  std::uint8_t length_ = 0;
  // Only the first length_ characters are ever read: the rest needs no clearing on every text
  // made, which cost the channels and conversions a 255-byte fill per number.
  char chars_[kCapacity];
};

}  // namespace fixed_text
