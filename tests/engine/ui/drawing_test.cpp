#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/ui/stage.h"
#include "platform/window.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

class UiDrawing : public AppTest {
 protected:
  UiDrawing() { Root().Add<Image>(kBlack); }

  static Node& Box(Node& parent, Vec2 position, Vec2 size) { return parent.AddChild("Box").Place(position, size); }
  // A window of the screen's shape shows the screen alone.
  const Bitmap& Shoot() { return shot_ = Capture(Vec2i(kScreenSize / 4.f)); }
  Bitmap Capture(Vec2i size) {
    std::string png;
    offscreen_.CapturePng([&](std::string_view bytes) { png += bytes; }, size);
    return Bitmap::Decode(png).value();
  }
  int Draw() { return offscreen_.Draw(); }
  // A hexadecimal digit for each channel, at a point measured from the middle of the screen.
  std::string At(Vec2 point) const {
    const Color color = shot_.At((point + kScreenSize / 2.f) / 4.f);
    const auto digit = [](float channel) { return std::min(FloorToInt(channel * 16 + 0.25f), 15); };
    return fmt::format("{:X}{:X}{:X}", digit(color.r), digit(color.g), digit(color.b));
  }

 private:
  Platform::Offscreen offscreen_;
  Bitmap shot_;
};

TEST_F(UiDrawing, GroupsCanvasesClipsAndMasksApplyToTheirSubtrees) {
  Node& lifted = Box(Root(), {0, 600}, {100, 100});
  lifted.Add<Canvas>(1);
  lifted.Add<Group>(0.5f);
  lifted.AddChild("Child").Stretch().Add<Image>(kRed);
  Box(Scenes::Get().Persistent(), {0, 600}, {100, 100}).Add<Image>(kBlue);

  Node& clip = Box(Root(), {0, 0}, {600, 100});
  clip.Add<RectClip>();
  Node& mask = Box(clip, {}, {400, 400});
  mask.Add<Image>().fillAmount = 0.5f;
  mask.Add<Mask>(false);
  Box(mask, {0, 25}, {600, 50}).Add<Image>(kGreen);
  Node& late = Box(mask, {0, -200}, {600, 360});
  late.Add<Canvas>(2);
  late.Add<Image>(kRed);
  Box(Root(), {0, -600}, {100, 100}).Add<Image>(kBlue);

  Shoot();
  EXPECT_EQ(At({0, 600}), "808");
  EXPECT_EQ(At({-100, 25}), "0F0");
  EXPECT_EQ(At({-100, -40}), "F00");
  EXPECT_EQ(At({0, -600}), "00F");
  for (Vec2 hidden : {Vec2(100, 25), Vec2(100, -40), Vec2(-100, -10), Vec2(-100, -100)}) EXPECT_EQ(At(hidden), "000");
}

TEST_F(UiDrawing, ImagesSliceTileAndFill) {
  // A red quarter on the left of green.
  Bitmap pixels({4, 1}, kGreen);
  pixels.Set({0, 0}, kRed);
  const Sprite sprite{std::make_shared<Texture>(pixels, TextureFilter::Point), kUnitRect, {80, 80}, {.left = 20}};
  const auto strip = [&](float y) -> Image& { return Box(Root(), {200, y}, {400, 80}).Add<Image>(sprite); };
  strip(800).type = Image::Type::Simple;
  strip(700).fillAmount = 0.5f;
  strip(600).type = Image::Type::Tiled;
  strip(500).preserveAspect = true;
  strip(400).fillCenter = false;
  Image& faded = strip(300);
  faded.fillCenter = false;  // What covers its middle fades with it, so the middle shows.
  faded.GetNode().Add<Group>(0.5f);
  auto& dial = Box(Root(), {}, {400, 400}).Add<Image>(kBlue);
  dial.fill = Image::Fill::Clockwise;
  dial.fillAmount = 0.4f;

  Shoot();
  const auto across = [&](float y) {
    return At({10, y}) + " " + At({50, y}) + " " + At({170, y}) + " " + At({210, y});
  };
  EXPECT_EQ(across(800), "F00 F00 0F0 0F0");
  EXPECT_EQ(across(700), "F00 0F0 0F0 000");
  EXPECT_EQ(across(600), "F00 0F0 F00 0F0");
  EXPECT_EQ(across(500), "000 000 F00 0F0");
  EXPECT_EQ(across(400), "F00 000 000 000");
  EXPECT_EQ(across(300), "800 080 080 080");
  EXPECT_EQ(At({190, 190}) + At({190, -190}) + At({50, -150}) + At({-50, 150}), "00F00F000000");
}

