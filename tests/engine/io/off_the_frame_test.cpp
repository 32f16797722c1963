#include "engine/io/off_the_frame.h"

#include <atomic>
#include <future>

#include "engine/io/files.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace std::literals;
using WorkOffTheFrame = AppTest;

// On the real clock the frames go on while the work runs, and take its result once it is there.
TEST_F(WorkOffTheFrame, RunsOnAThreadOfItsOwnWhileTheFramesGoOn) {
  Files::WaitForResultsEachFrame(false);
  std::promise<void> release;
  std::thread::id ranOn;
  const auto done = OffTheFrame([&, held = release.get_future().share()] {
    ranOn = std::this_thread::get_id();
    return held.wait_for(5s) == std::future_status::ready ? std::optional<std::string>("done") : std::nullopt;
  });
  RunFrames(10);
  const bool doneWhileHeld = done.IsDone();
  release.set_value();
  // The thread runs at the lowest priority: on a busy machine it may wait long for a core.
  for (const auto until = std::chrono::steady_clock::now() + 60s;
       !done.IsDone() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(1ms);
    RunFrames();
  }
  EXPECT_FALSE(doneWhileHeld);
  ASSERT_TRUE(done.IsDone());
  EXPECT_EQ(done.Result(), "done");
  EXPECT_TRUE(ranOn != std::this_thread::get_id()) << "it ran on the main thread";
}

// The frame that takes a result does not wait for the thread that made it to end: on a shared core an ending thread of
// the lowest priority waits its turn behind any other work of that priority.
TEST_F(WorkOffTheFrame, TakesTheResultWithoutWaitingForItsThreadToEnd) {
  Files::WaitForResultsEachFrame(false);
  static std::promise<void> release;
  static std::atomic<bool> endedFirst = false;
  release = {};
  endedFirst = false;
  struct HoldsItsThreadsEnd {
    ~HoldsItsThreadsEnd() { endedFirst = release.get_future().wait_for(5s) != std::future_status::ready; }
  };
  const auto done = OffTheFrame([] {
    thread_local HoldsItsThreadsEnd holds;
    return std::optional<std::string>("made");
  });
  for (const auto until = std::chrono::steady_clock::now() + 60s;
       !done.IsDone() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(1ms);
    RunFrames();
  }
  release.set_value();
  ASSERT_TRUE(done.IsDone());
  EXPECT_EQ(done.Result(), "made");
  EXPECT_FALSE(endedFirst) << "the frame waited for the thread to end";
}

// A run that repeats takes the result in the next frame whatever the work's speed, and counts the wait apart from the
// frame's own work.
TEST_F(WorkOffTheFrame, ARunThatRepeatsTakesItInTheNextFrame) {
  const double waited = WaitedOffTheFrame();
  const auto done = OffTheFrame([] {
    std::this_thread::sleep_for(50ms);
    return std::optional<std::string>("slow");
  });
  EXPECT_FALSE(done.IsDone()) << "not in the frame that asked";
  RunFrames();
  ASSERT_TRUE(done.IsDone());
  EXPECT_EQ(done.Result(), "slow");
  EXPECT_GT(WaitedOffTheFrame(), waited);
}

}  // namespace
}  // namespace Testing
