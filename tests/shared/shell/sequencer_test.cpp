/*
 * Covers what moves over time in the shell: step sequencers, the general runner, feedback effects,
 * a progress bar, a counting text and a timer. The tests build nodes, start the animation, advance
 * the virtual time and compare positions, scales, texts or callbacks with values worked out from
 * the durations. A shared helper adds the half-second fade that the runner, the feedback and the
 * timer use.
 */
#include "shared/shell/feedback.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/sequencer_commands.h"
#include "shared/shell/timer_view.h"
#include "shared/shell/widgets.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using SequencerTest = AppTest;

// Fades in over half a second.
VozazozodeSequencesWrapper& AddPlayer(Node& node) {
  node.Add<Group>();
  // "Close" holds alpha at 0 and "Open" has no clip of its own, so crossing over brings alpha
  // back. Halfway, after 0.25 seconds, it is near 0.5.
  node.Add<Corvane::Ui::VisualObject>().AddGroup({{"Close", Clip().Alpha("", 0)}, {"Open"}});
  auto& player = node.Add<VozazozodeSequencesWrapper>();
  player.sequences.emplace_back().CrossFade("Open", 0.5f);
  return player;
}

// The scale and the first move run together because they are joined, then the pulse and the last
// scale follow in turn. A pulse count of -1 never runs out by itself, so the sequence hangs on
// that step until its node is destroyed.
TEST_F(SequencerTest, StepsFollowEachOtherUnlessJoinedAndTheFirstStartValueStays) {
  Node &icon = Root().AddChild("Icon"), &doomed = Root().AddChild("Doomed");
  auto& sequencer = Root().Add<SequencerCtrl>();
  sequencer
      .Then<ScaleSequencerCommand>(icon,
                                   {.setOnSequenceStart = true, .scaleFromValues = {3, 3}, .scaleToValues = {2, 2}})
      .joinWithNextStep = true;
  sequencer.Then<MoveAnchorSequencerCommand>(icon,
                                             {.moveFromValues = {10, 0}, .moveToValues = {0, 5}, .toIsRelative = true});
  sequencer.Then<PulseScaleSequencerCommand>(doomed, {.pulseCount = -1});
  sequencer.Then<ScaleSequencerCommand>(icon, {.setOnSequenceStart = true}).commandExecutionDelay = 0.5f;
  sequencer.Init();
  // Both scale steps ask to set their start value at Init, but the icon must show the 3 of the
  // first and not the value of the last.
  EXPECT_EQ(icon.scale, Vec2(3));

  bool done = false;
  sequencer.Play([&] { done = true; });
  RunSeconds(3);
  EXPECT_EQ(icon.scale, Vec2(2));
  // The target is relative: (10, 0) plus (0, 5) gives (10, 5).
  EXPECT_EQ(icon.position, Vec2(10, 5));
  // Destroying the node releases the pulse. The last step then waits its 0.5 seconds of delay
  // before it scales, so it is unfinished after 0.9 seconds and done after 1.2.
  doomed.Destroy();
  RunSeconds(0.9);
  EXPECT_FALSE(done);
  RunSeconds(0.3);
  EXPECT_TRUE(done);
  EXPECT_EQ(icon.scale, Vec2(1));
}

// However far the steps have gone, their node takes back the position and the scale that their first Init found.
TEST_F(SequencerTest, RestoringPutsBackWhatTheStepsFirstFound) {
  Node& icon = Root().AddChild("Icon");
  icon.position = {1, 2};
  icon.scale = Vec2(0.5f);
  auto& sequencer = Root().Add<SequencerCtrl>();
  sequencer.Then<ScaleSequencerCommand>(icon, {.setOnSequenceStart = true, .scaleFromValues = {3, 3}});
  sequencer.Then<MoveAnchorSequencerCommand>(
      icon, {.setOnSequenceStart = true, .moveFromValues = {10, 0}, .moveToValues = {20, 0}});
  sequencer.Init();
  EXPECT_EQ(icon.position, Vec2(10, 0));
  sequencer.Play({});
  RunSeconds(2);
  ASSERT_EQ(icon.position, Vec2(20, 0));
  // By now the steps have changed both values and run to their end, so only what the first Init
  // kept can bring back (1, 2) and 0.5.
  sequencer.Restore();
  EXPECT_EQ(icon.position, Vec2(1, 2));
  EXPECT_EQ(icon.scale, Vec2(0.5f));

  // The arc keeps its own starting point. Its Init comes after the restore above, so it finds (1,
  // 2) again.
  ArcAnchorSequencerCommand arc(icon, {.SetOnSequenceStart = true, .MoveFromValues = {5, 5}, .MoveToValues = {50, 0}});
  arc.Init();
  EXPECT_EQ(icon.position, Vec2(5, 5));
  arc.Execute({});
  RunSeconds(2);
  arc.Restore();
  EXPECT_EQ(icon.position, Vec2(1, 2));
}

