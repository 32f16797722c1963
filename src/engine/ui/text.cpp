/*
 * Turns a string with tags into quads on a draw list, and tells where its characters lie. Layout
 * starts in Shaped, which parses and shapes again when the text, style or sprites differ from the
 * cached copies. Arranged then places the result for one size at a time, and Painter reads the
 * cells and glyphs from it, once per layer. Colours, effects and visibleCharacters are read only
 * while drawing, so animating them costs no new layout.
 */
#include "engine/ui/text.h"

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/ui/typeface.h"
#include "engine/ui/typeset.h"
#include "engine/ui/utf8.h"

namespace Engine {
namespace {

constexpr float kItalicSlant = 0.2f;
// In ems.
constexpr float kUnderlineTop = -0.09f, kUnderlineBottom = -0.15f;
// Just short of where the stored distances end: 0.1875 * 0.9 = 0.16875 em, or 8.1 at a size of 48.
constexpr float kFarthestInk = Typeface::kMargin * 0.9f;
constexpr float kLeastBlur = 0.004f;  // Hides the steps of 8-bit distances in very large text.

// One of the passes over a text: its shadow, its outline or its face.
struct Layer {
  std::optional<Color> ink;  // None for the characters' own colours.
  Vec2 offset{};
  float grow = 0, blur = 0;
};

class Painter {
 public:
  Painter(DrawList& list, const Text& text, const Typeset& typeset, Vec2 corner)
      : list_(list), text_(text), typeset_(typeset), corner_(corner) {}

  // With an ink given, only the glyphs are painted, so sprites and underlines get neither shadow
  // nor outline.
  void Paint(const Layer& layer) const {
    for (const Typeset::Glyph& glyph : typeset_.glyphs)
      if (const auto pen = PenFor(glyph.character, layer)) PaintGlyph(glyph, *pen, layer);
    if (layer.ink) return;

    for (const auto& [index, sprite] : typeset_.text.sprites)
      if (const auto pen = PenFor(index, layer)) {
        // One em high whatever the picture's size: 64 by 32 becomes 2 ems wide. Typeset's
        // constructor reserves the same width, so the two must change together.
        const Rect box{{0, Typeset::kMiddle - 0.5f}, {sprite.size.x / sprite.size.y, Typeset::kMiddle + 0.5f}};
        list_.AddQuad(sprite, pen->Place(box), EffectOn(index).color.WithAlpha(pen->color.a));
      }
    for (int i = 0; i < std::ssize(typeset_.text.styles); ++i)
      if (const auto pen =
              typeset_.text.styles[i].underline && !typeset_.cells[i].trailing ? PenFor(i, layer) : std::nullopt) {
        // The cell gives the stroke its ends and the pen its height, so the strokes of neighbours
        // meet even where their glyphs are inset.
        const Rect& cell = typeset_.cells[i].rect;
        const Rect stroke = pen->Place({{0, kUnderlineBottom}, {0, kUnderlineTop}});
        list_.AddQuad({}, {{corner_.x + cell.min.x, stroke.min.y}, {corner_.x + cell.max.x, stroke.max.y}}, pen->color);
      }
  }

 private:
  struct Pen {
    Vec2 position;
    float em;
    Color color;

    Rect Place(const Rect& ems) const { return {position + ems.min * em, position + ems.max * em}; }
  };

  CharacterEffect EffectOn(int index) const {
    return index < std::ssize(text_.effects) ? text_.effects[index] : CharacterEffect{};
  }

  // None for a character that does not show.
  std::optional<Pen> PenFor(int index, const Layer& layer) const {
    const CharacterStyle& style = typeset_.text.styles[index];
    const Typeset::Cell& cell = typeset_.cells[index];
    const CharacterEffect effect = EffectOn(index);
    const float em = typeset_.fontSize * style.scale;
    // A tag's colour replaces the text's own but still takes its alpha, so tagged characters fade
    // with the rest.
    Color color = (style.color ? *style.color * kWhite.WithAlpha(text_.color.a) : text_.color) * effect.color;
    // A layer fades with its character: ink of alpha 0.5 behind a character of alpha 0.5 is drawn
    // at 0.25.
    if (layer.ink) color = layer.ink->WithAlpha(layer.ink->a * color.a);
    if (index >= text_.visibleCharacters || !(em > 0 && effect.scale > 0 && color.a > 0)) return std::nullopt;

    // An effect scales a character about this point, so that it grows in place instead of away
    // from its pen.
    const Vec2 middle{cell.rect.Center().x, cell.pen.y + Typeset::kMiddle * em};
    const Vec2 shift = effect.offset + layer.offset * (style.scale * effect.scale);
    return Pen{corner_ + middle + (cell.pen - middle) * effect.scale + shift, em * effect.scale, color};
  }

  void PaintGlyph(const Typeset::Glyph& glyph, const Pen& pen, const Layer& layer) const {
    const GlyphPicture& picture = glyph.face->Picture(glyph.id, &list_);
    if (!picture.distances) return;
    const float slant = typeset_.text.styles[glyph.character].italic ? kItalicSlant : 0;
    // Moves a glyph's bottom in proportion to its distance from the middle: 0.5 em below it goes
    // 0.1 em left, so an italic leans about its middle.
    const Vec2 offset = glyph.offset + Vec2(slant * (picture.rect.min.y - Typeset::kMiddle), 0);
    const Rect rect = pen.Place({picture.rect.min + offset, picture.rect.max + offset});

    const float scale = pen.em / typeset_.fontSize, farthest = kFarthestInk * pen.em;
    // Widths follow the character's scale. Grow plus half the blur stays within kFarthestInk: at
    // an em of 48, an outline of 10 becomes 8.1 and leaves only the least blur.
    const float grow = std::min(layer.grow * scale, farthest),
                blur = std::min(layer.blur * scale, 2 * (farthest - grow));
    list_.AddGlyph(picture.distances, {rect, picture.uv, 2 * Typeface::kMargin * pen.em, slant * rect.Height()},
                   {pen.color, grow, std::max(blur, kLeastBlur * pen.em)});
  }

