#include "engine/render/renderer.h"

#include <SDL.h>

#include <numeric>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/sprite_pages.h"
#include "engine/render/texture.h"
#include "engine/ui/typeface.h"
#include "gameplay/presentation/material_effects.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using testing::ElementsAre;

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};
constexpr Rect kWhole{{0, 0}, {100, 100}};

MATCHER_P(Shows, expected, fmt::format("is {} {} {}", expected.r, expected.g, expected.b)) {
  *result_listener << fmt::format("but is {} {} {}", arg.r, arg.g, arg.b);
  const Color off = arg - expected;
  return std::max({std::abs(off.r), std::abs(off.g), std::abs(off.b)}) < 0.02f;
}

// One world unit is one pixel of a shot.
struct RendererTest : AppTest {
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL);
    context = SDL_GL_CreateContext(window);
    ASSERT_TRUE(context) << SDL_GetError();
    renderer.emplace();
    list.Clear(kWhole);
  }
  void TearDown() override {
    renderer.reset();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Bitmap Shot() { return renderer->Capture(list, {100, 100}); }
  static Sprite Filled(Color color) {
    return Sprite::Of(std::make_shared<Texture>(Bitmap({2, 2}, color), TextureFilter::Point));
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::optional<Renderer> renderer;
  DrawList list;
};

TEST_F(RendererTest, BlendsBothWaysInOneCallAndFollowsEdits) {
  const Sprite halfRed = Filled(kRed.WithAlpha(0.5f));
  list.AddQuad({}, kWhole, kBlue);
  list.AddQuad(halfRed, {{0, 0}, {50, 50}});
  list.blend = Blend::Additive;
  list.AddQuad(halfRed, {{50, 0}, {100, 50}});
  const Bitmap shot = Shot();
  EXPECT_THAT(shot.At({10, 10}), Shows(Color{0.5f, 0, 0.5f}));
  EXPECT_THAT(shot.At({90, 10}), Shows(Color{0.5f, 0, 1}));
  EXPECT_THAT(shot.At({10, 90}), Shows(kBlue));
  EXPECT_EQ(renderer->DrawCalls(), 2);

  halfRed.texture->Edit().Set({0, 0}, kGreen);
  EXPECT_THAT(Shot().At({10, 10}), Shows(kGreen));
}

TEST_F(RendererTest, NestsClipsAndMasksAndLeavesNoTraceOfThem) {
  const Sprite bottomLeftGone = Filled(kWhite);
  bottomLeftGone.texture->Edit().Set({0, 0}, kClear);
  list.PushClip({{0, 0}, {90, 100}});
  list.BeginMask();
  list.AddQuad(bottomLeftGone, kWhole);
  list.EndMask();
  list.BeginMask();
  list.AddQuad({}, {{0, 20}, {100, 70}}, kClear);
  list.EndMask();
  list.AddQuad({}, kWhole, kRed);
  list.PopMask();
  list.AddQuad({}, {{0, 0}, {100, 30}}, kGreen);
  list.PopMask();
  list.PopClip();
  list.BeginMask();
  list.AddQuad({}, {{0, 90}, {10, 100}});
  list.EndMask();
  list.AddQuad({}, kWhole, kBlue);
  list.PopMask();

  const Bitmap shot = Shot();
  const std::pair<Vec2i, Color> expected[] = {{{20, 60}, kRed},   {{20, 40}, kBlack}, {{70, 40}, kRed},
                                              {{70, 80}, kBlack}, {{95, 40}, kBlack}, {{70, 25}, kGreen},
                                              {{70, 5}, kGreen},  {{20, 5}, kBlack},  {{5, 95}, kBlue}};
  for (const auto& [pixel, color] : expected) EXPECT_THAT(shot.At(pixel), Shows(color)) << pixel.x << "," << pixel.y;
}

// The list cuts an upright quad to the clip with its picture, so that it joins the batch of one outside the clip.
TEST_F(RendererTest, CutsAnUprightQuadToTheClipWithItsPicture) {
  const Sprite halves = Filled(kRed);
  for (const Vec2i pixel : {Vec2i{1, 0}, Vec2i{1, 1}}) halves.texture->Edit().Set(pixel, kGreen);
  list.AddQuad(halves, {{0, 80}, {20, 100}});
  list.PushClip({{25, 0}, {100, 70}});
  list.AddQuad(halves, kWhole);
  list.PopClip();
  const Bitmap shot = Shot();
  const std::pair<Vec2i, Color> expected[] = {
      {{10, 10}, kBlack}, {{30, 10}, kRed}, {{60, 10}, kGreen}, {{60, 90}, kBlack}, {{5, 90}, kRed}};
  for (const auto& [pixel, color] : expected) EXPECT_THAT(shot.At(pixel), Shows(color)) << pixel.x << "," << pixel.y;
  EXPECT_EQ(renderer->DrawCalls(), 1);
}

// An opaque gradient under a later opaque quad is drawn round the quad, the pixels that it covers left out: every pixel
// shows the gradient as when nothing lies over it, or the quad, wherever the quad's edges cross the pixels.
TEST_F(RendererTest, DrawsWhatAnOpaqueQuadHidesRoundItAndEveryPixelShowsAsBefore) {
  const std::array<Vertex, 4> corners{Vertex{{0, 0}, {}, kRed}, Vertex{{100, 0}, {}, kGreen},
                                      Vertex{{100, 100}, {}, kBlue}, Vertex{{0, 100}, {}, Color{1, 1, 0}}};
  const std::array<std::uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
  const Rect quad{{20.4f, 30.6f}, {80.3f, 85.2f}};
  const auto shot = [&](bool gradient, bool over) {
    list.Clear(kWhole);
    if (gradient) list.AddMesh({}, corners, indices);
    list.AddQuad({}, {{10, 10}, {30, 40}}, kWhite.WithAlpha(0.5f));  // Blended between them.
    if (over) list.AddQuad({}, quad, Color{0.2f, 0.4f, 0.6f});
    return Shot();
  };
  const Bitmap nothing = shot(false, false), under = shot(true, false), alone = shot(false, true),
               both = shot(true, true);
  EXPECT_GT(renderer->DrawCalls(), 3) << "the gradient was drawn whole";
  int covered = 0, differ = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool inQuad = alone.At({x, y}) != nothing.At({x, y});
      covered += inQuad;
      differ += both.At({x, y}) != (inQuad ? alone : under).At({x, y});
    }
  EXPECT_EQ(covered, 60 * 54);
  EXPECT_EQ(differ, 0);
}

