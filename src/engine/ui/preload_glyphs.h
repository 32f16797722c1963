// Texts' glyphs put on their pages ahead of the frame that first shows them.
#pragma once

#include "engine/ui/text.h"

namespace Engine {

// Shows nothing, but while it would show, the glyphs of those texts are on their pages and the pages uploaded ahead
// (DrawList::Prepare): for texts that a screen brings out later, whose first frame would otherwise add their glyphs
// and, where they are many or grow their page, send the whole page up with every glyph on it painted again.
class PreloadGlyphs : public Graphic {
 public:
  std::vector<Handle<Text>> texts;

  void Draw(DrawList& list, const Rect& rect) override;
};

}  // namespace Engine
