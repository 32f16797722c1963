/*
 * Starts, steps and ends the app for each test. A restart builds a new app on the same data
 * directory, sets the clock and the seed, listens to the log and loads an empty scene. Exceptions
 * in the log are collected over all restarts and counted at the end.
 */
#include "tests/support/app_test.h"

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "engine/io/data_directory.h"
#include "engine/net/http.h"

namespace Testing {

AppTest::AppTest() { Restart(); }

AppTest::~AppTest() {
  // Ends the app while the lists that its log handler writes to still exist, as members declared
  // after it would be destroyed first.
  app.reset();
  EXPECT_THAT(faults_, testing::SizeIs(expectedFaults));
}

void AppTest::Restart() {
  // Read before the old app goes, so that time carries on. Without an app this is the first start.
  const DateTime now = app ? DateTime::UtcNow() : DateTime::Of(2026, 3, 4, 12);
  app.reset();
  app.emplace();
  DataDirectory::Open(temp.path / "data");
  Clock::Get().SetVirtual(now);
  // The seed is 1 at first and 2 after one restart, so runs differ but repeat.
  Random::Shared() = Random(++runs_);
  Http::Get().useNetwork = false;
  Log::OnLine().Subscribe(WholeRun(), [this](LogLevel level, std::string_view text) {
    log.emplace_back(text);
    if (level == LogLevel::Exception) faults_.emplace_back(text);
  });
  LoadScene([](Node&) {});
}

void AppTest::RunFrames(int count) {
  while (count-- > 0) app->RunFrame(1.0 / 60);
}

// Rounds up to whole frames: 0.02 seconds are 1.2 frames, so 2 are run.
void AppTest::RunSeconds(double seconds) { RunFrames(CeilToInt(seconds * 60)); }

void AppTest::LoadScene(Scenes::Builder builder) {
  Scenes::Get().Register("Test", std::move(builder));
  Scenes::Get().Load("Test");
  RunFrames();
}

bool AppTest::Logged(std::string_view text) const {
  return std::ranges::any_of(log, [&](const std::string& line) { return line.find(text) != line.npos; });
}

}  // namespace Testing