// What lies wholly under a later opaque quad is not drawn, and what lies partly under it is drawn round it, blended
// or not; a quad that lets anything show through hides nothing. Each shot is the same, byte for byte, as that of the
// same quad made of the other two triangles, which the renderer does not take for a cover.
TEST_F(RendererTest, LeavesOutWhatALaterOpaqueQuadHidesAndNothingElse) {
  const Sprite picture = Filled(kBlue);
  const Rect cover{{20.3f, 20.6f}, {70.2f, 60.5f}};  // A fifth of the view, so blended.
  struct Case {
    std::string_view name;
    bool hides;
    std::function<void(DrawList&, bool)> add;  // With true, as a quad.
  };
  const auto plain = [&](Color color) {
    return [&, color](DrawList& drawn, bool quad) {
      if (quad) return drawn.AddQuad({}, cover, color);
      const std::array<Vertex, 4> corners{Vertex{cover.min, {}, color}, Vertex{{cover.min.x, cover.max.y}, {}, color},
                                          Vertex{cover.max, {}, color}, Vertex{{cover.max.x, cover.min.y}, {}, color}};
      drawn.AddMesh({}, corners, std::array<std::uint16_t, 6>{0, 1, 3, 1, 2, 3});
    };
  };
  const auto opaquePart = [&](float alpha) {
    return [&, alpha](DrawList& drawn, bool quad) {
      drawn.alpha = alpha;
      if (quad) return drawn.AddOpaqueQuad(picture, cover, kWhite, kUnitRect);
      const std::array<Vertex, 4> corners{Vertex{cover.min, {0, 0}}, Vertex{{cover.min.x, cover.max.y}, {0, 1}},
                                          Vertex{cover.max, {1, 1}}, Vertex{{cover.max.x, cover.min.y}, {1, 0}}};
      drawn.AddMesh(picture, corners, std::array<std::uint16_t, 6>{0, 1, 3, 1, 2, 3});
    };
  };
  const Case cases[] = {
      {"a plain opaque colour", true, plain(Color{0.2f, 0.4f, 0.6f})},
      {"a translucent colour", false, plain(Color{0.2f, 0.4f, 0.6f, 0.9f})},
      {"a picture's opaque part", true, opaquePart(1)},
      {"a picture's opaque part, faded", false, opaquePart(0.9f)},
      {"a plain opaque colour, clipped", true,
       [&](DrawList& drawn, bool quad) {
         drawn.PushClip({{0, 0}, {60, 100}});
         plain(Color{0.2f, 0.4f, 0.6f})(drawn, quad);
         drawn.PopClip();
       }},
      {"a plain opaque colour, masked", false,
       [&](DrawList& drawn, bool quad) {
         drawn.BeginMask();
         drawn.AddQuad({}, {{0, 0}, {45, 100}});
         drawn.EndMask();
         plain(Color{0.2f, 0.4f, 0.6f})(drawn, quad);
         drawn.PopMask();
       }},
  };
  for (const auto& [name, hides, add] : cases) {
    int calls[2] = {};
    Bitmap shots[2];
    for (const bool quad : {false, true}) {
      list.Clear(kWhole);
      list.AddQuad({}, {{30, 30}, {50, 50}}, kGreen.WithAlpha(0.5f));           // Wholly under it.
      list.AddQuad(Filled(kRed), {{5, 40}, {30, 55}}, kWhite.WithAlpha(0.7f));  // Partly under it.
      add(list, quad);
      shots[quad] = Shot();
      calls[quad] = renderer->DrawCalls();
    }
    EXPECT_TRUE(shots[0] == shots[1]) << name;
    if (hides)
      EXPECT_LT(calls[1], calls[0]) << name;
    else
      EXPECT_EQ(calls[1], calls[0]) << name;
  }
}

