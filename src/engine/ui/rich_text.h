// Reads the tags of a text (see text.h) into a style for each character. No input is an error: what is not a known,
// well-formed tag is text.
#pragma once

#include "engine/ui/text.h"

namespace Engine {

// Lengths are in ems of the text's own size.
struct CharacterStyle {
  std::optional<Color> color;
  float scale = 1, rise = 0;
  float cellWidth = 0;  // Of monospaced characters; 0 for their natural widths.
  bool italic = false, bold = false, underline = false;
  int link = -1;
};

struct RichText {
  // Stands for a sprite.
  static constexpr char32_t kObject = 0xFFFC;

  static RichText Parse(std::string_view text, const TextStyle& style, std::span<const Sprite> numberedSprites);

  std::u32string characters;
  std::vector<CharacterStyle> styles;  // By character.
  std::map<int, Sprite> sprites;       // By character.
  std::vector<std::string> links;      // Their ids.
};

}  // namespace Engine
