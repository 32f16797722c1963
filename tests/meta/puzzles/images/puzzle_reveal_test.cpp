/*
 * Plays the reveal of a puzzle picture over simulated time and checks what is lit, shown and
 * blocked at chosen moments. The fixture assembles the screen by hand, row pattern and corner
 * colours included, and switches it on once its references are set. A test then calls
 * RevealPuzzleImage, lets seconds or frames pass, and reads the mask texture, particles and group
 * alphas that the controller changes. The last test leaves that screen alone and drives a window's
 * fade through raised events.
 */
#include "meta/puzzles/images/puzzle_reveal.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/particles.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "shared/shell/input_blockers.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"

namespace Kestrel {
namespace {

// Lights one row per step: cell i goes to step i / side, so with a side of 10 cell 37 lands in
// step 3. The timed mask checks rely on this order.
struct Rows : BaseGridAnimation {
  Steps ApplyPattern(int side) const override {
    Steps steps(side);
    for (int i = 0; i < side * side; ++i) steps[i / side].push_back(i);
    return steps;
  }
};

constexpr Color kTopLeft{1, 0, 0, 1}, kTopRight{0, 1, 0, 1}, kBottomLeft{0, 0, 1, 1}, kBottomRight{1, 1, 1, 0};

struct PuzzleRevealTest : Testing::PuzzleTest {
  PuzzleRevealTest() {
    // Inactive until the end of the constructor, so that the controller is not switched on with
    // half of its references still null.
    Node& screen = Root().AddChild("Puzzle").SetActive(false);
    reveal = screen.Add<PuzzleRevealAnimationCtrl>();
    reveal->animationPattern = std::make_shared<Rows>();
    reveal->glowScaleEase = Ease::OutQuad;  // No overshoot, to read the end scale.
    auto gradient = FourCornerGradientMaterial();
    gradient->Set(PuzzleRevealAnimationCtrl::TopLeft, kTopLeft);
    gradient->Set(PuzzleRevealAnimationCtrl::TopRight, kTopRight);
    gradient->Set(PuzzleRevealAnimationCtrl::BottomLeft, kBottomLeft);
    gradient->Set(PuzzleRevealAnimationCtrl::BottomRight, kBottomRight);
    reveal->revealGradientMaterial = gradient;
    reveal->backgroundGroup = screen.AddChild("Background").Add<Group>(0);
    reveal->imageGroup = screen.AddChild("Image").Add<Group>(0);
    reveal->glowGroup = screen.AddChild("Glow").Add<Group>(0);
    reveal->tapToContinue = screen.AddChild("Tap").SetActive(false);
    reveal->puzzleGameGrid = screen.AddChild("Grid").Place({10, 20}, {600, 600});
    reveal->puzzleGameGridCellContainer = *reveal->puzzleGameGrid;
    reveal->puzzleGridGradientRoot = screen.AddChild("Gradient").SetActive(false);
    reveal->puzzleGridGradientImage = reveal->puzzleGridGradientRoot->Add<Image>();
    reveal->glowRoot = screen.AddChild("GlowRoot");
    reveal->imageRoot = screen.AddChild("Picture").Place({}, {1200, 1200});
    reveal->imageRevealVfxPoolContainer = screen.AddChild("Effects");
    reveal->gridEmissionVfx = screen.AddChild("Burst").Add<ParticleSystem>();
    reveal->gridEmissionVfx->settings.speed = 10;
    reveal->gridEmissionVfx->settings.maxParticles = 1000;
    screen.SetActive(true);
    RunFrames();
  }
  // Alpha of one mask texel; y is the row, so Mask(9, 4) is the last cell of the fifth row at the
  // default side.
  float Mask(int x, int y) const { return reveal->AlphaTexture()->Read().At({x, y}).a; }

