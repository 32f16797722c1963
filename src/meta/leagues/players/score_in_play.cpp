/*
 * Counts cleared blocks of the league's colour and decides when a new shape takes that colour.
 * Both jobs read the held league through Peek and do nothing without one. A colour override passes
 * three gates, league in progress, a successful roll and a known colour name, and failing any of
 * them returns the caller's default.
 */
#include "meta/leagues/players/score_in_play.h"

#include "gameplay/core/game_states.h"
#include "shared/services/logger.h"

namespace Kestrel::LeaderboardsModule {

LeaderboardGameScoreCalculator::LeaderboardGameScoreCalculator(Container& container)
    : LeaderboardGameScoreCalculator(container.Resolve<ILeaguesConfig>(), container.Resolve<SavedLeagueData>(),
                                     container.Resolve<IUnlockConditionEvaluator>()) {}

void LeaderboardGameScoreCalculator::TryAddScoreToAnimate(const std::string& color, int) {
  if (!config_ || !config_->IsEnabled()) return;
  const ActiveLeagueData* league = saved_->Peek();
  if (!league || !unlock_->IsUnlocked(*league) || !league->IsStarted || league->IsCompleted) return;
  // The match is exact, letter case included.
  if (color != league->Color) return;
  // Both counts rise together, but ResetScoreToAnimate clears only scoreToAnimate_; the one in
  // GameStates goes on.
  ++GameStates::Get().LeaderboardCollectedTiles;
  ++scoreToAnimate_;
}

GameColorProbabilityProvider::GameColorProbabilityProvider(Container& container)
    : GameColorProbabilityProvider(container.Resolve<ILeagueStateProvider>(), container.Resolve<SavedLeagueData>(),
                                   container.Resolve<IAppStats>(), container.Resolve<IRandomProvider>()) {}

int GameColorProbabilityProvider::GetColorOverride(int defaultColourOverride) {
  if (!state_->IsLeagueInProgress()) return defaultColourOverride;
  const ActiveLeagueData* league = saved_->Peek();
  if (!league || !Roll(*league)) return defaultColourOverride;
  const ShapeColor color = ConvertStringColorToShapeColor(league->Color);
  // A name missing from the table converts to None, and this range test turns it back into the
  // default.
  if (color < ShapeColor::Blue || color > ShapeColor::Red) return defaultColourOverride;
  ZentrioLogger::Log(fmt::format("Roll successful - override color {}", EnumName(color)), LogContext::Leaderboards);
  return static_cast<int>(color);
}

// Expects the pairs in ascending order of Game. With pairs (5, 0.1) and (10, 0.3), game 4 gives 0,
// game 7 gives 0.1, and game 10 and all later ones give 0.3.
float GameColorProbabilityProvider::GetProbability(int gameLevel, const ActiveLeagueData& leagueData) {
  const std::vector<ColorProbability>& pairs = leagueData.ColorProbabilities;
  if (pairs.empty() || gameLevel < pairs.front().Game) return 0;
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
    if (pairs[i].Game <= gameLevel && gameLevel < pairs[i + 1].Game) return pairs[i].Probability;
  return pairs.back().Probability;
}

bool GameColorProbabilityProvider::Roll(const ActiveLeagueData& activeLeague) {
  // The game looked up is one past the progress total: a total of 9 uses the probability of game
  // 10.
  const int game = stats_->GetTotalClassicAndJourneyProgress() + 1;
  const float probability = GetProbability(game, activeLeague);
  const float roll = random_->NextFloat();
  ZentrioLogger::Log(fmt::format("For {} games the probability is {}. Roll is {}.", game, probability, roll),
                     LogContext::Leaderboards);
  return roll <= probability;
}

// Violet goes by "Purple" and Indigo by "Pink" in the league's data, so the enum's own names
// cannot stand in for this table.
ShapeColor GameColorProbabilityProvider::ConvertStringColorToShapeColor(std::string_view color) {
  static constexpr std::pair<std::string_view, ShapeColor> kColors[] = {
      {"Blue", ShapeColor::Blue},     {"Green", ShapeColor::Green},   {"Purple", ShapeColor::Violet},
      {"Yellow", ShapeColor::Yellow}, {"Orange", ShapeColor::Orange}, {"Pink", ShapeColor::Indigo},
      {"Red", ShapeColor::Red}};
  for (const auto& [name, value] : kColors)
    if (name == color) return value;
  return ShapeColor::None;
}

ActiveLeagueDataProvider::ActiveLeagueDataProvider(Container& container)
    : ActiveLeagueDataProvider(container.Resolve<ILeagueManager>(), container.Resolve<ILeagueParticipantProvider>(),
                               container.Resolve<ILeaguePlayerPositionProvider>()) {}

}  // namespace Kestrel::LeaderboardsModule