// A sliced picture whose middle is one colour draws that middle as a plain rectangle, which shows the same to the bit
// at any size; tinted or faded, it draws the middle from its picture.
TEST_F(UiDrawing, ASlicedPictureDrawsItsPlainMiddleAsItsPicture) {
  const Sprite frame = Sprite::Find("board/frame");
  ASSERT_TRUE(frame.middle);
  std::vector<Image*> images;
  const auto add = [&](Node& node, Color tint = kWhite) { images.push_back(&node.Add<Image>(frame, tint)); };
  add(Box(Root(), {0, 400}, {1064, 1064}));  // As large as the board's.
  add(Box(Root(), {-300, -500}, {300, 200}));
  add(Box(Root(), {200, -500}, {130, 130}));
  add(Box(Root(), {-300, -800}, {400, 250}), {1, 0.8f, 0.6f});
  Node& faded = Box(Root(), {200, -800}, {300, 250});
  faded.Add<Group>(0.7f);
  add(faded);

  const std::array sizes{Vec2i(kScreenSize), Vec2i(kScreenSize / 2.f), Vec2i(600, 800)};
  std::vector<Bitmap> plain;
  for (const Vec2i size : sizes) plain.push_back(Capture(size));
  for (Image* image : images) image->sprite.middle.reset();
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(plain[i], Capture(sizes[i])) << sizes[i].x;
}

// A sliced picture whose middle is opaque hides what lies under its middle, which is then not drawn: every pixel shows
// as when nothing is left out, at any size, over pictures, texts' colours and plain colours, tinted, faded or not.
TEST_F(UiDrawing, WhatAnOpaqueMiddleHidesIsNotDrawn) {
  Sprite dialog = Sprite::Find("ui/dialog");
  ASSERT_TRUE(dialog.opaqueMiddle && !dialog.middle);
  Box(Root(), {-100, 100}, {900, 700}).Add<Image>(Sprite::Find("board/line_glow"), kGreen.WithAlpha(0.6f));
  Box(Root(), {0, 0}, {300, 300}).Add<Image>(kRed.WithAlpha(0.5f));
  Box(Root(), {0, -300}, {1080, 500}).Add<Image>(kBlue);
  std::vector<Image*> images;
  const auto add = [&](Node& node, Color tint = kWhite) { images.push_back(&node.Add<Image>(dialog, tint)); };
  add(Box(Root(), {0, 100}, {920, 900}));
  add(Box(Root(), {0, -500}, {700, 400}), Color{1, 0.8f, 0.6f});
  add(Box(Root(), {0, -800}, {600, 300}), kWhite.WithAlpha(0.9f));
  Node& faded = Box(Root(), {0, 600}, {500, 400});
  faded.Add<Group>(0.7f);
  add(faded);

  const std::array sizes{Vec2i(kScreenSize / 2.f), Vec2i(600, 800), Vec2i(360, 640)};
  std::vector<Bitmap> cut;
  for (const Vec2i size : sizes) cut.push_back(Capture(size));
  const int cutCalls = Draw();
  for (Image* image : images) image->sprite.opaqueMiddle = false;
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_TRUE(cut[i] == Capture(sizes[i])) << sizes[i].x;
  EXPECT_NE(Draw(), cutCalls) << "nothing was left out";
}

// A plain colour that says it hides what lies behind it, as a screen's background does.
class Cover : public Graphic {
 public:
  void Draw(DrawList& list, const Rect& rect) override { list.AddQuad({}, rect, color); }
  bool Covers() const override { return true; }
};