  Handle<PuzzleRevealAnimationCtrl> reveal;
};

TEST_F(PuzzleRevealTest, TheGradientLightsRowByRowThenThePictureFadesInAndInputIsFreedAtTheEnd) {
  reveal->RevealPuzzleImage("unknown");  // The default side of 10.
  EXPECT_TRUE(InputBlockerState::TouchInputBlocked());
  EXPECT_TRUE(reveal->puzzleGridGradientRoot->IsActiveSelf());
  EXPECT_EQ(reveal->puzzleGridGradientRoot->size, Vec2(600, 600)) << "laid over the grid";
  EXPECT_EQ(Mask(0, 0), 1) << "the first row at once";
  EXPECT_EQ(Mask(0, 1), 0);
  // Rows start at 0, 0.1, 0.2 s and so on: at 0.45 s row 4 is lit and row 5, due at 0.5 s, is not.
  RunSeconds(0.45);
  EXPECT_EQ(Mask(9, 4), 1);
  EXPECT_EQ(Mask(0, 5), 0) << "a row each tenth of a second";
  RunSeconds(1);
  EXPECT_EQ(reveal->gridEmissionVfx->particles.size(), 100u) << "a particle a cell once the glow is in";
  EXPECT_TRUE(InputBlockerState::TouchInputBlocked());
  float widest = 0;
  int fading = 0;  // Frames with the picture partly shown.
  // The frame cap ends the loop even if the reveal never does; the IsRevealing check after it then
  // fails instead of the test hanging.
  for (int frame = 0; frame < 120 && reveal->IsRevealing(); ++frame, RunFrames()) {
    widest = std::max(widest, reveal->glowRoot->scale.x);
    if (reveal->glowRoot->scale.x < 1.2f) EXPECT_EQ(reveal->imageGroup->alpha, 0) << "the picture waits a moment";
    // The bounds cut off both ends, so a picture that jumped from 0 to 1 would count no frames
    // here.
    fading += reveal->imageGroup->alpha > 0.05f && reveal->imageGroup->alpha < 0.95f;
  }
  // The picture is 1200 wide and the grid 600, hence 2. The tolerance is there because the scale
  // is sampled once a frame and may miss its peak.
  EXPECT_NEAR(widest, 2, 0.05f) << "the glow grows to the picture, twice its width";
  EXPECT_GT(fading, 15) << "the picture fades in over half a second of frames";
  EXPECT_FALSE(reveal->IsRevealing());
  EXPECT_EQ(reveal->glowRoot->scale, Vec2(1));
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
  EXPECT_EQ(reveal->imageGroup->alpha, 1);
  EXPECT_EQ(reveal->glowGroup->alpha, 0);
  EXPECT_TRUE(reveal->tapToContinue->IsActiveSelf());
  EXPECT_FALSE(reveal->puzzleGridGradientRoot->IsActiveSelf());
}

TEST_F(PuzzleRevealTest, CornersTakeTheirColoursAndEachPuzzleGetsAMapOfItsSide) {
  Configure();
  reveal->RevealPuzzleImage("kite");
  EXPECT_EQ(reveal->GridSize(), 6);
  EXPECT_EQ(reveal->AlphaTexture()->Size(), Vec2i(6));
  // Arguments are row, then column, and row 0 is the bottom one: (0, 5) is the bottom right
  // corner, (5, 5) the top right.
  EXPECT_EQ(reveal->GetGradientColorAtRowCol(0, 0), kBottomLeft);
  EXPECT_EQ(reveal->GetGradientColorAtRowCol(5, 5), kTopRight);
  EXPECT_EQ(reveal->GetGradientColorAtRowCol(0, 5), kBottomRight);
  RunSeconds(4);

  auto odd = Testing::Kite("odd");
  odd.gridSize = {5, 5};
  Configure({odd});
  reveal->puzzleGameGrid->Place({}, {500, 500});  // The effects' centre is the grid's place.
  reveal->RevealPuzzleImage("odd");
  RunSeconds(0.95);
  const auto& particles = reveal->gridEmissionVfx->particles;
  ASSERT_GE(particles.size(), 25u);
  const auto centre = std::ranges::find(particles, Vec2(0), &Particle::position);
  // Must stop the test on failure, since the next check dereferences the iterator.
  ASSERT_NE(centre, particles.end());
  EXPECT_EQ(centre->velocity, Vec2(0)) << "the centre cell of an odd side does not move";
}

TEST_F(PuzzleRevealTest, TheWindowHidesWhileItsBoardIsBuilt) {
  Node& node = Root().AddChild("Window");
  auto& fades = node.Add<PuzzleWindowAnimationCtrl>();
  fades.window = node.Add<Group>();
  RunFrames();
  PuzzleEvents::Get().ShowPuzzle.Raise();
  EXPECT_EQ(fades.window->alpha, 0);
  PuzzleEvents::Get().PuzzleFinishedDisplaying.Raise("kite");
  EXPECT_EQ(fades.window->alpha, 1);
  // An active window would drop to 0 on the next event; staying at 1 shows that switching the node
  // off ended its reaction.
  node.SetActive(false);
  PuzzleEvents::Get().ShowPuzzle.Raise();
  EXPECT_EQ(fades.window->alpha, 1) << "no longer listening";
}

}  // namespace
}  // namespace Kestrel
