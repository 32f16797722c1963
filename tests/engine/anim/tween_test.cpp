/*
 * Drives tweens of one node frame by frame and checks the values they write, the callbacks they
 * raise and the order of both. A tween runs by itself once it is made, so a test builds it,
 * advances the app and then reads the node. Callbacks append letters or words to one shared
 * string, which shows their order and number at once. The tests go on to sequences, loops,
 * pausing, killing, awaiting, paths and shakes.
 */
#include "engine/anim/tween.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

struct TweenTest : AppTest {
  Tween::Callback Note(std::string text) {
    return [this, text] { calls += text; };
  }
  Tween MoveX(float end, float seconds) { return Tweens::MoveX(node, end, seconds).SetEase(Ease::Linear); }
  // In steps that floats hold exactly.
  void Run(double seconds) {
    // An eighth of a second is a power of two, so the countdown reaches exactly 0 and no rounding
    // error adds a frame.
    for (; seconds > 0; seconds -= 0.125) app->RunFrame(0.125);
  }

  Node& node = Root().AddChild("Moved");
  // Refers into the node, so it has to be declared after it.
  float& x = node.position.x;
  std::string calls;
};

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsExactly) {
  const Tween tween = Tweens::MoveX(node, 0.1f, 1).SetDelay(0.5f).SetEase(Ease::OutExpo);
  tween.OnStart(node, Note("start ")).OnComplete(node, Note("complete ")).OnKill(node, Note("kill"));
  Run(0.25);
  // Moved during the delay: the tween must neither overwrite this nor have read its start before.
  x = 1000;
  Run(0.25);
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(calls, "start ");
  Run(1);
  // Compared without tolerance, since a tween has to land on its end value and not merely near it.
  EXPECT_EQ(x, 0.1f);
  EXPECT_EQ(calls, "start complete kill");
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, YoyoLoopsComeBackAndReportEveryStepEvenWithinOneFrame) {
  // Relative to the start of 4 the end is 12. After 1.25 seconds the second loop is a quarter of
  // the way back, at 10.
  MoveX(8, 1).From(4).SetRelative().SetLoops(2, LoopType::Yoyo);
  // All three loops of 0.01 seconds fit into the first frame of 0.125.
  Tweens::Timer(node, 0.01f).SetLoops(3).OnStepComplete(node, Note("s"));
  EXPECT_EQ(x, 4);
  Run(1.25);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(calls, "sss");
  Run(5);
  EXPECT_EQ(x, 4);
}

TEST_F(TweenTest, OnlyUnscaledTweensMoveWhileGameTimeStandsStill) {
  Time::Get().scale = 0;
  MoveX(8, 1);
  // With a speed the 16 is units per second: 8 units take 0.5 seconds, so 0.25 seconds reach 4.
  Tweens::MoveY(node, 8, 16).SetSpeedBased().SetEase(Ease::Linear).SetUnscaled();
  Run(0.25);
  EXPECT_EQ(node.position, Vec2(0, 4));
}

TEST_F(TweenTest, ASequenceRunsItsPartsInOrderEachFromWhereTheLastEnded) {
  const Tween sequence = Tweens::Sequence(node)
                             .Append(MoveX(8, 1))
                             .Join(Tweens::Scale(node, 3, 2))
                             .AppendCallback(node, Note("b"))
                             .AppendInterval(1)
                             .Append(MoveX(0, 1).OnComplete(node, Note("c")))
                             .OnComplete(node, Note("d"));
  Run(1.5);
  EXPECT_EQ(calls, "") << "the callback waits for the longer of the joined two";
  Run(1.75);
  // The last move starts at second 3, after the joined two seconds and the interval, from the 8
  // the first one left. A quarter of its way down to 0 is 6.
  EXPECT_EQ(x, 6);
  EXPECT_EQ(node.scale, Vec2(3));
  Tweens::Complete(node);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(calls, "bcd");
  EXPECT_FALSE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, ALoopingSequenceRewindsOrRetracesItsParts) {
  // One cycle takes 2 seconds, so 2.5 is half a second into the second: 4 when it starts over, 16
  // - 4 = 12 when it runs backwards. The backward cycle skips the callback, hence two calls and
  // not three.
  for (const auto& [type, midway, callbacks] : {std::tuple{LoopType::Restart, 4, "xxx"}, {LoopType::Yoyo, 12, "xx"}}) {
    x = 0;
    calls.clear();
    Tweens::Sequence(node).Append(MoveX(8, 1)).AppendCallback(node, Note("x")).Append(MoveX(16, 1)).SetLoops(3, type);
    Run(2.5);
    EXPECT_EQ(x, midway);
    Run(1.75);
    EXPECT_EQ(x, 2);
    Run(2);
    EXPECT_EQ(calls, callbacks);
  }
}

