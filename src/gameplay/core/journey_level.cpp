/*
 * Answers what the current level is and asks for, read from the shared JourneyLevel record.
 * Described does the range check on the index, and the goal lookups build on it, so a missing
 * journey or level comes out as null, empty or -1.
 */
#include "gameplay/core/journey_level.h"

#include "gameplay/core/mechanic.h"
#include "shared/services/logger.h"

namespace Kestrel {

std::shared_ptr<const GameServerLevelDataModel> JourneyLevel::Described() const {
  if (!levels || index < 0 || index >= static_cast<int>(levels->levels.size())) return nullptr;
  // Points at one level but shares ownership of the whole levels file, so the level stays valid
  // after the record takes another file.
  return {levels, &levels->levels[index]};
}

std::shared_ptr<const JourneyGoalsDataModel> JourneyLevel::Goals() const {
  // Only an index past the end is logged; -1, the state before a level is loaded, passes silently.
  if (levels && index >= static_cast<int>(levels->levels.size()))
    ZentrioLogger::Log(
        fmt::format("[JQ][GetLevelGoals] -> _currentLevelIndex: {} >= _gameServerJourneyDataModel.levels.Length: {}",
                    index, levels->levels.size()));
  const auto described = Described();
  return described ? described->goals : nullptr;
}

std::shared_ptr<LevelGoalDataModel> JourneyLevel::Goal() const { return level ? level->levelGoal : nullptr; }

JourneyGoalType JourneyLevel::GoalType() const {
  const auto goal = Goal();
  return goal ? goal->GoalType() : JourneyGoalType::None;
}

int JourneyLevel::ScoreGoal() const {
  if (const auto goals = Goals(); goals && goals->targets) {
    for (const auto& target : *goals->targets)
      if (target.enabled && StartsWithIgnoreCase(target.targetType, "score")) return target.targetValue;
  }
  const auto single = std::dynamic_pointer_cast<LevelScoreGoalDataModel>(Goal());
  return single ? single->targetScore : -1;
}

std::optional<std::string> JourneyLevel::EventGuid() const {
  if (!event || event->JourneyType != JourneyTypes::Activation) return std::nullopt;
  return fmt::format("{}-{}", event->JourneyType, event->ID);
}

std::string JourneyLevel::UniqueId(int levelIndex) const {
  return fmt::format("{}-{}", EventGuid().value_or(""), levelIndex);
}

std::optional<LevelGoals> GetEnabledLevelGoalsQry::Execute() {
  const auto block = JourneyLevel::Get().Goals();
  if (!block || !block->targets) return std::nullopt;
  LevelGoals enabled;
  std::ranges::copy_if(*block->targets, std::back_inserter(enabled), &JourneyGoalTargetDataModel::enabled);
  LevelGoals score, others;
  for (auto& goal : enabled)
    (StartsWithIgnoreCase(goal.targetType, "score") ? score : others).push_back(std::move(goal));
  // The two groups are never mixed: enabled goals "score", "box" and "gem" give only "score",
  // while "box" and "gem" alone give both.
  return score.empty() ? others : score;
}

bool GetShouldReturnToLobbyAfterGameSuccessQry::Execute() {
  const JourneyLevel& level = JourneyLevel::Get();
  // Also true without a journey, as HasMoreLevels is false then.
  if (!level.HasMoreLevels()) return true;
  if (!level.levels || level.levels->lobbyPaginationGridData.empty()) return false;
  // The levels up to the end of the level's page; a level past every page counts as on the last.
  const int index = level.index;
  // With pages of 5 and 10 levels, index 4 stops at 5 and is a page's last level, since 4 == 5 -
  // 1. Index 5 runs on to 15 and is not, since 14 would be the last.
  int levelsToPageEnd = 0;
  for (const LobbyPaginationGridDataModel& page : level.levels->lobbyPaginationGridData)
    if ((levelsToPageEnd += page.levelCount) > index) break;
  return index == levelsToPageEnd - 1;
}

}  // namespace Kestrel