TEST_F(SequencerTest, AnArcIsFlatterWhenShortOrUprightAndLastsByItsSpeed) {
  Node& icon = Root().AddChild("Icon");
  ArcAnchorSequencerCommand arc(icon, {.Speed = 310}), flipped(icon, {.FlipArcDirection = true});
  // The middle of the way from (0, 0) to (0, 300) is (0, 150), and the arc bends 40 to one side of
  // it, or to the other when flipped.
  EXPECT_LT(glm::distance(arc.CalculateControlPoint({}, {0, 300}), Vec2(40, 150)), 0.01f);
  EXPECT_LT(glm::distance(flipped.CalculateControlPoint({}, {0, 300}), Vec2(-40, 150)), 0.01f);
  arc.Execute({}, {0, 300}, {});
  RunSeconds(0.5);
  // Halfway through, a quadratic curve takes half of its control point, so an offset of 40 gives x
  // = 20. At a speed of 310, a path slightly longer than 300 takes about 1 second.
  EXPECT_NEAR(icon.position.x, 20, 0.5);
  RunSeconds(0.55);
  EXPECT_EQ(icon.position, Vec2(0, 300));
  // The icon has no text to fade, and the command must refuse it when constructed instead of
  // failing during play.
  EXPECT_THROW(FadeTmpTextSequencerCommand(icon, {}), std::logic_error);
}

TEST_F(SequencerTest, TheGeneralRunnerWaitsForEachKindOfStep) {
  LoadScene([](Node& root) { AddPlayer(root).GetNode().Add<Corvane::Ui::VisualObjectUpdater>(); });
  Event<> finished;
  std::vector<double> starts;
  // Rounds to the nearest half second, since frames make each start a little late: 0.52 becomes
  // round(1.04) / 2 = 0.5.
  const auto note = [&, start = Time::Get().now] { starts.push_back(std::round((Time::Get().now - start) * 2) / 2); };
  // The fade ends at 0.5 and the timer step adds 1 second, which gives 1.5. The task would take 9
  // seconds but is given up after 0.5, which gives 2. The last step then waits for the event,
  // however long that takes.
  const Task<> run =
      GeneralAnimationSequencer()
          .AddStep<VozazozodeSequenceAnimationElement>(*Root().Get<VozazozodeSequencesWrapper>(), "Open", true)
          .AddStep<TimerAnimationSequenceElement>(note, 1.f)
          .AddStep<TaskAnimationSequenceElement>([&] { return note(), AsTask(Seconds(9)); }, 0.5f)
          .AddStep<CallbackAnimationSequenceElement>(note, finished)
          .RunSequence(Root());
  RunSeconds(4);
  EXPECT_THAT(starts, testing::ElementsAre(0.5, 1.5, 2));
  EXPECT_FALSE(run.IsDone());
  finished.Raise();
  RunFrames();
  EXPECT_TRUE(run.IsDone());
}

