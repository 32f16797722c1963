// A text shaped once and then broken into lines for whatever room there is. Shaping works in ems, so trying another
// size or width only breaks the lines again.
#pragma once

#include "engine/ui/rich_text.h"

namespace Engine {

class Typeface;

class Typeset {
 public:
  // A line's extent around its baseline, in ems: tighter than the font's own, and centred on its capitals and digits.
  static constexpr float kAscent = 0.97f, kDescent = 0.24f;
  static constexpr float kMiddle = (kAscent - kDescent) / 2;

  // In ems of the character's own size.
  struct Glyph {
    Typeface* face;
    std::uint32_t id;
    int character;
    Vec2 offset;  // From the character's pen.
  };

  // Where a character went, from the bottom-left corner of the room.
  struct Cell {
    Rect rect;              // Its advance and its line.
    Vec2 pen;               // On the baseline.
    bool trailing = false;  // A space after its line's last word, which an underline leaves out.
  };

  Typeset(RichText text, const TextStyle& style);

  // At the style's size; a width of 0 is unlimited.
  Vec2 Measure(float width);
  // Fills the fields below. A side of 0 is unlimited.
  void Arrange(Vec2 room);

  const RichText text;
  std::vector<Glyph> glyphs;

  float fontSize = 0;
  std::vector<Cell> cells;  // One for each character, and one of no width for the end.
  Rect bounds;

 private:
  struct Line {
    int first, end;
    int inked;    // The end of its last word: the spaces after it trail.
    float width;  // Without trailing spaces.
    float scale;  // Of its largest character.
  };

  void Shape();
  // These work in ems. BreakLines gives false when it had to break within a word.
  bool BreakLines(float width);
  void AddLine(int first, int end);
  Vec2 Extent() const;
  float EmsToWrapAt(float width, float size) const;
  bool Fits(Vec2 room, float size);

  const TextStyle style_;
  std::vector<float> advances_;
  std::vector<float> insets_;  // Of the pen in its cell, which centres a monospaced character.
  std::vector<Line> lines_;
};

}  // namespace Engine