TEST_F(RendererTest, KeepsAGlyphsEdgeOnePixelWideUnderItsOutline) {
  Bitmap field({10, 1}, PixelFormat::Alpha);
  for (int x = 0; x < 10; ++x) field.Set({x, 0}, kWhite.WithAlpha(0.95f - x * 0.1f));
  const auto texture = std::make_shared<Texture>(field);
  const GlyphQuad glyph{.rect = {{0, 0}, {10, 10}}, .uv = kUnitRect, .range = 10};
  list.transform = Affine::From({}, 0, {10, 10});
  list.AddGlyph(texture, glyph, {.color = kRed, .grow = 2});
  list.AddGlyph(texture, glyph, {.color = kGreen});

  const Bitmap shot = Shot();
  for (const auto& [x, color] : {std::pair{48, kGreen}, {51, kRed}, {68, kRed}, {71, kBlack}})
    EXPECT_THAT(shot.At({x, 50}), Shows(color)) << x;
  EXPECT_EQ(renderer->DrawCalls(), 1);
}

TEST_F(RendererTest, GivesEachMaterialItsOwnValuesAndSurvivesAFaultyOne) {
  const auto unset = std::make_shared<Material>(R"(
    uniform float _Amount;
    uniform sampler2D _Map;
    void main() { color = texture(_Map, uv) * vec4(vec3(1.0 - _Amount), 1); })");
  list.material = std::make_shared<Material>(*unset);
  list.material->Set("_Amount", 0.5f);
  list.material->Set("_Map", Filled(kGreen).texture);
  list.AddQuad({}, {{0, 0}, {30, 100}});
  list.material = unset;
  list.AddQuad({}, {{30, 0}, {60, 100}});
  list.material = std::make_shared<Material>("nonsense");
  list.AddQuad(Filled(kRed), {{60, 0}, {100, 100}});

  const Bitmap shot = Shot();
  EXPECT_THAT(shot.At({10, 50}), Shows(Color{0, 0.5f, 0}));
  EXPECT_THAT(shot.At({40, 50}), Shows(kWhite));
  EXPECT_THAT(shot.At({80, 50}), Shows(kRed));
  EXPECT_TRUE(Logged("does not compile"));
}

// Prepared, a material's program is made in that list, which shows nothing of it; the list that then shows it makes
// nothing.
TEST_F(RendererTest, MakesAPreparedMaterialAheadAndShowsNothingOfIt) {
  const Sprite blue = Filled(kBlue);
  list.AddQuad(Filled(kRed), {{0, 0}, {50, 100}});
  const Bitmap unprepared = Shot();
  EXPECT_EQ(renderer->ProgramsMade(), 1) << "the picture's";

  const auto light = Kestrel::GradientMaterial(blue, kGreen);
  list.Prepare(light, blue);
  list.Prepare(std::make_shared<Material>("nonsense"), blue);
  EXPECT_EQ(Shot(), unprepared);
  EXPECT_EQ(renderer->ProgramsMade(), 2);
  EXPECT_EQ(renderer->DrawCalls(), 1);
  EXPECT_TRUE(Logged("does not compile"));
  EXPECT_EQ(Shot(), unprepared);
  EXPECT_EQ(renderer->ProgramsMade(), 0);

  list.Clear(kWhole);
  list.material = std::make_shared<Material>(*light);
  list.AddQuad(blue, kWhole);
  EXPECT_THAT(Shot().At({50, 50}), Shows(kBlue));
  EXPECT_EQ(renderer->ProgramsMade(), 0);
}

// Over the lists that ask, every kind of drawing is made, a few at a time, and a material beside them; none shows, and
// neither those lists nor the ones after them show anything else than they would have: a masked picture, a mask and a
// clear over a picture.
TEST_F(RendererTest, MakesEveryKindOfDrawingAheadAndShowsNothingOfIt) {
  const Sprite white = Filled(kWhite);
  const auto light = Kestrel::GradientMaterial(white, kGreen);
  const auto draw = [&](bool preparing) {
    list.Clear(kWhole);
    // A material prepared beside the kinds goes on being asked for once they are all made.
    if (preparing) list.PrepareEveryKind(), list.Prepare(light, white);
    list.AddQuad(white, {{0, 0}, {50, 100}}, kRed);
    list.BeginMask();
    list.AddQuad({}, {{0, 0}, {100, 50}});
    list.EndMask();
    list.AddQuad(white, {{50, 0}, {100, 100}}, kGreen);
    list.PopMask();
    return Shot();
  };
  const Bitmap unprepared = draw(false);
  EXPECT_THAT(unprepared.At({25, 75}), Shows(kRed));
  EXPECT_THAT(unprepared.At({75, 25}), Shows(kGreen));
  EXPECT_THAT(unprepared.At({75, 75}), Shows(kBlack));
  for (int lists = 0; lists < 80; ++lists) ASSERT_EQ(draw(true), unprepared) << "list " << lists;
  EXPECT_EQ(draw(false), unprepared);
}

// Made ahead, the kinds of drawing compile the programs that they draw with and no other: a program is about a megabyte
// in a software driver, and no screen draws a mask. A mask drawn later makes its own and shows as it should.
TEST_F(RendererTest, MakesAheadOnlyTheProgramsOfTheKindsOfDrawing) {
  list.PrepareEveryKind();
  list.AddQuad({}, kWhole, kRed);
  EXPECT_THAT(Shot().At({50, 50}), Shows(kRed));
  EXPECT_EQ(renderer->ProgramsMade(), 3) << "a flat colour's, a picture's and the glyphs'";

  list.Clear(kWhole);
  list.BeginMask();
  list.AddQuad(Filled(kWhite), {{0, 0}, {100, 50}});
  list.EndMask();
  list.AddQuad({}, kWhole, kGreen);
  list.PopMask();
  const Bitmap shot = Shot();
  EXPECT_EQ(renderer->ProgramsMade(), 1) << "the mask's";
  EXPECT_THAT(shot.At({50, 25}), Shows(kGreen));
  EXPECT_THAT(shot.At({50, 75}), Shows(kBlack));
}

