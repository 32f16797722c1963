/*
 * Counts play sessions across runs and tallies figures for the current round. The constructor
 * reads the session counters from the preferences, and each raise updates both the member and its
 * stored value before the public method asks for a save. Daily counters have a second key with a
 * timestamp, which decides when they start again from zero. The round's figures live in memory
 * only, and GameStates::SetGameMode empties them.
 */
#include "gameplay/core/game_stats.h"

#include "engine/io/preferences.h"
#include "gameplay/core/game_states.h"
#include "platform/application.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// These suffixes are part of the stored keys, so changing one leaves the existing count unread.
constexpr std::string_view kPlaySessions = "-total-player-play-sessions";
constexpr std::string_view kPlaySessionsToday = "-total-player-play-sessions-today";
constexpr std::string_view kClassicSessions = "-total-player-total-classic-play-sessions";
constexpr std::string_view kJourneySessions = "-total-player-total-journey-play-sessions";
constexpr std::string_view kSessionsToday = "-player-sessions-today";

std::string Key(std::string_view counter) { return fmt::format("{}{}", Platform::kAppIdentifier, counter); }
std::string StampKey(std::string_view counter) { return Key(counter) + "-timestamp"; }
// Stored as text because ticks need 64 bits, more than an int preference holds.
void Stamp(std::string_view counter) { Preferences::SetString(StampKey(counter), ToText(DateTime::Now().ticks)); }

// The year is not compared.
bool IsNewDay(std::string_view counter) {
  const std::string stamp = Preferences::GetString(StampKey(counter));
  if (stamp.empty()) return true;
  const std::optional<std::int64_t> ticks = ParseInt64(stamp);
  // A stamp that is no valid time counts as the same day, so the count is kept.
  if (!ticks || *ticks < 0 || *ticks > DateTime::kMaxTicks) return false;
  const DateTime then{*ticks}, now = DateTime::Now();
  const bool isNewDay = then.Day() != now.Day() || then.Month() != now.Month();
  ZentrioLogger::Log(" : isNewDay: " + ToText(isNewDay), LogContext::IsNewDay);
  return isNewDay;
}

int Load(std::string_view counter) { return Preferences::GetInt(Key(counter)); }

// A count without a stamp is stamped first and so kept. On a new day zero is stored but the old
// stamp stays, and the next RaiseDaily moves it.
int LoadDaily(std::string_view counter) {
  if (Preferences::GetString(StampKey(counter)).empty()) Stamp(counter);
  if (IsNewDay(counter)) Preferences::SetInt(Key(counter), 0);
  return Load(counter);
}

void Raise(int& count, std::string_view counter, int by = 1) {
  // Adding as double avoids int overflow: 2147483647 + 1 is formed exactly before it is brought
  // back to int.
  count = TruncateToInt(static_cast<double>(count) + by);
  Preferences::SetInt(Key(counter), count);
}

// With 7 stored yesterday, raising by 2 today gives 2, not 9.
void RaiseDaily(int& count, std::string_view counter, int by = 1) {
  if (IsNewDay(counter)) {
    count = 0;
    Stamp(counter);
  }
  Raise(count, counter, by);
}

// Writing and reading both go through this, so the two types share one entry.
ShapeTypes CountedAs(ShapeTypes type) { return type == ShapeTypes::Terminator ? ShapeTypes::Unplaceable : type; }

}  // namespace

// Read live from GameStates, so it returns to zero with the game's values, not with
// ResetCurrentRound.
int GameRoundStat::moves() const { return GameStates::Get().ShapesPlaced; }

GameStats::GameStats()
    : PlayerTotalPlaySessions(Load(kPlaySessions)),
      PlayerTotalPlaySessionsToday(LoadDaily(kPlaySessionsToday)),
      PlayerTotalClassicPlaySessions(Load(kClassicSessions)),
      PlayerTotalJourneyPlaySessions(Load(kJourneySessions)),
      PlayerSessionsToday(LoadDaily(kSessionsToday)) {}

void GameStats::IncrementPlayerSessionsToday() {
  RaiseDaily(PlayerSessionsToday, kSessionsToday);
  Preferences::SaveAsync();
}

// CurrentPlaySessionCount is raised in memory only; the other two are also stored, and one save
// covers both.
void GameStats::IncPlayerTotalPlaySessions(int sessions) {
  int& current = GameStates::Get().CurrentPlaySessionCount;
  current = TruncateToInt(static_cast<double>(current) + sessions);
  Raise(PlayerTotalPlaySessions, kPlaySessions, sessions);
  RaiseDaily(PlayerTotalPlaySessionsToday, kPlaySessionsToday, sessions);
  Preferences::SaveAsync();
}

void GameStats::IncPlayerTotalClassicPlaySessions() {
  Raise(PlayerTotalClassicPlaySessions, kClassicSessions);
  Preferences::SaveAsync();
}

void GameStats::IncPlayerTotalJourneyPlaySessions() {
  Raise(PlayerTotalJourneyPlaySessions, kJourneySessions);
  Preferences::SaveAsync();
}

void GameStats::IncShapeBlockStats(int blocks) {
  if (blocks >= 6) ++CurrentRound.numberOfShapeBlockUsedCount[blocks];
}

void GameStats::IncShapeEdgesStats(int edges) {
  if (edges >= 5) ++CurrentRound.numberOfEdgesUsedCount[edges];
}

void GameStats::UpdateBoardPercentageStats() {
  // An emptiness of 0.5 lands in the 40 to 60 band. Call this once the bank's emptiness is set:
  // the 0 left by ResetBeforeRound would count as a full board.
  const float fill = 1 - GameStates::Get().BoardEmptinessVal;
  if (fill < 0 || fill > 1) return;
  ++(fill <= 0.2f   ? CurrentRound.banks0To20Percent
     : fill <= 0.4f ? CurrentRound.banks20To40Percent
     : fill <= 0.6f ? CurrentRound.banks40To60Percent
     : fill <= 0.8f ? CurrentRound.banks60To80Percent
                    : CurrentRound.banks80To100Percent);
}

void GameStats::IncOrDecShapeType(ShapeTypes type, bool increase) {
  int& count = CurrentRound.shapeTypesCount[CountedAs(type)];
  // Even a decrease on an uncounted type leaves 1, so a count of 0 means the type was never
  // touched this round.
  count = std::max(1, count + (increase ? 1 : -1));
}

int GameStats::GetShapeTypeCount(ShapeTypes type) const {
  return CurrentRound.shapeTypesCount.ValueOr(CountedAs(type), 0);
}

void GameStats::IncCompFitShapes() {
  ZentrioLogger::Log("[IncCompFitShapes]", LogContext::GameStats);
  ++CurrentRound.compFitBanks;
}

}  // namespace Kestrel
