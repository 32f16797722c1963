// Pictures made while the game runs, copied side by side onto shared textures (pages), so that whatever shows them
// draws in one batch, where a texture each would cost a draw call each. A page's sides are powers of two, so that a
// sprite's region maps back to whole pixels exactly. A page of pictures given as bitmaps keeps its pixels in memory, as
// a texture made from a bitmap does.
#pragma once

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Engine {

// The sprites of the pictures, in their order, each at a virtual pixel for every pixel of its own. The pictures share
// as few pages as the largest side allows; each lies in a clear margin, so that sampling by nearest pixel or bilinear
// never reaches a neighbour (mipmaps would, so the filter may not be Mipmapped). An empty picture gives an empty
// sprite. Throws std::invalid_argument for pictures of two formats.
std::vector<Sprite> PackSprites(std::span<const Bitmap> pictures, TextureFilter filter = TextureFilter::Linear);
// The same for RGBA pictures of those sizes that can be made again, each by `make` given its index: the pages keep no
// pixels, and make them from the pictures whenever they are drawn or read, so that they go to the driver from the level
// that the window needs and leave it once unseen. A picture that comes out of another size or format is left clear.
std::vector<Sprite> PackSprites(std::span<const Vec2i> sizes, std::function<Bitmap(std::size_t)> make,
                                TextureFilter filter = TextureFilter::Linear);

}  // namespace Engine
