// Named sprites packed onto a few pages. An atlas is the file `atlas.json` and the PNG pages that it names; the build
// makes the shipped one from `assets/art/`, and a downloaded bundle may carry another.
//
//   {"pages": [{"file": "page-0.png", "size": [2048, 1024]}],
//    "sprites": {"ui/panel": {"page": 0, "rect": [x, y, width, height], "size": [96, 96],
//                             "border": [left, bottom, right, top], "opaque": false, "middle": "#171543",
//                             "opaque_middle": true}}}
//
// `rect` is in the page's pixels from its bottom-left corner; `size` and `border` are in virtual pixels. `middle`,
// which may be left out, is the one opaque colour of a sliced sprite's middle (Sprite::middle); `opaque_middle`, false
// if left out, says that the middle is opaque though not of one colour (Sprite::opaqueMiddle).
#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"

namespace Engine {

struct Atlas {
  // Gives the bytes of one of the atlas's files, or none.
  using FileReader = std::function<std::optional<std::string>(const std::string& file)>;

  // Gives one of the atlas's files to be read a part at a time.
  using PartReader = std::function<Bitmap::ByteSource(const std::string& file)>;

  // Throws, with the reason, when the index is missing or unsound. The reader is kept, and asked for a page only when
  // that is first drawn; a page that is missing, damaged or of another size is logged then and is transparent. Where
  // the pages can also be read a part at a time, reads of their blocks take them so (Texture::ReadInPartsWith).
  static Atlas Load(FileReader read, PartReader parts = {});
  static const Atlas& Shipped();

  // Empty for an unknown name.
  Sprite Find(std::string_view name) const;

  std::map<std::string, Sprite, std::less<>> sprites;
};

}  // namespace Engine
