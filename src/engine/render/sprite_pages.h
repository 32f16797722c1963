// Pictures made while the game runs, copied side by side onto shared textures (pages), so that whatever shows them
// draws in one batch, where a texture each would cost a draw call each. A page's sides are powers of two, so that a
// sprite's region maps back to whole pixels exactly. A page keeps no pixels: it makes them from its pictures whenever
// it is drawn or read, so that it goes to the driver from the level that the window needs and leaves it once unseen.
#pragma once

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Engine {

// The sprites of RGBA pictures of those sizes, in their order, each at a virtual pixel for every pixel of its own; each
// picture is made by `make`, given its index, whenever its page is drawn or a read reaches it (reading one sprite's
// region makes that picture alone), and one that comes out of another size or format is left clear. The pictures share
// as few pages as the largest side allows; each lies in a clear margin, so that sampling by nearest pixel or bilinear
// never reaches a neighbour (mipmaps would, so the filter may not be Mipmapped). An empty size gives an empty sprite.
// Once made, a bilinear page tells what of each picture is not clear (Texture::ShownPart), so that a quad over the
// picture covers that part alone.
std::vector<Sprite> PackSprites(std::span<const Vec2i> sizes, std::function<Bitmap(std::size_t)> make,
                                TextureFilter filter = TextureFilter::Linear);

}  // namespace Engine
