/*
 * Checks that PackSprites lays pictures out on shared textures, and that reading a sprite's region
 * gives back the very pixels of its picture. Noise makes pictures that cannot be mistaken for one
 * another, PackSprites takes their sizes and a callback that makes picture i, and Shown reads a
 * region back through the sprite's texture. The callback runs when a texture is read and not while
 * packing, so whatever it refers to has to live as long as the sprites are read.
 */
#include "engine/render/sprite_pages.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Engine;

// A picture whose every pixel differs from its neighbours', and from those of pictures with another seed.
Bitmap Noise(Vec2i size, int seed) {
  Bitmap picture(size);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      // The remainder keeps n within 0 to 250, so n and 255 - n both fit an 8-bit channel. Blue
      // repeats after eight seeds, but the pattern still shifts: seed 8 adds 808 % 251 = 55 to
      // what seed 0 gives.
      const int n = (x * 7 + y * 13 + seed * 101) % 251;
      picture.Set({x, y}, Color{n / 255.f, (255 - n) / 255.f, (seed % 8) / 8.f, 1});
    }
  return picture;
}

// The pixels that the sprite's region covers, read as a renderer would map it.
Bitmap Shown(const Sprite& sprite) {
  const Vec2 page(sprite.texture->Size());
  const Vec2 from = sprite.uv.min * page, size = sprite.uv.Size() * page;
  // Exact comparison works because a shared page's sides are powers of two: pixel 384 of 1024 is
  // 0.375 without rounding. A region off the pixel grid fails here, before Vec2i would cut its
  // fraction off.
  EXPECT_EQ(from, glm::floor(from));
  EXPECT_EQ(size, glm::floor(size));
  return sprite.texture->Read(Vec2i(from), Vec2i(size));
}

TEST(PackSprites, GivesEachPictureARegionOfItsOwnOnAsFewPagesAsFit) {
  struct Case {
    std::string_view name;
    std::vector<Vec2i> sizes;
    int pages;
  };
  // Twenty squares of 640 on three pages means that at least seven share one; a side of 2048 would
  // take three across (1920), so nine to a page. The picture 2100 wide gets a texture to itself,
  // which makes two with the small one's.
  const std::vector<Case> cases{
      {"pieces of a puzzle", {{384, 256}, {128, 384}, {256, 256}, {512, 128}, {128, 128}, {384, 384}}, 1},
      {"one picture", {{1, 1}}, 1},
      {"more than a page holds", std::vector<Vec2i>(20, Vec2i(640, 640)), 3},
      {"one too large for any page, with a small one", {{2100, 10}, {30, 20}}, 2},
  };
  for (const auto& [name, sizes, pages] : cases) {
    SCOPED_TRACE(name);
    std::vector<Bitmap> pictures;
    // The index is the seed, so a sprite that shows another picture's region fails even where the
    // sizes are equal, as with the twenty squares.
    for (std::size_t i = 0; i < sizes.size(); ++i) pictures.push_back(Noise(sizes[i], static_cast<int>(i)));
    const std::vector<Sprite> sprites =
        PackSprites(sizes, [&](std::size_t i) { return pictures[i]; }, TextureFilter::Point);
    ASSERT_EQ(sprites.size(), pictures.size());
    std::set<const Texture*> textures;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const Sprite& sprite = sprites[i];
      ASSERT_TRUE(sprite);
      textures.insert(sprite.texture.get());
      EXPECT_EQ(sprite.size, Vec2(sizes[i]));
      EXPECT_EQ(sprite.texture->filter, TextureFilter::Point);
      const Vec2i page = sprite.texture->Size();
      // A sprite that spans its whole texture may have one of its picture's own size, such as 2100
      // by 10, so only the others must lie on a page with power-of-two sides.
      if (sprite.uv != kUnitRect) {
        EXPECT_EQ(std::popcount(unsigned(page.x)), 1);
        EXPECT_EQ(std::popcount(unsigned(page.y)), 1);
      }
      EXPECT_EQ(Shown(sprite), pictures[i]) << "picture " << i;
      // Its margin is clear, so that no filter reaches a neighbour's pixels.
      const Vec2 texel = 1.f / Vec2(page);
      // The probes lie one texel diagonally outside two opposite corners. A region that touches
      // the page's edge has no pixel there to look at, so it is passed over.
      if (sprite.uv.min.x > 0 && sprite.uv.min.y > 0 && sprite.uv.max.x < 1 && sprite.uv.max.y < 1) {
        const Bitmap& pixels = sprite.texture->Read();
        EXPECT_EQ(pixels.Sample(sprite.uv.min - texel).a, 0);
        EXPECT_EQ(pixels.Sample(sprite.uv.max + texel).a, 0);
      }
    }
    // The set holds each texture once, however many sprites point to it, so its size is the number
    // of pages.
    EXPECT_EQ(std::ssize(textures), pages);
  }
}

