#include "engine/ui/preload_glyphs.h"

#include "engine/render/draw_list.h"
#include "engine/ui/typeface.h"
#include "engine/ui/typeset.h"

namespace Engine {

void PreloadGlyphs::Draw(DrawList& list, const Rect&) {
  std::vector<Typeset::Glyph> glyphs;
  for (const Handle<Text>& text : texts)
    if (text && !text->text.empty()) {
      const Typeset typeset(RichText::Parse(text->text, text->style, text->sprites), text->style);
      glyphs.insert(glyphs.end(), typeset.glyphs.begin(), typeset.glyphs.end());
    }
  for (const Typeset::Glyph& glyph : glyphs) glyph.face->Picture(glyph.id, &list);
  // Once all are placed, since a glyph that grows its page moves those before it onto the grown one.
  std::vector<std::shared_ptr<Texture>> pages;
  for (const Typeset::Glyph& glyph : glyphs)
    if (const auto& page = glyph.face->Picture(glyph.id).distances;
        page && std::ranges::find(pages, page) == pages.end())
      pages.push_back(page);
  for (std::shared_ptr<Texture>& page : pages) list.Prepare(std::move(page));
}

}  // namespace Engine