TEST_F(RendererTest, DrawsAFourCornerGradientAsOpaqueAsItsAlphaMap) {
  Bitmap cells({2, 2}, PixelFormat::Alpha);
  for (const Vec2i cell : {Vec2i(0, 0), Vec2i(1, 1), Vec2i(0, 1)}) cells.Set(cell, kWhite);
  list.material = Kestrel::FourCornerGradientMaterial();
  list.material->Set("_AlphaMap", std::make_shared<Texture>(cells, TextureFilter::Point));
  list.material->Set("_BottomLeft", kRed);
  list.material->Set("_BottomRight", kRed);
  list.material->Set("_TopLeft", kBlue);
  list.material->Set("_TopRight", kGreen);
  list.AddQuad(Filled(kWhite), kWhole);
  const Bitmap shot = Shot();
  EXPECT_THAT(shot.At({1, 1}), Shows(kRed));
  EXPECT_THAT(shot.At({99, 99}), Shows(kGreen));
  EXPECT_THAT(shot.At({0, 99}), Shows(kBlue));
  EXPECT_THAT(shot.At({75, 25}), Shows(kBlack)) << "a clear cell of the map";
}

TEST_F(RendererTest, DrawsIntoATextureTheRightWayUp) {
  const Sprite target = Filled(kGreen);
  list.AddQuad({}, {{0, 50}, {100, 100}}, kRed);
  renderer->DrawInto(list, *target.texture);
  list.Clear(kWhole);
  list.AddQuad(target, kWhole);
  const Bitmap shot = Shot();
  EXPECT_THAT(shot.At({50, 80}), Shows(kRed));
  EXPECT_THAT(shot.At({50, 20}), Shows(kBlack));
}

TEST_F(RendererTest, WritesAShotAsPngBandByBandAsTheWholeShotEncoded) {
  // Rows that differ from band to band, in a shot of a few bands and a short last one.
  for (int y = 0; y < 150; y += 10) list.AddQuad({}, {{0, float(y)}, {100, float(y + 10)}}, Color(y / 150.f, 0, 1));
  const Vec2i size{100, 150};
  std::string written;
  renderer->CapturePng(list, size, [&](std::string_view bytes) { written += bytes; });
  EXPECT_EQ(written, renderer->Capture(list, size).EncodePng());
}

TEST_F(RendererTest, LetsGoOfAPictureThatLoadsAgainOnceItGoesUnseenButNeverOfOneDrawnInto) {
  int loads = 0;
  const Sprite picture = Sprite::Of(
      std::make_shared<Texture>(Vec2i(2, 2), [&loads] { return ++loads, Bitmap({2, 2}, kRed); }, TextureFilter::Point));
  const Sprite target = Filled(kGreen);
  list.AddQuad({}, kWhole, kBlue);
  renderer->DrawInto(list, *target.texture);
  const auto showBoth = [&] {
    list.Clear(kWhole);
    list.AddQuad(picture, {{0, 0}, {50, 100}});
    list.AddQuad(target, {{50, 0}, {100, 100}});
    return Shot();
  };
  const auto showNothing = [&](int times) {
    list.Clear(kWhole);
    for (int i = 0; i < times; ++i) Shot();
  };
  showBoth();
  showNothing(Renderer::kDrawsKeptUnseen - 1);
  showBoth();
  EXPECT_EQ(loads, 1);

  showNothing(Renderer::kDrawsKeptUnseen);
  const Bitmap shot = showBoth();
  EXPECT_EQ(loads, 2);
  EXPECT_THAT(shot.At({20, 50}), Shows(kRed));
  EXPECT_THAT(shot.At({80, 50}), Shows(kBlue)) << "what was drawn into it is kept";

  // Frames run and not drawn count as lists that showed nothing.
  renderer->CountUndrawn(Renderer::kDrawsKeptUnseen - 1);
  showBoth();
  EXPECT_EQ(loads, 2);
  renderer->CountUndrawn(Renderer::kDrawsKeptUnseen);
  EXPECT_THAT(showBoth().At({80, 50}), Shows(kBlue));
  EXPECT_EQ(loads, 3);
}

