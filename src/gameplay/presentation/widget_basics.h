// The first words of the screens' vocabulary, which the mechanics' views build with too: a fitted icon, one line of
// text in the game's type, and where to put them. Each adds one named node to the middle of its parent.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/presentation/theme.h"

namespace Kestrel::Ui {

inline Node& NodeOf(Node& node) { return node; }
inline Node& NodeOf(Component& component) { return component.GetNode(); }

// These two take a node or a component, and give it back.
template <class Widget>
Widget& At(Widget& widget, Vec2 anchor, Vec2 position) {
  NodeOf(widget).Place(anchor, position, NodeOf(widget).size);
  return widget;
}
template <class Widget>
Widget& Sized(Widget& widget, Vec2 size) {
  NodeOf(widget).size = size;
  return widget;
}

// Fitted into a square.
Image& Icon(Node& parent, std::string name, std::string_view sprite, float size = 96, Color tint = kWhite);

// One centred line, which shrinks if it is too wide.
Text& Label(Node& parent, std::string name, std::string text, Theme::Type type = Theme::kBody,
            float width = Theme::kContentWidth);

// The text in the type, on the node; wrapped into lines or one line that shrinks.
Text& AddText(Node& node, std::string text, Theme::Type type, bool wrap);
// Gives the text the outline and lip of the blocks, in proportion to its size.
Text& Emboss(Text& text, Color ink, float weight);

}  // namespace Kestrel::Ui