TEST_F(UiDrawing, WhatAScreenHidesIsNotDrawn) {
  struct Case {
    std::string_view name;
    float alpha;
    Vec2 shrink;
    bool hides;
  };
  for (const auto& [name, alpha, shrink, hides] :
       {Case{"opaque over the whole view", 1, {}, true}, Case{"fading", 0.5f, {}, false},
        Case{"short of the edges", 1, {0, 40}, false}}) {
    SCOPED_TRACE(name);
    Node& scene = Root().AddChild("Scene").Stretch();
    Box(scene, {0, -300}, {200, 200}).Add<Image>(kRed);
    Node& screen = scene.AddChild("Screen").Stretch();
    screen.Add<Group>(alpha);
    Node& background = screen.AddChild("Background").Stretch(shrink);
    background.Add<Cover>().color = kBlue;
    Box(screen, {0, 300}, {200, 200}).Add<Image>(kGreen);
    DrawList list;
    DrawScenes(list);
    // The root's black, the red box, the cover and the green box, four corners each.
    EXPECT_EQ(list.VertexCount(), hides ? 8 : 16);
    Shoot();
    EXPECT_EQ(At({0, 300}), alpha < 1 ? "084" : "0F0");
    EXPECT_EQ(At({0, -300}), alpha < 1 ? "808" : "00F");
    scene.Destroy();
    RunFrames();
  }
}

TEST_F(UiDrawing, TextHasItsHolesOutlineShadowAndEffects) {
  auto& text = Box(Root(), {}, {}).Add<Text>("O<color=#00FF00>II", TextStyle{.font = Font::Black, .size = 400});
  text.style.characterSpacing = 0.2f;
  text.Outline(kRed, 24).Shadow(kBlue, {0, -500});
  text.visibleCharacters = 2;
  const Vec2 ring = text.CharacterRect(0).Center(), stem = text.CharacterRect(1).Center();
  Shoot();
  EXPECT_EQ(At(ring), "000");
  EXPECT_EQ(At(ring + Vec2(0, 120)), "FFF");
  EXPECT_EQ(At(stem), "0F0");
  EXPECT_EQ(At(stem + Vec2(0, 158)), "F00");
  EXPECT_EQ(At(stem + Vec2(0, -500)), "00F");
  EXPECT_EQ(At(text.CharacterRect(2).Center()), "000");

  text.effects = {{}, {.offset = {0, 600}, .scale = 0.5f}};
  Shoot();
  EXPECT_EQ(At(stem + Vec2(0, 600)), "0F0");
  EXPECT_EQ(At(stem + Vec2(0, 720)), "000");
}

// An underline runs under its words and the spaces between them, but stops at the last word of a line: the space where
// the line breaks is not underlined.
TEST_F(UiDrawing, AnUnderlineEndsWithItsLinesLastWord) {
  constexpr float kSize = 200;
  auto& text = Box(Root(), {}, {4.75f * kSize, 0}).Add<Text>("<mspace=1em><u>a b c", TextStyle{.size = kSize});
  const auto under = [&](int i) {
    const Rect cell = text.CharacterRect(i);
    return At({cell.Center().x, cell.min.y + 0.12f * kSize});
  };
  Shoot();
  ASSERT_NE(text.CharacterRect(4).max.y, text.CharacterRect(0).max.y) << "c has a line of its own";
  EXPECT_EQ(under(0), "FFF");
  EXPECT_EQ(under(1), "FFF") << "between the words";
  EXPECT_EQ(under(2), "FFF");
  EXPECT_EQ(under(3), "000") << "where the line breaks";
  EXPECT_EQ(under(4), "FFF");
}

