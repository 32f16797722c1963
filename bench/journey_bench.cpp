// The journey's part of a later start: the choice of journey, its levels from the cache, and the pages of the three
// cached journeys. Each iteration is a fresh app over the same stored files.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/scene/app.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "tests/support/temp_folder.h"

namespace Kestrel {
namespace {

using Clock = std::chrono::steady_clock;

// 40 score levels, each with its board, on four pages of ten.
std::string LevelsFile(int journeyId) {
  std::vector<std::string> levels, pages;
  // The board is 64 zeros, built once and shared by every level.
  const std::string board = fmt::format("[{}]", Join(std::vector<std::string>(64, "0"), ","));
  // Level i asks for 500 * (i + 1) points, so L0 needs 500 and L39 needs 20000. Doubled braces
  // come out of fmt as single ones.
  for (int i = 0; i < 40; ++i)
    levels.push_back(
        fmt::format(R"({{"id":"L{}","levelDifficulty":1,"gridDataModel":{{"grid":{}}},)"
                    R"("goals":{{"targets":[{{"enabled":true,"targetType":"score","targetValue":{}}}]}}}})",
                    i, board, 500 * (i + 1)));
  const std::string grid = fmt::format("[{}]", Join(std::vector<std::string>(100, "1"), ","));
  // Four pages of ten must add up to the 40 levels above, a count that JourneyLaterStart checks
  // too.
  for (int i = 0; i < 4; ++i)
    pages.push_back(fmt::format(R"({{"levelCount":10,"journeyImageName":"page-{}","grid":{}}})", i, grid));
  return fmt::format(R"({{"id":"journey-{}","levels":[{}],"lobbyPaginationGridData":[{}],)"
                     R"("journeyConfig":{{"levels_file_id":{}}}}})",
                     journeyId, Join(levels, ","), Join(pages, ","), journeyId);
}

// One id ties the files together: for id 2 the event's levels_file_id is 2 and its levels lie in
// journey-2.json.
void StoreLaterStart(const std::filesystem::path& files) {
  std::vector<std::string> events;
  for (int id = 1; id <= 3; ++id) {
    events.push_back(fmt::format(
        R"({{"id":{0},"sequence_number":{0},"asset_bundle_main":"j{0}-main","asset_bundle_rewards":"j{0}-awards",)"
        R"("config":{{"levels_file_id":{0},"journey_levels_url":"https://cdn.invalid/levels-{0}.json"}}}})",
        id));
    Files::CreateFolder(files / "journey-file-caches");
    Files::Write(files / "journey-file-caches" / fmt::format("journey-{}.json", id), LevelsFile(id));
  }
  Files::Write(files / "activation-journeys.json", fmt::format(R"({{"events":[{}]}})", Join(events, ",")));
}

void JourneyLaterStart(benchmark::State& state) {
  // Declared outside the loop, so the folder and its files outlive every app that opens them.
  const Testing::TempFolder temp;
  {
    // The inner scope ends this app before the loop makes its first one.
    App app;
    DataDirectory::Open(temp.path);
    StoreLaterStart(DataDirectory::Persistent());
    // The player has been told of the current journey: its progress stands.
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    JourneyState::NewJourneySetLastJourneyKey();
    // Saved after the key is set, so that the saved preferences include it.
    Preferences::Save();
    Files::Write(DataDirectory::Persistent() / "user-journey-data.json", R"({"currentLevelIndex":12})");
  }
  double choice = 0;
  for (auto _ : state) {
    App app;
    DataDirectory::Open(temp.path);
    // The clock starts once the app is up and its folder open, which leaves both out of the
    // result.
    const auto start = Clock::now();
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    const int current = JourneyGameServerState::GetCurrentJourney()->ID;
    const auto chosen = Clock::now();
    LoadJourneyLevelsCmd::LoadCachedOrResourcesFile(current, {});
    choice += std::chrono::duration<double, std::milli>(chosen - start).count();
    // Getting the pages is part of the measured work, so this call stays ahead of the final clock
    // reading.
    if (!JourneyPaginationState::CurrentJourneyPagination()) return state.SkipWithError("the lobby has no pages");
    // The time is handed over here, so the checks and the frame below cost nothing in the result.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // Both numbers come from the set-up: 40 levels in each file and the stored currentLevelIndex
    // of 12.
    if (JourneyState::GetLevelCount() != 40 || JourneyState::CurrentLevelIndex() != 12)
      return state.SkipWithError("the cached journey and its progress were not installed");
    app.RunFrame(1.0 / 60);  // The cache's writes land.
  }
  // The sum of milliseconds becomes a mean per iteration.
  state.counters["choice_ms"] = choice / state.iterations();
}
// Manual time makes the benchmark report what SetIterationTime was given, not the whole loop body.
BENCHMARK(JourneyLaterStart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
