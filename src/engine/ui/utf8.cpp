/*
 * Converts text between UTF-8 and code points. TakeCodePoint takes at least one byte on each call,
 * so the loop of DecodeUtf8 ends on damaged input too.
 */
#include "engine/ui/utf8.h"

namespace Engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The least code point that needs one, two, three and four bytes.
constexpr std::array<char32_t, 4> kLeast{0, 0x80, 0x800, 0x10000};

}  // namespace

char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // The leading ones of the first byte give the length: 0xC3 has two. A stray continuation byte
  // has one and is refused.
  const int length = std::countl_one(lead);
  if (length < 2 || length > 4) return kReplacement;

  char32_t code = lead & 0x7F >> length;
  for (int i = 1; i < length; ++i) {
    // The offending byte stays in the text, so that it can start the next code point.
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  const bool isSurrogate = code >= 0xD800 && code < 0xE000;
  return code < kLeast[length - 1] || code > 0x10FFFF || isSurrogate ? kReplacement : code;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string codePoints;
  while (!text.empty()) codePoints += TakeCodePoint(text);
  return codePoints;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string text;
  for (char32_t code : codePoints) {
    int following = (code >= kLeast[1]) + (code >= kLeast[2]) + (code >= kLeast[3]);
    // For 0xE9 one byte follows: 0xFF80 >> 1 ends in 0xC0, which with 0xE9 >> 6 = 3 makes 0xC3.
    text += static_cast<char>(following == 0 ? code : 0xFF80 >> following | code >> 6 * following);
    while (following-- > 0) text += static_cast<char>(0x80 | (code >> 6 * following & 0x3F));
  }
  return text;
}

}  // namespace Engine