// What lies under a lifted node is drawn once and kept; each change to it, whether of geometry, colour or a texture's
// pixels, draws it again. With opaque pictures over the cover, the frame is the same to the pixel as one drawn whole.
TEST_F(UiDrawing, WhatALiftedNodeMovesOverIsKeptUntilItChanges) {
  Bitmap pixels({2, 2}, kGreen);
  auto texture = std::make_shared<Texture>(pixels, TextureFilter::Point);
  Box(Root(), {-200, 0}, {200, 200}).Add<Image>(Sprite{texture, kUnitRect, {200, 200}});
  Image& under = Box(Root(), {200, 0}, {200, 200}).Add<Image>(kBlue);
  Node& masked = Box(Root(), {0, -400}, {400, 200});
  masked.Add<Image>().fillAmount = 0.5f;
  masked.Add<Mask>(false);
  Box(masked, {}, {400, 200}).Add<Image>(kRed);
  Node& piece = Box(Root(), {0, 0}, {300, 100});
  piece.Add<Image>(Color(1, 1, 1, 0.5f));
  auto& lifted = piece.Add<Lifted>();
  Box(Root(), {100, 0}, {100, 300}).Add<Image>(kRed);  // Drawn after the piece, and so over it.

  lifted.SetEnabled(false);
  const Bitmap whole = Shoot();
  lifted.SetEnabled(true);
  EXPECT_EQ(Shoot(), whole);
  EXPECT_EQ(Shoot(), whole);
  EXPECT_EQ(At({-125, 0}) + At({-200, 80}) + At({200, 80}) + At({100, 0}) + At({-100, -400}) + At({100, -400}),
            "8F8"
            "0F0"
            "00F"
            "F00"
            "F00"
            "000");

  const int drawn = Draw(), kept = Draw();
  EXPECT_LT(kept, drawn);
  piece.position = {0, 200};
  EXPECT_EQ(Draw(), kept);
  under.color = kGreen;
  EXPECT_EQ(Draw(), drawn);
  texture->Edit().Set({0, 0}, kRed);
  EXPECT_EQ(Draw(), drawn);
  EXPECT_EQ(Draw(), kept);

  Shoot();
  EXPECT_EQ(At({-250, -50}) + At({-150, 50}) + At({-125, 0}) + At({200, 80}) + At({0, 200}),
            "F00"
            "0F0"
            "0F0"
            "0F0"
            "888");
  lifted.SetEnabled(false);
  const Bitmap after = Shoot();
  lifted.SetEnabled(true);
  EXPECT_EQ(Shoot(), after);
}

// A lifted copy of the view's cover that fades in is left out, and what lies over the cover fades out by as much
// instead: the kept picture, and what is drawn after it up to the copy. The frame shows the same at every alpha, and
// while the copy is translucent it takes fewer calls.
TEST_F(UiDrawing, ALiftedCopyOfTheCoverFadingInFadesOutWhatLiesOverTheCover) {
  constexpr Color kSky{0.25f, 0.5f, 0.75f};
  Root().AddChild("Sky").Stretch().Add<Cover>().color = kSky;
  Box(Root(), {-200, 0}, {200, 200}).Add<Image>(kRed);  // In the kept picture.
  Node& piece = Box(Root(), {200, 0}, {200, 200});
  piece.Add<Image>(kGreen);
  piece.Add<Lifted>();
  Box(Root(), {200, -300}, {200, 200}).Add<Image>(Color(0, 0, 1, 0.5f));  // Drawn after the piece.
  Node& over = Root().AddChild("Over").Stretch();
  auto& lifted = over.Add<Lifted>();
  Node& copy = over.AddChild("Copy").Stretch();
  copy.Add<Cover>().color = kSky;
  Group& fade = copy.Add<Group>(0.f);
  Box(over, {0, 600}, {100, 100}).Add<Image>(kWhite);

  const auto shown = [&] {
    Shoot();
    return At({-200, 0}) + At({200, 0}) + At({200, -300}) + At({0, 600}) + At({0, -600});
  };
  // The screens that the frame fills, the kept picture's one.
  const auto filled = [] {
    DrawList list, kept;
    DrawScenes(list, kept, [](DrawList& into) { into.AddQuad({}, {{}, kScreenSize}); });
    return list.FilledShare();
  };
  for (const float alpha : {0.f, 0.25f, 0.5f, 1.f}) {
    SCOPED_TRACE(alpha);
    fade.alpha = alpha;
    lifted.repeatsCover = false;
    const std::string drawn = shown();
    const float before = filled();
    lifted.repeatsCover = true;
    EXPECT_EQ(shown(), drawn);
    EXPECT_NEAR(filled(), alpha > 0 && alpha < 1 ? before - 1 : before, 1e-3f);
  }
  // Half of each over the sky.
  fade.alpha = 0.5f;
  EXPECT_EQ(shown(),
            "A46"
            "2C6"
            "36D"
            "FFF"
            "48C");
}

}  // namespace
}  // namespace Testing
