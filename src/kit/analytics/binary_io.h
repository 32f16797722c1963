// Little-endian numbers and length-prefixed texts, the way the analytics queue files hold them. Reading takes the
// bytes to be hostile: running past their end throws BadData.
#pragma once

#include "engine/core/bytes.h"
#include "prelude.h"

namespace Corvane {

template <class T>
  requires std::is_arithmetic_v<T>
void AppendLittleEndian(std::string& to, T value) {
  static_assert(std::endian::native == std::endian::little);
  to.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The byte length as a variable-length integer of 7-bit groups, low groups first, and then the bytes.
inline void AppendString(std::string& to, std::string_view text) {
  for (auto length = std::uint32_t(text.size());; length >>= 7) {
    to += char(length < 0x80 ? length : (length & 0x7F) | 0x80);
    if (length < 0x80) break;
  }
  to += text;
}

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  template <class T>
    requires std::is_arithmetic_v<T>
  T Read() {
    T value;
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
  }
  std::string_view ReadString() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) throw BadData("A text's length takes more than five bytes");
      const auto group = Read<std::uint8_t>();
      length |= std::uint32_t(group & 0x7F) << shift;
      if (group < 0x80) break;
    }
    return Take(length);
  }
  std::string_view Take(std::size_t count) {
    if (count > bytes_.size()) throw BadData("The record ends too soon");
    return std::exchange(bytes_, bytes_.substr(count)).substr(0, count);
  }
  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

}  // namespace Corvane