TEST_F(SequencerTest, AFeedbackIsPlacedAnimatedAndDestroyed) {
  auto& manager = Root().Add<FeedbackManager>();
  manager.defaultParentT = Root();
  const Template burst = [](Node& parent) -> Node& {
    auto& feedback = parent.AddChild("Burst").Place({}, {100, 100}).Add<FeedbackBehaviour>();
    feedback.lifetime = 0.8f;
    feedback.VozazozodeSequences = AddPlayer(feedback.GetNode());
    return feedback.GetNode();
  };
  manager.Play(burst, Positions::ScreenPosition{{0, 970}, true}, Parents::TargetType::Grid);
  // A handle and not a reference, because the node is destroyed during the test and the handle
  // then tests false.
  const Handle node = Root().FindNode("Burst");
  EXPECT_EQ(node->WorldPosition(), Vec2(490, 970));
  RunSeconds(0.25);
  EXPECT_NEAR(node->Get<Group>()->alpha, 0.5, 0.1);
  // Together with the 0.25 seconds above this makes 0.85, just past the lifetime of 0.8.
  RunSeconds(0.6);
  EXPECT_FALSE(node);
}

TEST_F(SequencerTest, ABarAnimatedFromZeroASecondTimeMovesAgain) {
  auto& bar = Root().Add<ProgressBarCtrl>();
  bar.progressBar = Root().AddChild("Fill");
  bar.widthAtEnd = 100;
  bar.duration = 0.2f;
  bar.SetTargetAmount(10);
  int reached = 0;
  bar.onTargetReached.Subscribe(bar, [&] { ++reached; });
  // Of a target of 10 and a full width of 100, the amount 10 fills 100 and the amount 4 fills 40.
  // Only the first reaches the target, so the event is counted once.
  for (const int amount : {10, 4}) {
    bar.AnimateBarFromZeroToValue(amount);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(bar.progressBar->size.x, amount * 10);
  }
  EXPECT_EQ(reached, 1);
}

TEST_F(SequencerTest, ACountingTextFollowsItsValueWithinItsRange) {
  auto& count = Root().Add<TextIntValueLerp>();
  count.text = Root().AddChild("Count").Add<Text>();
  count.Setup(100, 50);
  // The text runs from 100 down to 50, so 0.5 shows 75. Values outside 0 to 1 are held at the
  // ends, and 0.99 lands on 50.5, which is shown as 50.
  for (const auto& [value, shown] : {std::pair{0.5f, "75"}, {1.7f, "50"}, {-0.3f, "100"}, {0.99f, "50"}}) {
    count.value = value;
    RunSeconds(0.02);
    EXPECT_EQ(count.text->text, shown) << value;
  }
}

TEST_F(SequencerTest, ATimerPicksItsUnitsAndEndsOnce) {
  using enum TimerView::RemainingTimeType;
  // The units change below 10 days, 36 hours and 90 minutes. So 40 hours read as 1 day and 16
  // hours, while 35 hours and 59 minutes stay in hours.
  const TimerView::TimerViewStateParams from{TimeSpan::FromDays(10), TimeSpan::FromHours(36),
                                             TimeSpan::FromMinutes(90)};
  const std::pair<SerializableDateTime, TimerView::TimerViewState> cases[] = {
      {{12, 5}, {Weeks, 1, 5}},
      {{0, 40}, {Days, 0, 1, 16}},
      {{0, 35, 59}, {Hours, 0, 0, 35, 59}},
      {{0, 0, 0, 20}, {Minutes, 0, 0, 0, 1, 20}},
      {{0, 0, 0, -1}, {TimeIsUp}},
  };
  // In the minutes state a started minute counts as a whole one: 20 seconds left give minute 1
  // with 20 seconds.
  for (const auto& [left, state] : cases) EXPECT_TRUE(TimerView::GetTimerState(left.ToTimeSpan(), from) == state);

  DefineTerm("Minutes", "{MINUTES} min");
  LoadScene([](Node& root) {
    auto& timer = root.Add<TimerView>();
    timer.timeStates = timer.timerTextOpenClose = AddPlayer(root);
    timer.textMinute = root.AddChild("Minutes").Add<Text>().SetTerm("Minutes");
  });
  TimerView& timer = *Root().Get<TimerView>();
  int ended = 0;
  timer.Init(DateTime::Now().AddSeconds(220), std::make_shared<SystemDateTimeProvider>(), true, [&] { ++ended; });
  // 220 seconds are 3 minutes and 40 seconds, shown rounded up.
  EXPECT_EQ(timer.textMinute->text, "4 min");
  // Sleeps 2 seconds past the end. Several frames follow, so a callback repeated on each frame
  // would be counted.
  app->Sleep(222);
  RunFrames(3);
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace Testing