  DrawList& list_;
  const Text& text_;
  const Typeset& typeset_;
  Vec2 corner_;
};

}  // namespace

// What was last worked out, and from what.
struct Text::Cache {
  std::string text;
  TextStyle style;
  std::vector<Sprite> sprites;
  std::optional<Typeset> typeset;

  // What Arrange and Measure were last given. Both can be remembered at once, because Measure
  // leaves the cells, bounds and font size of Arrange alone.
  std::optional<Vec2> room;
  std::optional<float> measuredWidth;
  Vec2 measuredSize{};
};

Text::Text(std::string text, TextStyle style, Color tint)
    : text(std::move(text)), style(style), cache_(std::make_unique<Cache>()) {
  color = tint;
}

// Defined here because unique_ptr needs the complete Cache to destroy it.
Text::~Text() = default;

Text& Text::Outline(Color ink, float width) {
  outlineColor = ink;
  outlineWidth = width;
  return *this;
}

Text& Text::Shadow(Color ink, Vec2 offset, float blur) {
  shadowColor = ink;
  shadowOffset = offset;
  shadowBlur = blur;
  return *this;
}

Text& Text::SetTerm(std::string key) {
  term_ = std::move(key);
  text = Term(term_, parameters_);
  return *this;
}

// A parameter of the same name is replaced. One that is set before the key waits for SetTerm and
// leaves the text as it is.
Text& Text::SetParameter(TermParameter parameter) {
  std::erase_if(parameters_, [&](const TermParameter& old) { return old.name == parameter.name; });
  parameters_.push_back(std::move(parameter));
  return term_.empty() ? *this : SetTerm(term_);
}

// Compares whole values, since the fields are public and change without notice. The reference
// holds until such a change replaces the typeset.
Typeset& Text::Shaped() {
  Cache& cache = *cache_;
  if (!cache.typeset || cache.text != text || cache.style != style || cache.sprites != sprites) {
    cache.typeset.emplace(RichText::Parse(text, style, sprites), style);
    cache.text = text;
    cache.style = style;
    cache.sprites = sprites;
    // The new typeset has no cells yet, so even an unchanged size must be arranged again.
    cache.room.reset();
    cache.measuredWidth.reset();
  }
  return *cache.typeset;
}

const Typeset& Text::Arranged(Vec2 size) {
  Typeset& typeset = Shaped();
  if (std::exchange(cache_->room, size) != size) typeset.Arrange(size);
  return typeset;
}

int Text::CharacterCount() { return static_cast<int>(Shaped().text.characters.size()); }

// Parses on each call, as a const method cannot go through Shaped.
std::string Text::PlainText() const { return EncodeUtf8(RichText::Parse(text, style, sprites).characters); }

float Text::FontSize() { return Arranged(GetNode().LocalRect().Size()).fontSize; }

Rect Text::Bounds() {
  const Rect rect = GetNode().LocalRect();
  const Rect& bounds = Arranged(rect.Size()).bounds;
  return {rect.min + bounds.min, rect.min + bounds.max};
}

Rect Text::CharacterRect(int index) {
  const Rect rect = GetNode().LocalRect();
  const auto& cells = Arranged(rect.Size()).cells;
  // There is one cell more than there are characters, so the list is not empty even for an empty
  // text. With three characters, index 99 gives cell 3.
  const Rect& cell = cells[std::clamp<int>(index, 0, cells.size() - 1)].rect;
  return {rect.min + cell.min, rect.min + cell.max};
}

Vec2 Text::PreferredSize(float width) {
  Typeset& typeset = Shaped();
  if (std::exchange(cache_->measuredWidth, width) != width) cache_->measuredSize = typeset.Measure(width);
  return cache_->measuredSize;
}

// Tests the cells as laid out, which effects and visibleCharacters do not alter. The linked text
// is gathered from the whole text, so a link that wraps comes back complete.
std::optional<TextLink> Text::LinkAt(Vec2 world) {
  const Rect rect = GetNode().LocalRect();
  const Vec2 point = GetNode().WorldToLocal(world) - rect.min;
  const Typeset& typeset = Arranged(rect.Size());
  const RichText& rich = typeset.text;
  for (std::size_t i = 0; i < rich.characters.size(); ++i) {
    const int link = rich.styles[i].link;
    if (link < 0 || !typeset.cells[i].rect.Contains(point)) continue;
    std::u32string linked;
    for (std::size_t j = 0; j < rich.characters.size(); ++j)
      if (rich.styles[j].link == link) linked += rich.characters[j];
    return TextLink{link, rich.links[link], EncodeUtf8(linked)};
  }
  return std::nullopt;
}

void Text::Draw(DrawList& list, const Rect& rect) {
  if (text.empty() || color.a <= 0) return;
  const Painter painter(list, *this, Arranged(rect.Size()), rect.min);
  const float outline = std::max(outlineWidth, 0.f);
  if (shadowColor.a > 0) painter.Paint({shadowColor, shadowOffset, outline, shadowBlur});
  if (outline > 0) painter.Paint({outlineColor, {}, outline});
  painter.Paint({});
}

}  // namespace Engine
