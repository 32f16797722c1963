/*
 * Switches the game mode, returns the grouped values to their defaults, and decides whether a
 * feature tied to modes and goals applies now. SetGameMode passes a change on to the difficulty
 * configuration, analytics and statistics, then raises an event. The resets assign a fresh base
 * struct, so a value's lifetime depends on which struct declares it.
 */
#include "gameplay/core/game_states.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/tutorial_state.h"
#include "kit/analytics/analytics.h"
#include "shared/data/config_providers.h"
#include "shared/data/game_state_mode_conditions.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"

namespace Kestrel {

void GameStates::SetGameMode(GameModes mode) {
  InvHandVersion = "";
  InhHandLoadedFrom = "";
  // Setting the same mode twice loses the earlier one: Tutorial, Classic, Classic leaves Classic
  // as the previous mode, and IsFirstGame is then false.
  previousGameMode_ = gameMode_;
  gameMode_ = mode;
  CurrentGameModeState::Get().Mode = mode;
  switch (mode) {
    case GameModes::None:
    case GameModes::Classic:
    case GameModes::Daily:
    case GameModes::Puzzle: InvisibleHandConfigState::SetInvHandToClassic(); break;
    case GameModes::Journey: InvisibleHandConfigState::SetInvHandToJourney(); break;
    // The tutorial picks no invisible hand configuration here, it only raises its flag.
    case GameModes::Tutorial: TutorialState::Get().IsTutorialGame = true; break;
    default: throw std::logic_error(fmt::format("Unhandled GameModes value: {}", mode));
  }
  Corvane::SDK::Analytics().GameType = mode == GameModes::None ? Corvane::Tracking::Label() : EnumName(mode);
  GameStats::Get().ResetCurrentRound();
  // Raised last, so listeners find the new mode in place and the round statistics already empty.
  GameEvents::Get().GameModeChanged.Raise();
}

bool GameStates::IsFirstGame() const {
  return PreviousGameMode() == GameModes::Tutorial && GameStartType != GameStartTypes::Restart;
}

void GameStates::ResetBeforeGame() {
  DebugState::LogGameState("[GameState] Start reset before game");
  ResetAll();
  DebugState::LogGameState("[GameState] End reset before game");
}

void GameStates::ResetAfterGame() {
  DebugState::LogGameState("[GameState] Start reset after game");
  ResetAll();
  DebugState::LogGameState("[GameState] End reset after game");
}

// The mode, the start type and the session counts belong to no group and survive.
// ValuesResetByBank is not touched either; ResetBeforeRound handles it. Traced members keep their
// names, and their changes are logged between the two trace lines.
void GameStates::ResetAll() {
  DebugState::LogGameState("[GameState] Start reset all");
  ValuesResetByGame::operator=({});
  ValuesResetByGameAndBank::operator=({});
  OverrideStates::Get() = {};
  DebugState::LogGameState("[GameState] End reset all");
}

// Values of the whole game, such as BankRefreshCount, carry on. MaxBrc returns to 0, so BrcNorm
// gives 0 until it is set again.
void GameStates::ResetBeforeRound() {
  DebugState::LogGameState("[GameState] Start reset before round");
  ValuesResetByBank::operator=({});
  ValuesResetByGameAndBank::operator=({});
  DebugState::LogGameState("[GameState] End reset before round");
}

ReviveConfig GetReviveConfigQry::Execute(GameModes mode) {
  return mode == GameModes::Classic ? CurrentConfig<ClassicConfig>()->reviveConfig
                                    : CurrentConfig<JourneyConfig>()->reviveConfig;
}

bool GameHelpers::IsAvailableInCurrentGameMode(GameModes modes, JourneyGoalType goals) {
  const GameModes mode = GameStates::Get().GameMode();
  if (!HasFlag(modes, mode)) return false;
  // Goals narrow the answer only in the journey; in another permitted mode they are ignored.
  if (goals == JourneyGoalType::None || mode != GameModes::Journey) return true;
  return HandleMultiGoals(goals) || (goals & JourneyLevel::Get().GoalType()) != JourneyGoalType::None;
}

// A goal matches when the first word of its type occurs in the names of the kinds: "gem_red" in "score, gems".
bool GameHelpers::HandleMultiGoals(JourneyGoalType goals) {
  std::vector<std::string> names;
  for (const JourneyGoalType kind : EnumValues<JourneyGoalType>())
    if (kind != JourneyGoalType::None && HasFlag(goals, kind)) names.push_back(ToLower(EnumName(kind)));
  const std::string name = Join(names, ", ");
  return std::ranges::any_of(GetEnabledLevelGoalsQry::Execute().value_or(LevelGoals()), [&name](const auto& goal) {
    const std::string type = ToLower(goal.targetType);
    // Without an underscore, find gives npos and substr keeps the whole type.
    const std::string word = type.substr(0, type.find('_'));
    // An empty word would be found in any text, so a type that is empty or starts with an
    // underscore must not match.
    return !word.empty() && name.find(word) != std::string::npos;
  });
}

}  // namespace Kestrel
