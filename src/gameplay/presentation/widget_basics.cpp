/*
 * Builds small text and icon widgets on new child nodes; Label makes the node and leaves the
 * styling to AddText, which passes outlined types on to Emboss.
 */
#include "gameplay/presentation/widget_basics.h"

namespace Kestrel::Ui {

// The weight is a fraction of the text size: at size 50 and weight 0.09 the outline is 4.5 and the
// shadow's offset is {0, -3}.
Text& Emboss(Text& text, Color ink, float weight) {
  return text.Outline(ink, text.style.size * weight).Shadow(ink, {0, -text.style.size * 0.06f});
}

Text& AddText(Node& node, std::string text, Theme::Type type, bool wrap) {
  const TextStyle style{.font = type.font, .size = type.size, .wrap = wrap, .autoSize = !wrap};
  Text& label = node.Add<Text>(std::move(text), style, type.color);
  return type.outlined ? Emboss(label, Theme::kInk, 0.09f) : label;
}

Image& Icon(Node& parent, std::string name, std::string_view sprite, float size, Color tint) {
  Image& image = parent.AddChild(std::move(name)).Place({}, Vec2(size)).Add<Image>(sprite, tint);
  image.preserveAspect = true;
  return image;
}

Text& Label(Node& parent, std::string name, std::string text, Theme::Type type, float width) {
  return AddText(parent.AddChild(std::move(name)).Place({}, {width, type.size * 1.5f}), std::move(text), type, false);
}

}  // namespace Kestrel::Ui
