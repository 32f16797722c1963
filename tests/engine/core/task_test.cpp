/*
 * Checks when coroutines start, stop and hand over results. A Routine ends with the component or
 * node it runs on, while a Task runs on without it. The coroutines take their counter or log as a
 * shared_ptr by value, so each coroutine's own state holds a share, and a use count back at 1
 * proves that this state was destroyed. The tests step the frames themselves, which makes the
 * counts exact.
 */
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using TaskTest = AppTest;

struct Worker : Component {
  Routine Count(std::shared_ptr<int> count) {
    for (;; co_await NextFrame()) ++*count;
  }
  Routine Outer(Handle<Worker> other, std::shared_ptr<int> count) {
    co_await other->Count(count);
    *count = -1;
  }
  Routine SwitchOff(std::shared_ptr<int> count) {
    GetNode().SetActive(false).SetActive(true);
    ++*count;
    co_await NextFrame();
    ++*count;
  }
  Task<std::string> ReadLater() {
    co_await Seconds(1);
    co_return text;
  }
  std::string text = "long enough to live on the heap";
};

Task<> Record(Task<int> task, std::string name, std::shared_ptr<std::string> calls) {
  const int value = co_await task;
  *calls += fmt::format("{}{} ", name, value);
}

Task<> Fail() {
  co_await NextFrame();
  throw std::runtime_error("broken");
}

TEST_F(TaskTest, ARoutineStartsAtOnceAndEndsWithItsScene) {
  const auto count = std::make_shared<int>();
  const Routine routine = Root().AddChild("Worker").Add<Worker>().Count(count);
  EXPECT_EQ(*count, 1);
  RunFrames(2);
  LoadScene([](Node&) {});
  EXPECT_EQ(*count, 3);
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_EQ(count.use_count(), 1);
}

TEST_F(TaskTest, ARoutineThatDeactivatesItsNodeStopsAtItsNextWait) {
  const auto count = std::make_shared<int>();
  Worker& worker = Root().AddChild("Worker").Add<Worker>();
  // The node is active again by the time this routine waits, yet it still ends there and adds 1,
  // not 2. Count then starts on an inactive node, adds its first 1 and ends at its wait too, which
  // makes 2 however many frames follow.
  worker.SwitchOff(count);
  worker.GetNode().SetActive(false);
  worker.Count(count);
  RunFrames(3);
  EXPECT_EQ(*count, 2);
}

TEST_F(TaskTest, StoppingGoesDownToAnAwaitedRoutineAndNotUp) {
  Worker &outer = Root().AddChild("Outer").Add<Worker>(), &inner = Root().AddChild("Inner").Add<Worker>();
  const auto count = std::make_shared<int>();
  outer.Outer(inner, count).Stop();
  RunFrames(3);
  EXPECT_EQ(*count, 1);

  outer.Outer(inner, count);
  // Ending the inner routine from its own side resumes the outer one, which goes on to write -1.
  inner.GetNode().Destroy();
  RunFrames(2);
  EXPECT_EQ(*count, -1);
}

TEST_F(TaskTest, ATaskOutlivesItsComponent) {
  const Handle worker = Root().AddChild("Worker").Add<Worker>();
  const Task<std::string> task = worker->ReadLater();
  // The handle is stale from here on, but the suspended task must still be able to read the
  // component's text a second later.
  LoadScene([](Node&) {});
  EXPECT_THROW(worker->text.clear(), StaleHandle);
  RunSeconds(1);
  EXPECT_EQ(task.Result(), "long enough to live on the heap");
}

TEST_F(TaskTest, WaitersResumeInOrderAndOnlyTheFirstCompletionCounts) {
  const CompletionSource<int> source;
  const auto calls = std::make_shared<std::string>();
  Record(source.GetTask(), "a", calls);
  Record(source.GetTask(), "b", calls);
  EXPECT_TRUE(source.SetResult(1));
  EXPECT_FALSE(source.SetResult(2));
  EXPECT_FALSE(source.Cancel());
  Record(source.GetTask(), "c", calls);
  EXPECT_EQ(*calls, "a1 b1 c1 ");
}

TEST_F(TaskTest, ATaskThatNeverEndsIsDestroyedAtShutdown) {
  const auto calls = std::make_shared<std::string>();
  Record(CompletionSource<int>().GetTask(), "never", calls);
  Restart();
  EXPECT_EQ(calls.use_count(), 1);
  EXPECT_EQ(*calls, "");
}

TEST_F(TaskTest, OnlyAnExceptionThatNobodyAwaitsIsAFault) {
  const Task<> awaited = Fail();
  Fail();
  // Both calls throw in this frame. The kept task holds its exception for Result, and the dropped
  // one is the single expected fault.
  RunFrames();
  EXPECT_THROW(awaited.Result(), std::runtime_error);
  EXPECT_TRUE(Logged("broken"));
  expectedFaults = 1;
}

TEST_F(TaskTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
  Time::Get().scale = 0;
  const Task<> game = AsTask(Seconds(0.5)), real = AsTask(RealSeconds(0.5));
  // Half a second is 30 frames here, so 29 fall just short. Game time stands still meanwhile, and
  // at scale 2 it needs 15 frames for the same half second.
  RunFrames(29);
  EXPECT_FALSE(real.IsDone());
  RunFrames();
  EXPECT_TRUE(real.IsDone());
  Time::Get().scale = 2;
  RunFrames(14);
  EXPECT_FALSE(game.IsDone());
  RunFrames();
  EXPECT_TRUE(game.IsDone());
}

TEST_F(TaskTest, TimeOutsAndCancellation) {
  const CancellationSource source;
  const Task<> slow = AsTask(Seconds(2)), cancellable = AsTask(Seconds(2, source.Token()));
  const Task<> abandoned = WithCancellation(slow, source.Token());
  const Task<bool> tooLate = FinishesWithin(slow, 1), inTime = FinishesWithin(slow, 3);
  // This ends the wrapper, not the task it wraps: slow still finishes at 2 s, too late for the
  // limit of 1 s and in time for that of 3 s.
  source.Cancel();
  EXPECT_EQ(abandoned.Status(), TaskStatus::Cancelled);
  RunSeconds(2);
  EXPECT_EQ(cancellable.Status(), TaskStatus::Cancelled);
  EXPECT_FALSE(tooLate.Result());
  EXPECT_TRUE(inTime.Result());
}

}  // namespace
}  // namespace Testing
