/*
 * Drives effect components through real frames and raised events, and checks what they leave on
 * screen, in the audio log or in the time scale. The tests need no full board: they add the few
 * nodes and components that the effect at hand listens to. Much of the input travels through
 * shared singletons such as GameStates, VfxEvents and Time, so a test sets them before it raises
 * the event that reads them. Results are read only after enough frames or seconds have been run
 * for the effect to start or to end.
 */
#include "screens/effects.h"

#include "engine/audio/audio.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/shape_data.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/presentation/fireworks.h"
#include "gameplay/presentation/impact_effects.h"
#include "gameplay/presentation/line_effects.h"
#include "gameplay/presentation/material_effects.h"
#include "gameplay/presentation/text_animator.h"
#include "screens/scene_audio.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;
using EffectsTest = AppTest;

TEST_F(EffectsTest, APoolRefusesBeyondItsMaximumUntilAnItemsTimeIsUp) {
  auto& pool = Root().Add<PoolCtrl>();
  pool.PoolContainer = Root();
  pool.maxPooledObjects = 2;
  pool.poolItemTemplate = [](Node& parent) -> Node& { return parent.AddChild("Item"); };
  // The two items are taken two seconds apart, so their times run out separately. At 2 s both are
  // out and a third request gets null; at 3.1 s only the first has expired, and the pool hands out
  // that same node instead of making a third.
  Node* first = pool.GetPoolItem();
  RunSeconds(2);
  EXPECT_NE(pool.GetPoolItem(), first);
  EXPECT_EQ(pool.GetPoolItem(), nullptr);
  RunSeconds(1.1);
  EXPECT_EQ(pool.GetPoolItem(), first);
  EXPECT_EQ(Root().ChildCount(), 2);
}

TEST_F(EffectsTest, TheOutlineMeshRunsClockwiseFromTheTopLeft) {
  // One row of eight cells of 128 is 1024 by 128, so the corners lie at ±512 and ±64. A point
  // every 32 along the perimeter of 2304 gives 72 points. The top edge takes 32 steps, which puts
  // point 32 at the top right corner and point 33 one step down, at 64 − 32 = 32.
  const auto points = RectParticleMeshProvider{128, 128, 1, 8, 32}.GetParticleMesh()->vertices;
  ASSERT_EQ(points.size(), 72u);
  EXPECT_EQ(points[0], Vec2(-512, 64));
  EXPECT_EQ(points[33], Vec2(512, 32));
}

TEST_F(EffectsTest, AShakeWaitsForItsStreakRunsThroughAHitStopAndLeavesNoDrift) {
  Node& panel = Root().AddChild("Panel").Place({5, 5}, {});
  panel.Add<ScreenShakeListenerCtrl>();
  auto& shake = Root().Add<ScreenShakeBroadcastCtrl>();
  // With the scale at zero, a shake that counted scaled time would never move the panel.
  Time::Get().scale = 0;
  for (const int moves : {2, 3, 4}) {
    GameStates::Get().MovesContributingToStreakCount = moves;
    shake.Shake(16, 25, false);
    RunFrames(3);
    // Two moves are too few for a shake, three and four are enough. The shake for four starts
    // while the panel is still displaced by the one for three, so the exact return to (5, 5) below
    // also shows that a displaced position is not taken for the place of rest.
    EXPECT_EQ(panel.position != Vec2(5, 5), moves >= 3);
  }
  RunSeconds(1);
  EXPECT_EQ(panel.position, Vec2(5, 5));
  // The strength starts at 8, reaches its maximum of 16 at a streak of 14 and stays there for
  // longer ones.
  for (const auto& [streak, strength] : {std::pair(0, 8), {2, 9}, {14, 16}, {20, 16}})
    EXPECT_EQ(ScreenShakeBroadcastCtrl::GetStrengthForStreakCount(8, 16, streak), strength);
}

