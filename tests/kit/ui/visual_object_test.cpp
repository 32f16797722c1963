/*
 * Tests of the state player behind the controls: sequences of fades, waits and calls are queued on
 * a visual object, which carries them out as it is ticked. The tests call Tick themselves with
 * exact steps, mostly in fractions that floats hold exactly, so results can be compared without a
 * tolerance. Two groups, one for scale and one for rotation, show what runs side by side and what
 * waits. The easing curves are checked on their own at the end.
 */
#include "kit/ui/visual_object.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

namespace Ui = Corvane::Ui;
using Ui::EaseType, Ui::PlaybackMode;

struct VisualObjectTest : AppTest {
  VisualObjectTest() {
    // The rotation goes from 0 to 100 in one second, so it can be read as the clip's time in
    // hundredths.
    const Clip spin = Clip().Rotation("", {{0, 0}, {1, 100}});
    visual.AddGroup({{"Hidden", Clip().Scale("", 0)}, {"Shown"}})
        .AddGroup(
            {{"Still"}, {"Hold", spin}, {"Loop", spin, PlaybackMode::Loop}, {"Swing", spin, PlaybackMode::PingPong}})
        .Initialize();
    // Only this sequence is recorded. The other one stays silent unless a test gives it a call of
    // its own.
    sequence.Start.Subscribe(node, [this] { calls += "start "; });
    sequence.Complete.Subscribe(node, [this] { calls += "complete "; });
  }

  Node& node = Root().AddChild("Card");
  Ui::VisualObject& visual = node.Add<Ui::VisualObject>();
  Ui::Sequence sequence, other;
  std::string calls;
};

TEST_F(VisualObjectTest, PlayingOnlyQueuesAndTheEndComesWithTheLastStep) {
  sequence.CrossFade("Shown", 1, EaseType::EaseInQuad).Play(visual);
  // Play changes nothing yet; the first tick, even one of no length, starts the sequence.
  EXPECT_FALSE(sequence.IsPlaying);
  visual.Tick(0);
  EXPECT_TRUE(sequence.IsPlaying);
  EXPECT_EQ(node.scale, Vec2(0));
  visual.Tick(0.5f);
  // Halfway through, the quadratic ease gives 0.5 * 0.5 = 0.25.
  EXPECT_EQ(node.scale, Vec2(0.25f));
  visual.Tick(0.5f);
  EXPECT_EQ(node.scale, Vec2(1));
  EXPECT_EQ(calls, "start complete ");

  // Once the fade is over, the object stops writing the scale, so a value set from outside
  // survives later ticks.
  node.scale = Vec2(7);
  visual.Tick(5);
  EXPECT_EQ(node.scale, Vec2(7));
}

TEST_F(VisualObjectTest, AnInterruptingFadeGoesOnFromTheWeightReachedInLessTime) {
  other.CrossFade("Shown", 1).Play(visual);
  visual.Tick(0.5f);
  sequence.CrossFade("Hidden", 1).Play(visual);
  visual.Tick(0.125f);
  EXPECT_EQ(node.scale.x, 0.25f);
  // The fade back was given a full second but is over within 0.125 + 0.375 = 0.5 s, as only part
  // of the way had been covered.
  visual.Tick(0.375f);
  EXPECT_EQ(calls, "start complete ");
  EXPECT_TRUE(other.IsPlaying) << "its end was dropped";
}

TEST_F(VisualObjectTest, ClipTimeFollowsThePlaybackMode) {
  for (const auto& [id, first, second] : {std::tuple{"Hold", 100, 100}, {"Loop", 25, 75}, {"Swing", 75, 25}}) {
    // Restarting puts the clip's time at zero for each case. The checks then fall at 1.25 s and
    // 1.75 s: holding stays at 100, looping gives 25 and 75, and swinging runs backwards through
    // 75 and 25.
    visual.AddTransitionCrossFade({id, {.restartAnimation = true}}, true, true);
    visual.Tick(0);
    visual.Tick(0.75f);
    visual.Tick(0.5f);
    EXPECT_EQ(node.rotation, first) << id;
    visual.Tick(0.5f);
    EXPECT_EQ(node.rotation, second) << id;
  }
}

TEST_F(VisualObjectTest, GroupsRunSideBySideUnlessPlayedSequentially) {
  sequence.OneShot("Hold", 0.5f).CrossFade("Shown");
  sequence.PlaySequentially(visual, true);
  visual.Tick(0.25f);
  visual.Tick(0.25f);
  EXPECT_EQ(node.rotation, 50);
  EXPECT_EQ(calls, "start ");
  // In sequence the second group waits for the first. The fade has no length, so once the half
  // second is used up a tick of zero finishes it.
  visual.Tick(0);
  EXPECT_EQ(calls, "start complete ");

  sequence.Play(visual, true);
  visual.Tick(0);
  EXPECT_EQ(calls, "start complete start complete ");
  // Side by side, the sequence completes with its last step, the immediate fade, although the half
  // second in the other group is still running.
  EXPECT_TRUE(visual.groups[1].HasPendingTransitions());
}

TEST_F(VisualObjectTest, SkipRunsEveryCallbackEvenOneThatSkipsOrReplacesTheQueue) {
  other.Call("Hidden", node, [this] { calls += "other"; });
  sequence.Wait("Shown", 300).Call("Shown", node, [this] { visual.Skip(); }).CrossFade("Shown");
  // Skipping has to cope with a step that skips again and with a completion handler that puts a
  // new sequence in place of the queue. Each callback still runs exactly once.
  sequence.Complete.Subscribe(node, [this] { other.Play(visual, false, true, false); });
  sequence.Play(visual);
  sequence.Skip(visual);
  EXPECT_EQ(calls, "start complete other");
  visual.Tick(0);
  EXPECT_EQ(node.scale, Vec2(1));
}

TEST_F(VisualObjectTest, RefusesUnknownAndDuplicateIds) {
  EXPECT_THROW(sequence.CrossFade("Shwon").Play(visual), std::out_of_range);
  // Ids must be unique across all groups of an object, not just within one, as "Shown" already
  // belongs to the first.
  EXPECT_THROW(visual.AddGroup({{"Shown"}}).Initialize(), std::invalid_argument);
}

TEST(UiEasingTest, IsNumberedClampedAndShapedInItsOwnWay) {
  // Each row gives a curve by number, a time and the expected value, so renumbering the curves
  // would fail here. Times outside 0 to 1 are clamped: 2 counts as 1, and -1 as 0, where curve 16
  // yields 2^-10 and not zero.
  const std::tuple<int, float, float> cases[] = {{1, 2, 1},
                                                 {16, -1, 0.0009765625f},
                                                 {20, 0.4f, 0.8f},
                                                 {22, 0.5f, 1.051016f},
                                                 {24, 0.5f, 0.765625f},
                                                 {26, 0.5f, -0.0876975f},
                                                 {28, 0.75f, 1.099682f},
                                                 {29, 0, 0},
                                                 {30, 0.15f, 1.353553f}};
  for (const auto& [type, t, value] : cases) EXPECT_NEAR(Ui::Easing::Ease(EaseType(type), t), value, 1e-4) << type;
  EXPECT_THROW(Ui::Easing::Ease(EaseType(32), 0), std::out_of_range);
  // This is the slope of the quadratic ease from 5 to 15, which is 2 * (15 - 5) * 0.25 = 5.
  EXPECT_NEAR(Ui::EasingFunction::EaseInQuadD(5, 15, 0.25f), 5, 1e-3);
}

}  // namespace
}  // namespace Testing
