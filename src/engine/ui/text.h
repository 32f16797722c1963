// Text within the node's rectangle. It is laid out again only when its text, style or size has changed, and only once
// somebody draws or measures it.
//
//   node.Add<Text>(Term("Lobby/Play"), TextStyle{.font = Font::Black, .size = 72, .autoSize = true});
//
// Tags: <color=#RRGGBBAA> or <color=red>, <size=40>, <size=80%>, <voffset=0.5em>, <mspace=0.6em>, <i>, <b>, <u>,
// <link=id>, each with an optional closing tag; <br>; <sprite=3> for one of `sprites` and <sprite="icons/star"> for
// shipped art. Anything else in angle brackets is shown as it stands.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/terms.h"

namespace Engine {

class Typeset;

enum class Font { Bold, Black };

struct TextStyle {
  Font font = Font::Bold;
  float size = 48;
  Vec2 align{0.5f, 0.5f};  // An Anchor.
  bool wrap = true;        // Never in a node of no width.
  bool autoSize = false;   // Shrinks the text, down to minSize, until it fits the node.
  float minSize = 24;
  float characterSpacing = 0;  // In ems.
  float lineSpacing = 1;       // A factor.
  bool richText = true;        // Switch it off for what a player or a server wrote.

  bool operator==(const TextStyle&) const = default;
};

// Changes how one character is drawn, not where the others go.
struct CharacterEffect {
  Vec2 offset{};
  float scale = 1;
  Color color;  // Multiplies.
};

struct TextLink {
  int index;  // Among the text's links.
  std::string id, text;
};

class Text : public Graphic {
 public:
  explicit Text(std::string text = {}, TextStyle style = {}, Color tint = kWhite);
  ~Text() override;

  std::string text;
  TextStyle style;
  std::vector<Sprite> sprites;

  // At most about a sixth of the font's size.
  float outlineWidth = 0;
  Color outlineColor = kBlack;
  // The shadow is that of the outlined text.
  Color shadowColor = kClear;
  Vec2 shadowOffset{};
  float shadowBlur = 0;
  Text& Outline(Color ink, float width);
  Text& Shadow(Color ink, Vec2 offset, float blur = 0);

  // Characters are the code points that remain once the tags are gone, a sprite counting as one.
  int visibleCharacters = std::numeric_limits<int>::max();
  std::vector<CharacterEffect> effects;  // By character; may be shorter than the text.

  // Takes the text from the text table, now and whenever a parameter is set.
  Text& SetTerm(std::string key);
  Text& SetParameter(TermParameter parameter);

  int CharacterCount();
  std::string PlainText() const;
  // The size that auto-sizing settled on.
  float FontSize();
  // These two are in the node's own space. A character's rectangle spans its advance and its line; past the last
  // character it is where the next would begin.
  Rect Bounds();
  Rect CharacterRect(int index);
  // At the style's full size, wrapped to this width if it is not 0.
  Vec2 PreferredSize(float width = 0);
  std::optional<TextLink> LinkAt(Vec2 world);

  void Draw(DrawList& list, const Rect& rect) override;

 private:
  struct Cache;
  Typeset& Shaped();
  const Typeset& Arranged(Vec2 size);

  std::unique_ptr<Cache> cache_;
  std::string term_;
  std::vector<TermParameter> parameters_;
};

}  // namespace Engine
