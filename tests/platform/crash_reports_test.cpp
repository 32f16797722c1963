#include "platform/crash_reports.h"

#include "engine/io/files.h"
#include "tests/support/app_test.h"

namespace Engine::Platform {
namespace {

using CrashReportsDeathTest = Testing::AppTest;

TEST_F(CrashReportsDeathTest, AForcedCrashEndsTheProcessWithItsReasonInTheLog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The dying process runs the test again from its start, so the log goes where both processes look.
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "quendrix-forced-crash.log";
  std::filesystem::remove(file);
  EXPECT_DEATH(
      {
        Log::OpenFile(file);
        CrashReports::ForceCrash("from the test");
      },
      "");
  const std::optional<std::string> logged = Files::Read(file);
  ASSERT_TRUE(logged);
  EXPECT_THAT(*logged, testing::HasSubstr("Fatal error forced: from the test"));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace Engine::Platform