TEST_F(TweenTest, PausesRestartsAndIsKilledByTarget) {
  const Tween tween = MoveX(8, 1).OnComplete(node, Note("complete"));
  Run(0.5);
  tween.Pause();
  Run(1);
  EXPECT_EQ(x, 4);
  tween.Play();
  Run(0.25);
  EXPECT_EQ(x, 6);
  tween.Restart();
  EXPECT_EQ(x, 0);
  Run(0.25);
  Tweens::Kill(node);
  Run(1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(calls, "");
}

TEST_F(TweenTest, DiesWithItsTargetAndTellsWhoeverWaits) {
  Node& doomed = Root().AddChild("Doomed");
  const Task<bool> lost = Tweens::Scale(doomed, 2, 1).OnComplete(node, Note("lost")).AsTask();
  // The tween is a parameter by value, so it lives in the coroutine's frame; a capture would die
  // with the temporary lambda.
  const Task<bool> kept = [](Tween tween) -> Task<bool> {
    co_return co_await tween;
  }(Tweens::Sequence(node).Append(Tweens::Rotate(doomed, 9, 1)).Append(MoveX(8, 1).OnComplete(doomed, Note("late"))));
  Run(0.25);
  doomed.Destroy();
  Run(2);
  ASSERT_TRUE(lost.IsDone() && kept.IsDone());
  // A tween whose target is destroyed ends as not completed. The sequence belongs to the living
  // node and does complete, without the callback whose owner is gone.
  EXPECT_FALSE(lost.Result());
  EXPECT_TRUE(kept.Result());
  EXPECT_EQ(x, 8);
  EXPECT_EQ(calls, "");
}

TEST_F(TweenTest, ACallbackMayKillRestartOrThrow) {
  const Tween sequence = Tweens::Sequence(node);
  sequence.AppendCallback(node, [sequence] { sequence.Kill(); }).AppendCallback(node, Note("never"));
  // It holds itself and is still running at shutdown, which must not leak.
  const Tween again = Tweens::Timer(node, 0.5f).OnComplete(node, Note("x"));
  // Added beside the first callback, not in its place: each of the three rounds of 0.5 seconds
  // notes an x and starts the next.
  again.OnComplete(node, [again] { again.Restart(); });
  MoveX(8, 0).OnUpdate(node, [] { throw std::runtime_error("broken"); });
  // The throwing update is reported as one fault, and its move still arrives at 8.
  expectedFaults = 1;
  Run(1.5);
  EXPECT_EQ(calls, "xxx");
  EXPECT_EQ(x, 8);
}

TEST_F(TweenTest, APathPassesItsPointsAtAnEvenPace) {
  // The repeated point makes a piece of no length. The whole path is 30 + 10 = 40 long, so half
  // the time gives 20.
  Tweens::Path(node, {{30, 0}, {30, 0}, {30, 10}}, 1, PathType::Linear).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_EQ(node.position, Vec2(20, 0));
  Run(0.5);
  Tweens::Path(node, {{100, 100}, {200, 0}}, 1).SetRelative().SetEase(Ease::Linear);
  Run(0.25);
  // On the straight line to the first point, y - 10 would equal x - 30.
  EXPECT_GT(node.position.y - 10, x - 30 + 1) << "bulges away from the straight line";
  Run(0.25);
  EXPECT_LT(glm::distance(node.position, Vec2(130, 110)), 0.01f);
  Run(0.5);
  EXPECT_EQ(node.position, Vec2(230, 10));
}

TEST_F(TweenTest, TurnsTheShortestWayWhenAsked) {
  node.rotation = 350;
  // From 350 up to 390 is 40 degrees, and halfway, 370, is stored as 10. The long way down would
  // pass 190.
  Tweens::RotateShortestWay(node, 30, 1).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_EQ(node.rotation, 10);
}

TEST_F(TweenTest, PunchesAndShakesStayWithinReachAndComeHome) {
  const Vec2 home = node.position = {5, 7};
  Tweens::Shake(node, node.position, 20, 1);
  Tweens::Punch(node, node.rotation, 10, 1, {.elasticity = 0.5f});
  float farthest = 0, most = 0, least = 0;
  for (int frame = 0; frame < 70; ++frame) {
    RunFrames();
    farthest = std::max(farthest, glm::distance(node.position, home));
    most = std::max(most, node.rotation);
    least = std::min(least, node.rotation);
  }
  EXPECT_NEAR(farthest, 20, 0.1f);
  EXPECT_NEAR(most, 10, 0.1f);
  // The elasticity of one half keeps the swing back under half of the punch.
  EXPECT_NEAR(least, -4.5f, 0.1f);
  EXPECT_EQ(node.position, home);
  EXPECT_EQ(node.rotation, 0);
}

}  // namespace
}  // namespace Testing
