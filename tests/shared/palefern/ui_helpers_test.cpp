/*
 * Checks UI helpers for rectangle tests, particle effects, texture resizing, sprite atlases and
 * spaced sounds. Nodes and textures are built in code with round sizes, so that each expected
 * number can be worked out by hand. The particle and sound tests advance time in steps that stop
 * just before and just after the moment of interest.
 */
#include "shared/palefern/audio_utils.h"
#include "shared/palefern/image_extensions.h"
#include "shared/palefern/ui_rect_extensions.h"
#include "shared/palefern/vfx_extensions.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Palefern;
using UiHelpersTest = AppTest;

TEST_F(UiHelpersTest, TouchingRectanglesDoNotOverlapButEdgesAreContained) {
  using namespace UiRectExtensions;
  Node& a = Root().AddChild("A").Place({0, 0}, {100, 100});
  Node& b = Root().AddChild("B").Place({60, 0}, {20, 20});
  // A reaches from -50 to 50 and B starts at 60 - 10 = 50, so they share an edge but no area. At
  // 59 they overlap by one unit.
  EXPECT_FALSE(Overlaps(a, b) || UiRectOverlapsInScreenSpace(a, b) || DoUiRectsIntersect(a, b));
  b.position.x = 59;
  EXPECT_TRUE(Overlaps(a, b) && UiRectOverlapsInScreenSpace(a, b) && DoUiRectsIntersect(a, b));
  EXPECT_FALSE(DoesEncapsulateCenter(a, b));
  b.position.x = 50;
  // B's centre now lies exactly on A's edge, which counts as inside. The same holds below at 40,
  // where both right edges are at 50.
  EXPECT_TRUE(DoesEncapsulateCenter(a, b));
  EXPECT_FALSE(UiRectContainsInScreenSpace(a, b));
  b.position.x = 40;
  EXPECT_TRUE(UiRectContainsInScreenSpace(a, b));

  // The negative scale swaps A's left and right corners, so the plain test misses B although B
  // lies within A. Passing true makes the test cope with mirrored rectangles.
  a.scale.x = -1;
  b.position.x = 0;
  EXPECT_FALSE(Overlaps(a, b));
  EXPECT_TRUE(Overlaps(a, b, true));

  b.size = {50, 20};
  b.SetWorldPosition({100, kScreenSize.y - 300});
  // Screen y runs down from the top, which puts the centre at (100, 300). Scale 2 makes the size
  // 100 by 40, hence x from 50 to 150 and y from 280 to 320.
  EXPECT_EQ(GetScreenSpaceRect(b, 2), (Rect{{50, 280}, {150, 320}}));
}

TEST_F(UiHelpersTest, WaitsForAnEffectWithItsChildren) {
  Node& node = Root().AddChild("Effect");
  // A node without an effect has nothing to wait for, so the task is finished at once.
  EXPECT_TRUE(ParticlesUtils::WaitForUiParticleAsync(node).IsDone());

  auto& effect = node.Add<UiParticle>();
  auto& parent = node.Add<ParticleSystem>(ParticleSettings{.duration = 0});
  auto& child =
      node.AddChild("Sparks").Add<ParticleSystem>(ParticleSettings{.duration = 0, .bursts = {{0, 9}, {0, 9}}});
  // The count is the total for the system: its two bursts of nine end up as 2 particles, not 2
  // each. A null system is accepted and ignored.
  VfxExtensions::SetBurstCount(child, 2);
  VfxExtensions::SetBurstCount(nullptr, 2);
  // The wait begins before Play, so it must not take an effect that has not started for one that
  // has ended.
  const auto wait = ParticlesUtils::WaitForUiParticleAsync(node);
  effect.Play();
  EXPECT_EQ(child.particles.size(), 2u);
  VfxExtensions::AutoDestroyWhenDone(parent, effect);

  const Handle handle(node);
  // Both durations are 0, so it is the child's living particles that hold up the wait and the
  // destruction until about one second has passed.
  RunSeconds(0.9);
  EXPECT_TRUE(handle && !wait.IsDone());
  RunSeconds(0.2);
  EXPECT_TRUE(!handle && wait.IsDone());
}

TEST_F(UiHelpersTest, ResizesAtPixelCentresOrCorners) {
  Bitmap ramp({4, 1}, PixelFormat::Alpha);
  for (int x = 0; x < 4; ++x) ramp.Set({x, 0}, kWhite.WithAlpha(x * 0.2f));
  const Texture source(ramp.Size(), [&] { return ramp; });

  const Bitmap stretched = TextureExtensions::CreateResizedCopyUsingRenderTarget(source, 2, 1)->Read();
  EXPECT_EQ(stretched.Format(), PixelFormat::Rgba);
  // Sampled at pixel centres, output pixel 1 falls between source pixels 2 and 3: (0.4 + 0.6) / 2
  // = 0.5. Sampling at corners, as below, falls between pixels 1 and 2: (0.2 + 0.4) / 2 = 0.3.
  EXPECT_NEAR(stretched.At({1, 0}).a, 0.5f, 0.01f);
  EXPECT_TRUE(Logged("Source texture is not readable!"));
  const Bitmap sampled = TextureExtensions::CreateResizedCopyUsingScale(source, 2, 1)->Read();
  EXPECT_EQ(sampled.Format(), PixelFormat::Alpha);
  EXPECT_NEAR(sampled.At({1, 0}).a, 0.3f, 0.01f);
}

TEST_F(UiHelpersTest, ASpriteFillsItsTextureWithinTheTolerance) {
  // The sprite covers 100 pixels of the width. Up to 10 spare columns still count as filled, 11 do
  // not.
  for (const auto [width, alone] : {std::pair{108, true}, {110, true}, {111, false}}) {
    const Sprite sprite{std::make_shared<Texture>(Bitmap({width, 100})), {{0, 0}, {100.f / width, 1}}};
    EXPECT_EQ(SpriteAtlasUtils::IsOnlySpriteInAtlas(sprite), alone) << width;
  }
  EXPECT_FALSE(SpriteAtlasUtils::IsOnlySpriteInAtlas({}));
}

TEST_F(UiHelpersTest, SpreadsALimitedNumberOfSounds) {
  int calls = 0;
  AudioUtils::InvokeSoundsEvenlyWithinTimeAmount(Root(), [&] { ++calls; }, 0, 1);
  // The limit of 4 replaces the 10 and also sets the spacing, 1 / 4 s: calls come at 0, 0.25, 0.5
  // and 0.75 s, so three have been made by 0.6 s.
  AudioUtils::InvokeSoundsEvenlyWithinTimeAmount(Root(), [&] { ++calls; }, 10, 1, 4);
  EXPECT_EQ(calls, 1);
  RunSeconds(0.6);
  EXPECT_EQ(calls, 3);
  RunSeconds(2);
  EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace Testing
