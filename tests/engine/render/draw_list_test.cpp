#include "engine/render/draw_list.h"

#include "engine/render/texture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

Sprite NewSprite() { return Sprite::Of(std::make_shared<Texture>(Bitmap({1, 1}, kWhite))); }

TEST(DrawList, JoinsAnEarlierBatchOnlyPastWhatItDoesNotOverlap) {
  const Sprite button = NewSprite(), label = NewSprite();
  DrawList list;
  for (float y = 100; y < 1800; y += 200) {
    list.blend = y > 900 ? Blend::Additive : Blend::Normal;
    list.AddQuad(button, Rect::Around({540, y}, {400, 120}));
    list.AddQuad(label, Rect::Around({540, y}, {200, 60}));
  }
  EXPECT_EQ(list.BatchCount(), 2);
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
  EXPECT_EQ(list.VertexCount(), 4);
  list.AddQuad(sprite, {{150, 150}, {200, 200}});
  EXPECT_EQ(list.BatchCount(), 1);
  list.AddQuad(sprite, {{250, 250}, {400, 400}});
  EXPECT_EQ(list.BatchCount(), 1) << "an upright quad is cut to the clip, and needs no scissor";
  list.AddQuad(sprite, std::array<Vertex, 4>{{{{250, 300}}, {{300, 350}}, {{350, 300}}, {{300, 250}}}});
  EXPECT_EQ(list.BatchCount(), 2) << "any other shape is clipped by a scissor";
}

}  // namespace
}  // namespace Testing
