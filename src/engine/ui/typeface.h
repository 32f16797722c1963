// One font file. Shaping and measuring touch nothing but the font's tables; a glyph becomes pixels, as signed
// distances that serve every size, only when it is first drawn. All lengths are in ems.
#pragma once

#include "engine/ui/text.h"

namespace Engine {

class DrawList;

struct ShapedGlyph {
  std::uint32_t id;
  int character;  // The index of the code point that it shows.
  float advance;
  Vec2 offset;
};

struct GlyphPicture {
  std::shared_ptr<Texture> distances;  // Null for a glyph without ink.
  Rect rect;                           // From the pen, with the margin.
  Rect uv;
};

class Typeface {
 public:
  // How far beyond a glyph's edge, and within it, distances are kept.
  static constexpr float kMargin = 0.1875f;
  // The glyphs of both fonts share pages of distances of one byte, 1024 wide, that start 256 high and grow to twice the
  // height, then to 1024 (1 MB), as glyphs are added. They are held in the driver only: memory keeps where each glyph
  // lies, a glyph goes up alone when it is added, and a page that goes up whole has its glyphs painted again from their
  // outlines. The texts of the game's screens fit on one. At most this many are made, 4 MB in the driver: a glyph that
  // needs another starts them afresh, and every other glyph is drawn again when it is next shown.
  static constexpr int kMostPages = 4;

  // Throws when the font's file is missing.
  static Typeface& Of(Font font);

  explicit Typeface(const std::filesystem::path& file);
  ~Typeface();

  // Adds the glyphs for a run of the text, left to right, with kerning and without ligatures.
  void Shape(std::u32string_view text, int first, int count, std::vector<ShapedGlyph>& glyphs);
  // The characters of the text, each once and in their order, that the font has no glyph for.
  std::u32string MissingCharacters(std::u32string_view text) const;
  // The glyphs that the list being made, if any, already draws from a page that grows for this one are drawn from the
  // grown page, so that the list sends the driver only that one.
  const GlyphPicture& Picture(std::uint32_t id, DrawList* drawing = nullptr);

  // The font's file and what reads it, which the glyph pages share to paint their glyphs again.
  struct Libraries;

 private:
  std::shared_ptr<Libraries> libraries_;
  std::unordered_map<std::uint32_t, GlyphPicture> pictures_;
};

}  // namespace Engine
