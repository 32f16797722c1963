#include "engine/io/json_in_background.h"

#include "engine/io/files.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace std::literals;
using JsonOffTheFrame = AppTest;

std::shared_ptr<const std::string> Shared(std::string text) { return std::make_shared<const std::string>(text); }

// A large text waits its turn on the file worker behind what was called before it, and its parse is there when the
// frames take the result; a small one is parsed at once.
TEST_F(JsonOffTheFrame, ALargeTextIsParsedOnTheFileWorkerAndASmallOneAtOnce) {
  Files::WaitForResultsEachFrame(false);
  const Task<std::optional<std::string>> ahead = Files::InBackground([] {
    std::this_thread::sleep_for(300ms);
    return std::optional<std::string>();
  });
  const std::string list = "[" + Join(std::vector<std::string>(kParsedInBackgroundFrom / 2, "1"), ",") + "]";
  const auto large = ParseOffTheFrame(Shared(list)), cut = ParseOffTheFrame(Shared(list.substr(1)));
  const auto small = ParseOffTheFrame(Shared("[1]"));
  ASSERT_TRUE(small.IsDone());
  EXPECT_EQ(small.Result().tree, Json(JsonArray{1}));
  RunFrames();
  EXPECT_FALSE(large.IsDone()) << "it waits for the worker";
  for (int frame = 0; frame < 1000 && !(large.IsDone() && cut.IsDone()); ++frame) {
    std::this_thread::sleep_for(10ms);
    RunFrames();
  }
  ASSERT_TRUE(large.IsDone() && cut.IsDone());
  EXPECT_EQ(large.Result().tree.Size(), kParsedInBackgroundFrom / 2);
  EXPECT_THROW(std::rethrow_exception(cut.Result().error), JsonSyntaxError);
}

}  // namespace
}  // namespace Testing