TEST_F(EffectsTest, ABroadcasterStopsListeningWhenDisabledEvenIfTheGridWentFirst) {
  Node& grid = Root().AddChild("Grid");
  grid.Add<GridEventsCtrl>();
  Node& panel = Root().AddChild("Panel").Place({5, 5}, {});
  panel.Add<ScreenShakeListenerCtrl>();
  auto& shake = Root().AddChild("Shake").Add<ScreenShakeBroadcastCtrl>();
  RunFrames();
  // Samples the panel three frames into the shake, because afterwards it is back at rest whether
  // it shook or not. The 1.2 seconds then let the shake end, so that the next call starts from (5,
  // 5).
  const auto shakes = [&] {
    VfxEvents::Get().ShakeScreen.Raise(16, 25);
    RunFrames(3);
    const bool moved = panel.position != Vec2(5, 5);
    RunSeconds(1.2);
    return moved;
  };
  ASSERT_TRUE(shakes());
  // The grid goes while the broadcaster is still enabled, so disabling it has to end its
  // subscription to ShakeScreen without the grid's help.
  grid.Destroy();
  RunFrames();
  shake.SetEnabled(false);
  EXPECT_FALSE(shakes());
  shake.SetEnabled(true);
  EXPECT_FALSE(shakes()) << "Without a grid it does not listen at all";
}

TEST_F(EffectsTest, ACurtainsBreakShakesTheScreenBeforeAnyStreak) {
  Root().AddChild("Grid").Add<GridEventsCtrl>();
  Node& panel = Root().AddChild("Panel").Place({5, 5}, {});
  panel.Add<ScreenShakeListenerCtrl>();
  Root().AddChild("Shake").Add<ScreenShakeBroadcastCtrl>();
  RunFrames();
  // A streak of zero would hold back an ordinary shake, so a moving panel shows that the curtain's
  // shake passes over that condition.
  GameStates::Get().MovesContributingToStreakCount = 0;
  CurtainEvents::Get().CurtainBreakAnimComplete.Raise();
  RunFrames(3);
  EXPECT_NE(panel.position, Vec2(5, 5));
}

TEST_F(EffectsTest, ATapShowsOncePerPauseOnlyInTheGameAndNotInACancelledFrame) {
  Testing::UseRemoteConfig(R"({"effectsConfig": {"screenTapFeedbackEnabled": true}})");
  ChangeAppStateCmd::Execute(AppState::DefaultContent, "game");
  Node& taps = Root().AddChild("Taps");
  auto& pool = taps.Add<PoolCtrl>();
  pool.PoolContainer = taps;
  // Nothing is made ahead, so the child count starts at zero and can stand for the taps shown so
  // far.
  pool.minPooledObjects = 0;
  pool.poolItemTemplate = [](Node& parent) -> Node& {
    Node& item = parent.AddChild("Tap");
    item.Add<UiParticle>();
    return item;
  };
  Root().Add<ScreenTapFeedbackCtrl>().poolCtrl = pool;
  RunFrames();
  const auto tap = [this](double after, bool cancelled = false) {
    RunSeconds(after);
    // Raised just before the press is queued, so that both fall in the same frame.
    if (cancelled) VfxEvents::Get().TapCancelled.Raise();
    Input::Get().QueuePointerDown({300, 300});
    RunFrames(3);
    Input::Get().QueuePointerUp({300, 300});
    RunFrames();
  };
  tap(0);
  tap(0.15);
  EXPECT_EQ(taps.ChildCount(), 1) << "Within the pause";
  tap(0.4);
  EXPECT_EQ(taps.ChildCount(), 2);
  tap(0.5, true);
  EXPECT_EQ(taps.ChildCount(), 2) << "Cancelled";
  tap(0);
  EXPECT_EQ(taps.ChildCount(), 3) << "A cancelled tap sets no pause";
  ChangeAppStateCmd::Execute(AppState::DefaultContent, "main-menu");
  tap(0.5);
  EXPECT_EQ(taps.ChildCount(), 3) << "Outside the game";
}