// A block changed after the picture went up goes up alone; a renderer that holds none of it, as in a new context,
// loads the whole, and so does one after more blocks than a quarter of the picture.
TEST_F(RendererTest, TakesABlockChangedAfterTheUploadAloneAndTheWholeWhereItHoldsNone) {
  Bitmap pixels({4, 4}, kRed);
  int loads = 0;
  const auto texture = std::make_shared<Texture>(Vec2i(4, 4), [&] { return ++loads, pixels; }, TextureFilter::Point);
  list.AddQuad(Sprite::Of(texture), kWhole);
  Shot();
  const auto change = [&](Vec2i corner, Vec2i size, Color color) {
    pixels.Copy(Bitmap(size, color), {}, size, corner);
    texture->Change(corner, size, [=] { return Bitmap(size, color); });
  };

  change({2, 2}, {2, 2}, kGreen.WithAlpha(0.5f));
  Bitmap shot = Shot();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(renderer->UploadedPixels(), 4);
  EXPECT_THAT(shot.At({75, 75}), Shows(Color{0, 0.5f, 0})) << "premultiplied as a whole upload is";
  EXPECT_THAT(shot.At({25, 75}), Shows(kRed));

  renderer.emplace();
  EXPECT_EQ(Shot(), shot);
  EXPECT_EQ(loads, 2);

  // Two blocks before the next upload, a quarter of the picture together.
  change({0, 0}, {1, 2}, kBlue);
  change({3, 0}, {1, 2}, kBlue);
  shot = Shot();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(renderer->UploadedPixels(), 4);
  EXPECT_THAT(shot.At({10, 10}), Shows(kBlue));
  EXPECT_THAT(shot.At({90, 10}), Shows(kBlue));

  change({0, 0}, {3, 1}, kGreen);
  change({0, 1}, {2, 1}, kGreen);
  shot = Shot();
  EXPECT_EQ(loads, 3) << "more than a quarter";
  EXPECT_EQ(renderer->UploadedPixels(), 16);
  EXPECT_THAT(shot.At({10, 10}), Shows(kGreen));
  EXPECT_THAT(shot.At({90, 10}), Shows(kBlue));
}

// The glyphs of the bold font at 40 pixels to the em, in a row from the left.
struct Glyphs {
  void Draw(DrawList& list) const {
    float pen = 2;
    for (const std::uint32_t id : ids) {
      const GlyphPicture& picture = Typeface::Of(Font::Bold).Picture(id);
      const Rect rect{Vec2(pen, 30) + picture.rect.min * 40.f, Vec2(pen, 30) + picture.rect.max * 40.f};
      list.AddGlyph(picture.distances, {rect, picture.uv, 2 * Typeface::kMargin * 40}, {.color = kWhite});
      pen += 24;
    }
  }
  std::vector<std::uint32_t> ids;
};

// A glyph added after its page went up is drawn, and a page grown for more glyphs draws the earlier ones as before:
// each shot is the same as a new renderer's, which paints the whole page again, and as the page's before it grew.
TEST_F(RendererTest, DrawsAGlyphAddedAfterItsPageWentUpAndKeepsTheEarlierOnesAsThePageGrows) {
  std::vector<ShapedGlyph> shaped;
  Typeface::Of(Font::Bold).Shape(U"Qg@", 0, 3, shaped);
  Glyphs glyphs;
  const auto shot = [&] {
    list.Clear(kWhole);
    glyphs.Draw(list);
    return Shot();
  };
  const auto anew = [&] {
    Renderer fresh;
    return fresh.Capture(list, {100, 100});
  };

  glyphs.ids = {shaped[0].id, shaped[1].id};
  const Bitmap two = shot();
  const std::shared_ptr<Texture> page = Typeface::Of(Font::Bold).Picture(shaped[0].id).distances;
  glyphs.ids.push_back(shaped[2].id);
  const Bitmap three = shot();
  const Vec2 block = Typeface::Of(Font::Bold).Picture(shaped[2].id).uv.Size() * Vec2(page->Size());
  EXPECT_EQ(renderer->UploadedPixels(), static_cast<int>(std::round(block.x * block.y))) << "the new glyph alone";
  EXPECT_EQ(three, anew());
  EXPECT_NE(three, two);

  for (std::uint32_t id = 1; Typeface::Of(Font::Bold).Picture(shaped[0].id).distances == page; ++id)
    Typeface::Of(Font::Bold).Picture(id);
  const std::shared_ptr<Texture> grown = Typeface::Of(Font::Bold).Picture(shaped[0].id).distances;
  EXPECT_EQ(grown->Size(), page->Size() * Vec2i(1, 2));
  EXPECT_EQ(shot(), three);
  EXPECT_EQ(anew(), three);
}

// A page that grows while a list is being made goes to the driver alone, also where the list prepared it before it
// grew, and the glyphs that the list drew from the smaller page before look as a list made after the growth draws them.
TEST_F(RendererTest, AGlyphPageThatGrowsWhileAListIsMadeGoesUpAloneWithTheGlyphsDrawnBefore) {
  Typeface& face = Typeface::Of(Font::Bold);
  std::vector<ShapedGlyph> shaped;
  face.Shape(U"Qg@", 0, 3, shaped);
  const Glyphs before{{shaped[0].id, shaped[1].id}}, after{{shaped[2].id}};
  list.Clear(kWhole);
  before.Draw(list);
  const std::shared_ptr<Texture> page = face.Picture(shaped[0].id).distances;
  list.Prepare(page);
  for (std::uint32_t id = 1; face.Picture(shaped[0].id).distances == page; ++id) face.Picture(id, &list);
  const std::shared_ptr<Texture> grown = face.Picture(shaped[0].id).distances;
  ASSERT_EQ(grown->Size(), page->Size() * Vec2i(1, 2));
  after.Draw(list);

  const Bitmap shot = Shot();
  EXPECT_EQ(renderer->UploadedPixels(), grown->Size().x * grown->Size().y) << "the grown page alone";
  list.Clear(kWhole);
  before.Draw(list);
  after.Draw(list);
  Renderer fresh;
  EXPECT_EQ(shot, fresh.Capture(list, {100, 100}));
}

