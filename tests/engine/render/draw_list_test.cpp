/*
 * Builds draw lists and checks how quads are grouped into batches, dropped, clipped and counted,
 * without a renderer. The order of calls matters: blend and clip apply to the quads added after
 * them, and Clear sets the view and pixel density that area and mipmap levels are judged by. Batch
 * counts depend on both texture and overlap, so the rectangles are placed to touch or miss one
 * another on purpose.
 */
#include "engine/render/draw_list.h"

#include "engine/render/texture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

// Every call makes its own texture, so two of these sprites cannot share a batch.
Sprite NewSprite() { return Sprite::Of(std::make_shared<Texture>(Bitmap({1, 1}, kWhite))); }

TEST(DrawList, JoinsAnEarlierBatchOnlyPastWhatItDoesNotOverlap) {
  const Sprite button = NewSprite(), label = NewSprite();
  DrawList list;
  for (float y = 100; y < 1800; y += 200) {
    list.blend = y > 900 ? Blend::Additive : Blend::Normal;
    // Rows stand 200 apart and are 120 high, so a later button can pass the earlier labels and
    // join the first batch. The change of blend starts no batch.
    list.AddQuad(button, Rect::Around({540, y}, {400, 120}));
    list.AddQuad(label, Rect::Around({540, y}, {200, 60}));
  }
  EXPECT_EQ(list.BatchCount(), 2);
  // This lies over the first row's label, so joining the buttons' batch would draw it beneath.
  list.AddQuad(button, Rect::Around({540, 100}, {50, 50}));
  EXPECT_EQ(list.BatchCount(), 3);
}

TEST(DrawList, DropsWhatCannotShowAndClipsOnlyWhatIsCut) {
  const Sprite sprite = NewSprite();
  DrawList list;
  list.AddQuad(sprite, {{-50, 0}, {50, 50}});
  list.PushClip({{100, 100}, {300, 300}});
  list.AddQuad(sprite, {{400, 400}, {500, 500}});
  list.AddQuad(sprite, {{150, 150}, {200, 200}}, kClear);
  list.AddQuad(sprite, Rect{Vec2(std::nanf("")), Vec2(std::nanf(""))});
  // The four vertices are the first quad's, added before the clip.
  EXPECT_EQ(list.VertexCount(), 4);
  list.AddQuad(sprite, {{150, 150}, {200, 200}});
  EXPECT_EQ(list.BatchCount(), 1);
  list.AddQuad(sprite, {{250, 250}, {400, 400}});
  EXPECT_EQ(list.BatchCount(), 1) << "an upright quad is cut to the clip, and needs no scissor";
  list.AddQuad(sprite, std::array<Vertex, 4>{{{{250, 300}}, {{300, 350}}, {{350, 300}}, {{300, 250}}}});
  EXPECT_EQ(list.BatchCount(), 2) << "any other shape is clipped by a scissor";
}

TEST(DrawList, CountsTheAreaThatItFillsWithinTheViewAndTheClips) {
  const Sprite sprite = NewSprite();
  DrawList list;
  list.Clear({{}, {100, 100}});
  list.AddQuad(sprite, {{-50, 0}, {50, 100}});
  list.AddQuad(sprite, {{20, 20}, {30, 30}});
  list.PushClip({{0, 0}, {50, 50}});
  list.AddQuad(sprite, std::array<Vertex, 4>{{{{0, 50}}, {{50, 100}}, {{100, 50}}, {{50, 0}}}});
  // The first quad is cut to half the view. The second adds 10 x 10 of 10,000 although it lies
  // over the first, and the clip leaves half of its 50 x 50 square to the diamond.
  EXPECT_FLOAT_EQ(list.FilledShare(), 0.5f + 0.01f + 0.125f);
}

TEST(DrawList, SeparatesThePicturesOfAMipmappedTextureByTheLevelTheyShowAtAKnownDensity) {
  const Sprite sprite = Sprite::Of(std::make_shared<Texture>(Bitmap({256, 256}), TextureFilter::Mipmapped));
  DrawList list;
  const auto batches = [&](Vec2 pixelsPerUnit) {
    list.Clear({{}, kScreenSize}, pixelsPerUnit);
    // Levels 0, 1, 1 again, none (at the edge between 0 and 1) and 2.
    for (const float side : {256.f, 128.f, 100.f, 133.f, 64.f})
      list.AddQuad(sprite, Rect::Around({540, 960}, Vec2(side)));
    return list.BatchCount();
  };
  EXPECT_EQ(batches({}), 1);
  EXPECT_EQ(batches({1, 1}), 4);
  // Even the 64-unit quad now covers 256 pixels.
  EXPECT_EQ(batches({4, 4}), 1) << "enlarged, all show level 0";
}

TEST(DrawList, DrawsAPlainPartFromTheLevelOfTheBatchThatItJoins) {
  const Sprite sprite = Sprite::Of(std::make_shared<Texture>(Bitmap({256, 256}), TextureFilter::Mipmapped));
  DrawList list;
  const auto batches = [&](bool plain) {
    list.Clear({{}, kScreenSize}, {1, 1});
    // A row of overlapping cells: each rim shows level 1, and each middle, enlarged, level 0.
    for (float x = 100; x < 1000; x += 50) {
      list.AddQuad(sprite, Rect::Around({x, 960}, Vec2(128)));
      const Rect middle = Rect::Around({x, 960}, Vec2(40));
      plain ? list.AddPlainQuad(sprite, middle, kWhite, {Vec2(0.45f), Vec2(0.55f)})
            : list.AddQuad(sprite, middle, kWhite, {Vec2(0.45f), Vec2(0.55f)});
    }
    return list.BatchCount();
  };
  // Eighteen cells of two batches: neighbours overlap, so nothing can join past them.
  EXPECT_EQ(batches(false), 36);
  EXPECT_EQ(batches(true), 1);
  list.Clear({{}, kScreenSize}, {1, 1});
  list.AddPlainQuad(sprite, Rect::Around({540, 960}, Vec2(40)), kWhite, {Vec2(0.45f), Vec2(0.55f)});
  list.AddQuad(sprite, Rect::Around({540, 960}, Vec2(128)));
  EXPECT_EQ(list.BatchCount(), 2) << "alone, it takes the level it shows";
}

}  // namespace
}  // namespace Testing