TEST(PackSprites, LeavesEmptyPicturesEmptyAndRefusesWhatCannotShareAPage) {
  std::vector<Bitmap> pictures{Bitmap(), Noise({8, 8}, 1), Bitmap(Vec2i(4), PixelFormat::Alpha)};
  std::vector<Vec2i> sizes;
  for (const Bitmap& picture : pictures) sizes.push_back(picture.Size());
  // The result keeps an entry for the empty picture too, so that sprites[i] always belongs to
  // sizes[i].
  const auto sprites = PackSprites(sizes, [&](std::size_t i) { return pictures[i]; });
  EXPECT_FALSE(sprites[0]);
  EXPECT_EQ(Shown(sprites[1]), pictures[1]);
  EXPECT_EQ(sprites[1].texture->filter, TextureFilter::Linear);
  EXPECT_EQ(Shown(sprites[2]), Bitmap(Vec2i(4))) << "a picture of one channel is left clear";

  EXPECT_TRUE(PackSprites({}, [](std::size_t) { return Bitmap(); }).empty());
}

TEST(PackSprites, MakesThePicturesOfAPageWhenItIsReadAndKeepsNoPixels) {
  const std::vector<Vec2i> sizes{{384, 256}, {128, 384}, {0, 0}, {2100, 10}, {64, 64}};
  std::vector<Bitmap> pictures;
  for (std::size_t i = 0; i < sizes.size(); ++i) pictures.push_back(Noise(sizes[i], static_cast<int>(i)));
  int made = 0;
  const auto make = [&](std::size_t i) {
    // Counts the runs of the callback; the test sets it back to 0 before each read whose work it
    // measures.
    ++made;
    // The last comes out of another size than it had, as a picture whose file changed would.
    return i == 4 ? Noise({32, 32}, 4) : pictures[i];
  };
  const std::vector<Sprite> sprites = PackSprites(sizes, make, TextureFilter::Point);
  EXPECT_EQ(made, 0) << "nothing is made until it is read";
  EXPECT_FALSE(sprites[2]);
  // Left out are 2, which is empty, and 4, whose picture comes out 32 by 32 for a region of 64 by
  // 64.
  for (const std::size_t i : {0, 1, 3}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sprites[i].texture->filter, TextureFilter::Point);
    EXPECT_TRUE(sprites[i].texture->IsReadable());
    EXPECT_EQ(Shown(sprites[i]), pictures[i]);
  }
  EXPECT_EQ(Shown(sprites[4]), Bitmap(Vec2i(64))) << "left clear";
  made = 0;
  Shown(sprites[0]);
  EXPECT_EQ(made, 1) << "a sprite's read makes its picture anew, and no other";
  const auto page = sprites[0].texture;
  made = 0;
  const Bitmap whole = page->Read();
  // The three are pictures 0, 1 and 4: number 2 is empty and number 3 has a texture of its own.
  // Picture 4 is made although its size then keeps it off the page.
  EXPECT_EQ(made, 3) << "the whole page makes each of its pictures anew";
  // Blocks across pictures and margins read as the same blocks of the whole page.
  const std::vector<std::pair<Vec2i, Vec2i>> blocks{
      {{0, 0}, page->Size()}, {{1, 1}, {5, 300}}, {{100, 200}, {400, 150}}, {Vec2i(page->Size().x - 3, 0), {3, 3}}};
  const std::vector<Bitmap> read = page->Read(blocks);
  ASSERT_EQ(read.size(), blocks.size());
  for (std::size_t at = 0; at < blocks.size(); ++at)
    EXPECT_EQ(read[at], whole.Region(blocks[at].first, blocks[at].second)) << "block " << at;
  made = 0;
  // This relies on the packing leaving the page's last three columns free at y = 0; other sizes
  // above could put a picture there.
  page->Read(Vec2i(page->Size().x - 3, 0), Vec2i(3));
  EXPECT_EQ(made, 0) << "a block of clear margin makes no picture";
  // The filter is refused by the packing call itself, not by a later read.
  EXPECT_THROW(PackSprites(sizes, make, TextureFilter::Mipmapped), std::invalid_argument);
}

}  // namespace
}  // namespace Testing