TEST_F(RendererTest, AveragesFineDetailWhenAPictureIsSmall) {
  Bitmap stripes({400, 400}, Color{0, 0.5f, 1});
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; x += 4) stripes.Set({x, y}, kRed);
  list.AddQuad(Sprite::Of(std::make_shared<Texture>(stripes, TextureFilter::Mipmapped)), kWhole);
  EXPECT_THAT(Shot().At({50, 50}), Shows(Color{0.25f, 0.375f, 0.75f}));
}

// Drawn from the one level of its mipmaps that it shows, a picture looks as drawn from all of them: at each size, at
// the edges between levels, turned, and in a shot of another size than the list was made for; also through a
// material, whose shader samples it without the pictures' bias.
TEST_F(RendererTest, DrawsAPictureFromOneMipmapLevelAsFromAll) {
  Bitmap picture({64, 64});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      picture.Set({x, y}, Color(x % 3 / 2.f, y % 5 / 4.f, (x * y) % 7 / 6.f, (x + y) % 4 ? 1 : 0.4f));
  const Sprite sprite = Sprite::Of(std::make_shared<Texture>(picture, TextureFilter::Mipmapped));
  std::shared_ptr<Material> material;
  const auto shots = [&](Vec2 pixelsPerUnit) {
    list.Clear(kWhole, pixelsPerUnit);
    list.material = material;
    list.AddQuad(sprite, {{0, 0}, {100, 100}});
    for (const float side : {64.f, 33.f, 32.f, 20.f, 12.f, 5.f})
      list.AddQuad(sprite, Rect::Around(Vec2(side), Vec2(side)));
    list.transform = Affine::From({70, 30}, 30 * kDegreesToRadians, Vec2(0.5f));
    list.AddQuad(sprite, Rect::Around({}, {64, 64}));
    return std::pair(renderer->Capture(list, {100, 100}), renderer->Capture(list, {160, 130}));
  };
  for (const bool throughMaterial : {false, true}) {
    if (throughMaterial) material = std::make_shared<Material>("void main() { color = texture(picture, uv) * tint; }");
    const auto [pinned, otherSize] = shots({1, 1});
    const auto [mipmapped, otherSizeMipmapped] = shots({});
    EXPECT_EQ(pinned, mipmapped) << throughMaterial;
    EXPECT_EQ(otherSize, otherSizeMipmapped) << throughMaterial;
  }
}

TEST_F(RendererTest, DrawsAPictureFileDecodedBandByBandAsItsWholePixels) {
  // Taller than a few bands, with detail for the mipmaps to average and translucent pixels to premultiply.
  Bitmap picture({40, 200});
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 40; ++x) picture.Set({x, y}, Color(x % 2, y / 200.f, 0.5f, (x + y) % 3 ? 1 : 0.5f));
  const auto shots = [&](const std::shared_ptr<Texture>& texture) {
    std::vector<Bitmap> shots;
    for (const Rect& rect : {kWhole, Rect{{0, 0}, {10, 50}}}) {
      list.Clear(kWhole);
      list.AddQuad(Sprite::Of(texture), rect);
      shots.push_back(Shot());
    }
    return shots;
  };
  const std::string file = picture.EncodePng();
  const auto fromFile = [&](std::string bytes) {
    return std::make_shared<Texture>(picture.Size(), [bytes] { return std::optional(bytes); }, "The picture");
  };
  EXPECT_EQ(shots(fromFile(file)), shots(std::make_shared<Texture>(picture, TextureFilter::Mipmapped)));

  const Bitmap damaged = shots(fromFile(file.substr(0, file.size() / 2)))[0];
  EXPECT_THAT(damaged.At({50, 50}), Shows(kBlack));
  EXPECT_TRUE(Logged("The picture is missing, damaged or not 40x200 pixels"));
}

TEST_F(RendererTest, DrawsPixelsMadeOfPartsBandByBandAsTheWholeMadeAtOnceAndNeverMakesTheWhole) {
  // Taller than two bands, the last of them short, with detail for the halvings and translucent pixels.
  Bitmap picture({40, 600});
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 40; ++x)
      picture.Set({x, y}, Color(x % 2, y / 600.f, (x * y) % 5 / 4.f, (x + y) % 3 ? 1 : 0.5f));
  for (const TextureFilter filter : {TextureFilter::Mipmapped, TextureFilter::Point}) {
    std::vector<int> rows;
    const auto made = std::make_shared<Texture>(
        picture.Size(),
        [&](Vec2i from, Vec2i size) {
          rows.push_back(size.y);
          return picture.Region(from, size);
        },
        filter);
    const auto whole = std::make_shared<Texture>(picture.Size(), [&] { return picture; }, filter);
    const auto shot = [&](const std::shared_ptr<Texture>& texture, int side) {
      list.Clear(kWhole);
      list.AddQuad(Sprite::Of(texture), {{0, 0}, {40, 100}});
      return renderer->Capture(list, {side, side});
    };
    for (const int side : {50, 100}) {
      rows.clear();
      EXPECT_EQ(shot(made, side), shot(whole, side)) << side;
      EXPECT_THAT(rows, testing::Each(testing::Le(256))) << side;
      EXPECT_EQ(std::accumulate(rows.begin(), rows.end(), 0), 600) << side;
    }
  }
}

