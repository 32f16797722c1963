#include "engine/io/json_in_background.h"

#include <future>

#include "engine/io/files.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace std::literals;
using JsonOffTheFrame = AppTest;

std::shared_ptr<const std::string> Shared(std::string text) { return std::make_shared<const std::string>(text); }

const std::string& LargeList() {
  static const std::string list = "[" + Join(std::vector<std::string>(kParsedInBackgroundFrom / 2, "1"), ",") + "]";
  return list;
}

// A small text is parsed at once. Large ones are parsed one at a time in call order, one taken at each frame's start,
// and the parse has let go of each text by then.
TEST_F(JsonOffTheFrame, LargeTextsAreTakenOneAFrameInCallOrder) {
  auto text = Shared(LargeList());
  const std::weak_ptr<const std::string> given = text;
  const auto large = ParseOffTheFrame(std::move(text)), cut = ParseOffTheFrame(Shared(LargeList().substr(1)));
  const auto small = ParseOffTheFrame(Shared("[1]"));
  ASSERT_TRUE(small.IsDone());
  EXPECT_EQ(small.Result().Tree(), Json(JsonArray{1}));
  EXPECT_FALSE(large.IsDone());
  RunFrames();
  ASSERT_TRUE(large.IsDone());
  EXPECT_TRUE(given.expired());
  EXPECT_EQ(large.Result().Tree().Size(), kParsedInBackgroundFrom / 2);
  EXPECT_FALSE(cut.IsDone()) << "two in one frame";
  RunFrames();
  ASSERT_TRUE(cut.IsDone());
  EXPECT_THROW(cut.Result().Tree(), JsonSyntaxError);
}

// The parse has a thread of its own: it does not wait for the file worker's line.
TEST_F(JsonOffTheFrame, ALargeTextIsParsedWhileTheFileWorkerIsBusy) {
  Files::WaitForResultsEachFrame(false);
  std::promise<void> release;
  const auto busy = Files::InBackground([held = release.get_future().share()] {
    held.wait();
    return std::optional<std::string>();
  });
  const auto parsed = ParseOffTheFrame(Shared(LargeList()));
  // The parse runs at the lowest priority: on a busy machine it may wait long for a core.
  for (const auto until = std::chrono::steady_clock::now() + 60s;
       !parsed.IsDone() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(5ms);
    RunFrames();
  }
  const bool parsedWhileBusy = parsed.IsDone();
  release.set_value();
  EXPECT_TRUE(parsedWhileBusy);
}

}  // namespace
}  // namespace Testing
