// Between UTF-8 and code points, for text that may be damaged: a bad byte reads as the replacement character.
#pragma once

#include "engine/core/std.h"

namespace Engine {

// Takes the first code point off a text that is not empty.
char32_t TakeCodePoint(std::string_view& text);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

constexpr bool IsControlCharacter(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace Engine