// A picture file of `side` pixels a side whose columns are red and blue in turn, so that its first mipmap is purple.
std::shared_ptr<Texture> Stripes(int side) {
  Bitmap stripes(Vec2i(side), kBlue);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; x += 2) stripes.Set({x, y}, kRed);
  return std::make_shared<Texture>(
      stripes.Size(), [file = stripes.EncodePng()] { return std::optional(file); }, "The stripes");
}

// What the driver holds of a mipmapped picture of `side` pixels uploaded from level `base`.
std::size_t LevelsFrom(int base, int side) {
  std::size_t bytes = 0;
  for (int level = base; level <= 3; ++level) bytes += 4 * (side >> level) * (side >> level);
  return bytes;
}

TEST_F(RendererTest, UploadsAPictureThatLoadsAgainFromTheLevelThatItsTargetNeedsAndAgainWhenItNeedsAFinerOne) {
  const std::shared_ptr<Texture> file = Stripes(48);
  const auto inMemory = std::make_shared<Texture>(file->Read(), TextureFilter::Mipmapped);
  const auto shot = [&](const std::shared_ptr<Texture>& texture, const Rect& rect, int side) {
    list.Clear(kWhole);
    list.AddQuad(Sprite::Of(texture), rect);
    return renderer->Capture(list, {side, side});
  };
  // One unit of the world for each of the picture's pixels, and two.
  const Rect atItsSize{{0, 0}, {48, 48}}, enlarged{{0, 0}, {96, 96}};

  // Half a pixel of the shot for each unit of the world.
  EXPECT_EQ(shot(file, atItsSize, 50), shot(inMemory, atItsSize, 50));
  EXPECT_EQ(renderer->TextureBytes(), LevelsFrom(1, 48) + LevelsFrom(0, 48)) << "pixels only in memory keep them all";
  EXPECT_THAT(shot(file, enlarged, 50).At({20, 20}), Shows(Color{0.5f, 0, 0.5f})) << "it has no finest level";

  EXPECT_EQ(shot(file, enlarged, 100), shot(inMemory, enlarged, 100));
  EXPECT_EQ(renderer->TextureBytes(), 2 * LevelsFrom(0, 48));
  shot(file, atItsSize, 50);
  EXPECT_EQ(renderer->TextureBytes(), 2 * LevelsFrom(0, 48)) << "it keeps the finer upload until it is let go";
}

TEST_F(RendererTest, NeedsTheCoarsestLevelThatGivesEachPixelOfTheWindowOneOfThePictures) {
  const struct {
    Vec2i window;
    int side, base;
  } cases[] = {
      {{1080, 1920}, 48, 0},
      {{540, 960}, 48, 1},
      {{1000, 960}, 48, 1},
      {{389, 691}, 48, 1},
      {{270, 480}, 48, 2},
      {{100, 100}, 48, 3},
      // Only two halvings divide its sides.
      {{100, 100}, 52, 2},
  };
  for (const auto& [window, side, base] : cases) {
    const Rect view = Viewport::Fit(window).Shown();
    list.Clear(view);
    list.AddQuad(Sprite::Of(Stripes(side)), {{0, 0}, Vec2(side)});
    renderer->Capture(list, window);
    EXPECT_EQ(renderer->TextureBytes(), LevelsFrom(base, side)) << window.x << "x" << window.y;
  }
}

TEST_F(RendererTest, UploadsAPreparedPictureFileAQuarterMillionPixelsAListAndTheRestWhenItShows) {
  // Rows that differ, so that a band stored in the wrong place would show.
  Bitmap picture({512, 2048});
  for (int y = 0; y < 2048; ++y)
    for (int x = 0; x < 512; ++x) picture.Set({x, y}, Color(y / 2048.f, x % 2, 0.5f));
  const std::string file = picture.EncodePng();
  int reads = 0;
  const auto fromFile = [&] {
    return std::make_shared<Texture>(picture.Size(), [&] { return ++reads, std::optional(file); }, "The picture");
  };
  constexpr int kQuarterMillion = 1 << 18;
  const auto prepareFor = [&](const std::shared_ptr<Texture>& texture, int lists) {
    std::vector<int> uploaded;
    for (int i = 0; i < lists; ++i) {
      list.Clear(kWhole);
      list.Prepare(texture);
      Shot();
      uploaded.push_back(renderer->UploadedPixels());
    }
    return uploaded;
  };
  const auto show = [&](const std::shared_ptr<Texture>& texture) {
    list.Clear(kWhole);
    list.AddQuad(Sprite::Of(texture), kWhole);
    return Shot();
  };
  const Bitmap whole = show(std::make_shared<Texture>(picture, TextureFilter::Mipmapped));

  const auto early = fromFile();
  EXPECT_THAT(prepareFor(early, 1), ElementsAre(kQuarterMillion));
  EXPECT_EQ(show(early), whole) << "shown before it was all there";
  EXPECT_EQ(renderer->UploadedPixels(), 3 * kQuarterMillion);

  const auto ahead = fromFile();
  EXPECT_THAT(prepareFor(ahead, 5), ElementsAre(kQuarterMillion, kQuarterMillion, kQuarterMillion, kQuarterMillion, 0));
  EXPECT_EQ(show(ahead), whole);
  EXPECT_EQ(renderer->UploadedPixels(), 0);
  EXPECT_EQ(reads, 2) << "one reading for each upload";
}

