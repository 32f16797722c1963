// A journey's levels file as it arrives: it is refused, or it gives a journey with a level, which installs and plays
// its levels to the end without a fault.
#include "fuzz/fuzz_app.h"
#include "gameplay/core/level_goal_queries.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_state.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  std::shared_ptr<GameServerJourneyDataModel> record;
  try {
    record = JourneyFiles::ReadLevels(Fuzzing::TextOf(data, size));
  } catch (const JsonError&) {
    return 0;
  }
  if (!record) return 0;
  Fuzzing::Require(!record->levels.empty());
  for (const auto& page : record->lobbyPaginationGridData)
    Fuzzing::Require(page.grid.size() == LobbyPaginationGridDataModel::kPageCells && page.levelCount >= 0);
  JourneyState::SetGameServerJourneyDataModelFromCache(record, 1, true);
  Fuzzing::Require(JourneyState::GetLevelCount() == static_cast<int>(record->levels.size()));
  JourneyState::GoToLevel(0);
  do {
    GetEnabledLevelGoalsQry::Execute();
    JourneyState::GetCurrentLevelScoreGoal();
    JourneyState::IsAwardLevel();
    JourneyState::NextLevel();
  } while (JourneyState::HasMoreLevels());
  return 0;
}
