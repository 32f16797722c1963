/*
 * Checks the exact text that the two loggers write, tags included, by comparing the fixture's list
 * of logged lines.
 */
#include "shared/services/log_extras.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using Logging = Testing::AppTest;

TEST_F(Logging, LinesCarryTheirTags) {
  log.clear();
  Time::Get().real = 2.5;
  ZentrioLogger::Log("x");
  // A context of None adds no tag, while the others follow in the order given.
  ZentrioLogger::Log("x", LogContext::None, LogContext::JourneyState);
  ZentrioLogger::LogError("x", LogContext::GameStats, LogContext::Tile);
  DebugLogger::Log("x");
  DebugLogger::LogError("x", Color{1, 0, 0});
  // Six calls give five lines, because this warning is not written.
  DebugLogger::LogInternal("x", LogLevel::Warning);
  EXPECT_THAT(log, testing::ElementsAre("[JQ] x", "[JQ][JourneyState] x", "[JQ][GameStats][Tile] x", "[JQ] [2.5][JQ]x",
                                        "[JQ] <color=#FF0000>[2.5][JQ]x</color>"));
}

TEST_F(Logging, AnExceptionIsLoggedAsItIs) {
  log.clear();
  try {
    throw std::invalid_argument("[x] no tag");
  } catch (...) {
    ZentrioLogger::LogException();
  }
  // A null exception adds no line.
  ZentrioLogger::LogException(nullptr);
  EXPECT_THAT(log, testing::ElementsAre(testing::EndsWith(": [x] no tag")));
  EXPECT_THAT(log[0], testing::Not(testing::HasSubstr("[JQ]")));
  // Announces the one exception logged on purpose to the fixture.
  expectedFaults = 1;
}

}  // namespace
}  // namespace Kestrel