TEST(Viewport, LetterboxesAndMapsThePointerBack) {
  const Viewport wide = Viewport::Fit({1000, 960});
  EXPECT_EQ(wide.origin, Vec2i(230, 0));
  EXPECT_EQ(wide.size, Vec2i(540, 960));
  EXPECT_EQ(wide.ToWorld({230, 0}), Vec2(0, 1920));
  EXPECT_EQ(Viewport::Fit({540, 1000}).origin, Vec2i(0, 20));
}

// The largest difference of any channel of any pixel, in steps of 255.
int LargestStep(const Bitmap& a, const Bitmap& b) {
  int largest = 0;
  for (std::size_t at = 0; at < a.Bytes().size(); ++at)
    largest = std::max(largest, std::abs(a.Bytes()[at] - b.Bytes()[at]));
  return largest;
}

TEST_F(RendererTest, DrawsAPackedPictureOverItsPartThatIsNotClearAsOverTheWhole) {
  // A picture clear but for a block of colours off its middle, one clear throughout and one with no clear pixel.
  const auto blotted = [](Vec2i size, Vec2i from, Vec2i to) {
    Bitmap picture(size);
    for (int y = from.y; y < to.y; ++y)
      for (int x = from.x; x < to.x; ++x)
        picture.Set({x, y}, Color{(x % 5) / 4.f, (y % 3) / 2.f, ((x + y) % 7) / 6.f, 0.4f + (x * y % 4) * 0.2f});
    return picture;
  };
  const std::vector<Bitmap> pictures{blotted({200, 160}, {70, 50}, {121, 97}), Bitmap({40, 40}),
                                     blotted({4, 24}, {0, 0}, {4, 24})};
  std::vector<Vec2i> sizes;
  for (const Bitmap& picture : pictures) sizes.push_back(picture.Size());
  const std::vector<Sprite> packed = PackSprites(sizes, [&](std::size_t i) { return pictures[i]; });
  // The same pixels on a texture that knows nothing of them, which goes up from the same levels.
  const auto copy = std::make_shared<Texture>(
      packed[0].texture->Size(), [page = packed[0].texture->Read()] { return page; }, TextureFilter::Linear);
  struct Case {
    std::string_view name;
    std::size_t picture;
    Rect rect, part = kUnitRect;
    float turn = 0;
    Color color = kWhite;
    Blend blend = Blend::Normal;
  };
  const Case cases[] = {
      {"at its own size", 0, {{5, 15}, {95, 85}}},
      {"shrunk", 0, {{10.4f, 20.7f}, {43.1f, 44.9f}}},
      {"grown", 0, {{-120, -80}, {130, 140}}},
      {"turned, tinted and translucent", 0, {{10, 10}, {85, 75}}, kUnitRect, 0.4f, Color{1, 0.5f, 0.2f, 0.7f}},
      {"added", 0, {{8, 12}, {77, 66}}, kUnitRect, 0, kWhite, Blend::Additive},
      {"a part of it", 0, {{5, 5}, {95, 95}}, {{0.2f, 0.1f}, {0.45f, 0.9f}}},
      {"a part of it beyond what is not clear", 0, {{5, 5}, {95, 95}}, {{0, 0}, {0.2f, 0.1f}}},
      {"clear throughout", 1, {{5, 5}, {95, 95}}},
      {"clear throughout, grown at its edge beside its neighbour's", 1, {{-300, 0}, {100, 400}}},
      {"with no clear pixel", 2, {{5, 5}, {95, 95}}},
  };
  const auto draw = [&](const Case& drawn, bool known) {
    list.Clear(kWhole);
    for (int i = 0; i < 10; ++i) list.AddQuad({}, {{i * 10.f, 0}, {i * 10.f + 10, 100}}, Color{i / 9.f, 0.3f, 0.6f});
    list.transform = Affine::From({50, 50}, drawn.turn, Vec2(1)) * Affine::From({-50, -50}, 0, Vec2(1));
    list.blend = drawn.blend;
    Sprite sprite = packed[drawn.picture];
    if (!known) sprite.texture = copy;
    list.AddQuad(sprite, drawn.rect, drawn.color, drawn.part);
  };
  // The page's pixels are made, and what is clear of them found, as it first goes up. A page goes up again from a
  // finer level when drawn larger, so each size of shot, coarsest first, samples it from another level.
  draw(cases[0], true);
  renderer->Capture(list, {12, 12});
  for (const int side : {12, 25, 50, 100})
    for (const Case& drawn : cases) {
      SCOPED_TRACE(fmt::format("{}, {} pixels", drawn.name, side));
      draw(drawn, false);
      const Bitmap whole = renderer->Capture(list, {side, side});
      const float wholeShare = list.FilledShare();
      draw(drawn, true);
      // Its corners are taken from other ones, which may round a filter's weight the other way.
      EXPECT_LE(LargestStep(renderer->Capture(list, {side, side}), whole), 1);
      // The first one's middle lies far enough from its neighbours.
      if (drawn.picture == 0) EXPECT_LT(list.FilledShare(), wholeShare);
      if (drawn.picture == 2) EXPECT_EQ(list.FilledShare(), wholeShare);
    }
}

}  // namespace
}  // namespace Testing