TEST_F(EffectsTest, TheBankSoundsOncePerBankAndTheTutorialBurstsNoUnplaceableShape) {
  LoadScene([](Node& root) { AddSceneAudio(root, SceneMusic::None); });
  auto& spawned = Root().AddChild("Spawned").Add<ShapeSpawnedEffectCtrl>();
  spawned.rectTransform = spawned.GetNode();
  spawned.particleEffect = spawned.GetNode().Add<ParticleSystem>(ParticleSettings{.bursts = {{.count = 3}}});
  RunFrames();
  GameStates::Get().BankRefreshCount = 1;
  Node& view = Root().AddChild("View");
  IData shape{.Data = {1}, .Rows = 1, .Cols = 1, .ShapeDto = std::make_shared<ShapeDTO>()};
  // Nine spawns make three banks of three shapes, hence three sounds and not nine.
  for (int spawn = 0; spawn < 9; ++spawn) GameEvents::Get().ShapeSpawnedInBank.Raise(shape, view);
  EXPECT_EQ(std::ranges::count(Audio::Get().TakePlayed(), "bank-refill"), 3);

  GameStates::Get().SetGameMode(GameModes::Tutorial);
  struct Case {
    std::optional<bool> placeable;
    bool bursts;
  };
  // Only an explicit false holds the burst back; a shape with no value set bursts like a placeable
  // one.
  for (const Case& test : {Case{false, false}, {true, true}, {std::nullopt, true}}) {
    // Particles left from the case before would keep IsPlaying true, so each case starts from a
    // stopped and empty system.
    spawned.particleEffect->Stop();
    spawned.particleEffect->Clear();
    shape.ShapeDto->canBePlacedForced = test.placeable;
    GameEvents::Get().ShapeSpawnedInBank.Raise(shape, view);
    RunFrames();
    EXPECT_EQ(spawned.particleEffect->IsPlaying(), test.bursts) << test.placeable.has_value();
  }
}

TEST_F(EffectsTest, AHitStopPausesOnceAndNeverLeavesTheGameFrozen) {
  auto& hitStop = Root().Add<HitStopCtrl>();
  // A scale other than 1 shows that the stop restores what it found and does not simply reset the
  // scale.
  Time::Get().scale = 2;
  hitStop.Trigger(0.2f);
  // A trigger during a stop must neither extend it, or the game would still be frozen after 0.25
  // s, nor store the current scale of 0 as the one to restore.
  hitStop.Trigger(5);
  EXPECT_EQ(Time::Get().scale, 0);
  RunSeconds(0.25);
  EXPECT_EQ(Time::Get().scale, 2);
  hitStop.Trigger(5);
  // The five seconds have hardly begun when the scene goes, so the scale must come back with the
  // component's removal and not with its timer.
  LoadScene([](Node&) {});
  EXPECT_EQ(Time::Get().scale, 2);
}

TEST_F(EffectsTest, FireworksLaunchWhenShownAndCleanUpAfterThemselves) {
  Node& sky = BuildFireworks(Root()).GetNode().SetActive(false);
  // The second round shows that activating the node again launches again, and that the first
  // show's clean-up left what a new one needs.
  for (int show = 0; show < 2; ++show) {
    sky.SetActive(true);
    RunSeconds(1.4);
    EXPECT_TRUE(Root().Find<FireworksEffectCtrl>() && Root().Find<FireworksExplosionCtrl>());
    RunSeconds(3);
    EXPECT_FALSE(Root().Find<ParticleSystem>());
    sky.SetActive(false);
  }
}

TEST_F(EffectsTest, EachCharacterIsTaggedAtItsOwnTime) {
  // The é takes two bytes in UTF-8, so tagging byte by byte would split it. The text is also
  // defined as a term, so that the animator has to look up "Word" and not animate the key itself.
  DefineTerm("Word", "aéc");
  auto& animator = Root().Add<TextAnimatorCtrl>();
  animator.textString = "Word";
  animator.animateSize = true;
  animator.sizeCurve = Curve::Linear(0, 1);
  animator.CacheBaseText();
  EXPECT_EQ(animator.AnimateText(0.5f), "<size=100%>a</size><size=50%>é</size><size=0%>c</size>");

  using enum TextAnimationDirection;
  // Each digit is the step at which the character in that place starts. For Right the last
  // character starts first; for CenterOut, with four characters, index 2 counts as the centre and
  // index 0 is two steps away; for EndsIn both ends start together.
  for (const auto& [direction, steps] : {std::pair(Right, "3210"), {CenterOut, "1012"}, {EndsIn, "0110"}}) {
    animator.animationDirection = direction;
    EXPECT_EQ(Join(std::array{0, 1, 2, 3}, "", [&](int index) { return animator.GetStartForDirection(4, index); }),
              steps);
  }
}

}  // namespace
}  // namespace Testing
