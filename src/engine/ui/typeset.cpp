/*
 * Places the characters of a parsed text in lines, for drawing and for measuring. The constructor
 * shapes the text once into advances in ems, which serve every font size; Measure and Arrange only
 * break lines over them and multiply by a size. Each call of BreakLines overwrites lines_, so
 * Extent speaks for the latest call alone. Only Arrange fills fontSize, bounds and cells.
 */
#include "engine/ui/typeset.h"

#include "engine/ui/typeface.h"
#include "engine/ui/utf8.h"

namespace Engine {
namespace {

// In pixels: a node sized to its text must hold it in spite of rounding.
constexpr float kSlack = 0.05f;
constexpr float kTabWidth = 1;

bool IsSpace(char32_t c) { return c == ' ' || c == 0x200B || c == 0x3000 || IsControlCharacter(c); }

// Kana and Chinese characters, which are written without spaces.
bool IsIdeograph(char32_t c) { return c >= 0x3041 && c <= 0x9FFF; }

// Needs i >= 1. A line may break after the hyphen of "x-ray", but not after that of " -5" or one
// that begins the text.
bool MayBreakBefore(std::u32string_view text, int i) {
  const bool afterHyphen = text[i - 1] == '-' && i > 1 && !IsSpace(text[i - 2]);
  return IsSpace(text[i - 1]) || afterHyphen || IsIdeograph(text[i]);
}

// Inside a word, between the words of a name written together: "Random|With".
bool IsNameJoint(std::u32string_view text, int i) {
  return text[i - 1] >= U'a' && text[i - 1] <= U'z' && text[i] >= U'A' && text[i] <= U'Z';
}

}  // namespace

Typeset::Typeset(RichText parsed, const TextStyle& style)
    : text(std::move(parsed)), style_(style), advances_(text.characters.size()), insets_(advances_.size()) {
  Shape();
  for (const auto& [index, sprite] : text.sprites) advances_[index] = sprite.size.x / sprite.size.y;
  for (std::size_t i = 0; i < advances_.size(); ++i) {
    const CharacterStyle& own = text.styles[i];
    if (text.characters[i] == '\t') advances_[i] = kTabWidth;
    // A character without width, such as a combining mark, gets no spacing of its own.
    if (advances_[i] == 0) continue;
    // A cell width replaces the glyph's advance, and half of the difference goes to its left: 0.4
    // in a cell of 0.6 is inset by 0.1.
    const float width = own.cellWidth > 0 ? own.cellWidth : advances_[i];
    const float spaced = width + style.characterSpacing;
    insets_[i] = (spaced - advances_[i]) / 2 * own.scale;
    advances_[i] = spaced * own.scale;
  }
}

void Typeset::Shape() {
  const int count = static_cast<int>(text.characters.size());
  const auto hasGlyph = [&](int i) { return !IsControlCharacter(text.characters[i]) && !text.sprites.contains(i); };
  std::vector<ShapedGlyph> run;
  for (int first = 0, end = 1; first < count; first = end++) {
    if (!hasGlyph(first)) continue;
    const CharacterStyle& own = text.styles[first];
    // Monospaced characters are shaped alone, as kerning would push them off their centres.
    const auto joins = [&](const CharacterStyle& next) {
      return next.bold == own.bold && next.cellWidth <= 0 && own.cellWidth <= 0;
    };
    while (end < count && hasGlyph(end) && joins(text.styles[end])) ++end;

    Typeface& face = Typeface::Of(own.bold ? Font::Black : style_.font);
    run.clear();
    face.Shape(text.characters, first, end - first, run);
    for (const ShapedGlyph& glyph : run) {
      // Several glyphs may show one character. Each starts where the one before it ended, so the
      // offset is taken before the advance grows.
      glyphs.push_back({&face, glyph.id, glyph.character, glyph.offset + Vec2(advances_[glyph.character], 0)});
      advances_[glyph.character] += glyph.advance;
    }
  }
}

// Fills each line as far as it goes, with the width in ems, and returns false if a word was cut.
// With advances of 0.5 and a width of 2, "ab cd" overflows at d, goes back to c and gives "ab "
// and "cd". A line takes at least one character however narrow it is, so the loop moves on.
bool Typeset::BreakLines(float width) {
  const int count = static_cast<int>(text.characters.size());
  lines_.clear();
  bool wordsAreWhole = true;
  int first = 0, lastBreak = 0, lastJoint = 0;
  float x = 0;
  for (int i = 0; i < count; ++i) {
    if (text.characters[i] == '\n') {
      AddLine(std::exchange(first, i + 1), i + 1);
      x = 0;
    } else if (i > first && advances_[i] > 0 && !IsSpace(text.characters[i])) {
      if (MayBreakBefore(text.characters, i)) lastBreak = i;
      if (IsNameJoint(text.characters, i)) lastJoint = i;
      if (x + advances_[i] > width) {
        // A break at or before `first` belongs to an earlier line. A name joint counts as a cut,
        // so auto-sizing tries smaller sizes before it settles for one.
        wordsAreWhole &= lastBreak > first;
        if (lastBreak > first)
          i = lastBreak;
        else if (lastJoint > first)
          i = lastJoint;
        AddLine(std::exchange(first, i), i);
        x = 0;
      }
    }
    x += advances_[i];
  }
  AddLine(first, count);
  return wordsAreWhole;
}

// Trailing spaces belong to the line but not to its width, so they do not shift centred text. An
// empty line has no character to give it a height and takes a scale of 1.
void Typeset::AddLine(int first, int end) {
  Line line{first, end, first, 0, first == end ? 1.f : 0.f};
  float x = 0;
  for (int i = first; i < end; ++i) {
    x += advances_[i];
    if (!IsSpace(text.characters[i])) {
      line.width = x;
      line.inked = i + 1;
    }
    line.scale = std::max(line.scale, text.styles[i].scale);
  }
  lines_.push_back(line);
}

// The spacing factor leaves out the last line: two lines at 1.5 are 2.5 lines high.
Vec2 Typeset::Extent() const {
  Vec2 extent{};
  for (const Line& line : lines_) {
    extent.x = std::max(extent.x, line.width);
    extent.y += (kAscent + kDescent) * line.scale * (&line == &lines_.back() ? 1 : style_.lineSpacing);
  }
  return extent;
}

float Typeset::EmsToWrapAt(float width, float size) const {
  return style_.wrap && width > 0 && size > 0 ? (width + kSlack) / size : std::numeric_limits<float>::infinity();
}

Vec2 Typeset::Measure(float width) {
  if (text.characters.empty()) return {};
  BreakLines(EmsToWrapAt(width, style_.size));
  return Extent() * style_.size;
}

// A side of 0 or less sets no limit.
bool Typeset::Fits(Vec2 room, float size) {
  if (!BreakLines(EmsToWrapAt(room.x, size))) return false;
  const Vec2 excess = Extent() * size - room;
  return (room.x <= 0 || excess.x <= kSlack) && (room.y <= 0 || excess.y <= kSlack);
}

void Typeset::Arrange(Vec2 room) {
  fontSize = style_.size;
  // Nine halvings between a size taken to fit and one that does not: from 24 to 48 they end within
  // 0.05. minSize itself is not tested, so a text too long even for it overflows.
  if (style_.autoSize && style_.minSize < fontSize && !Fits(room, fontSize)) {
    float tooLarge = std::exchange(fontSize, style_.minSize);
    for (int step = 0; step < 9; ++step) {
      const float middle = (fontSize + tooLarge) / 2;
      (Fits(room, middle) ? fontSize : tooLarge) = middle;
    }
  }
  // The last size tried may not be the one chosen.
  BreakLines(EmsToWrapAt(room.x, fontSize));

  const Vec2 extent = Extent() * fontSize;
  bounds.min = (room - extent) * style_.align;
  bounds.max = bounds.min + extent;
  cells.clear();
  float top = bounds.max.y;
  for (const Line& line : lines_) {
    const float em = line.scale * fontSize, baseline = top - kAscent * em, bottom = baseline - kDescent * em;
    float x = (room.x - line.width * fontSize) * style_.align.x;
    for (int i = line.first; i < line.end; ++i) {
      const float right = x + advances_[i] * fontSize;
      // The lines cover the characters in order and without gaps, so cells[i] belongs to character
      // i.
      cells.push_back({{{x, bottom}, {right, top}},
                       Vec2(x, baseline) + Vec2(insets_[i], text.styles[i].rise) * fontSize,
                       i >= line.inked});
      x = right;
    }
    if (&line == &lines_.back()) cells.push_back({{{x, bottom}, {x, top}}, {x, baseline}});
    top -= (top - bottom) * style_.lineSpacing;
  }
}

}  // namespace Engine
