/*
 * Builds and sends the analytics events of a league. The start event carries just the config
 * reference and the event name; the progress and end events add the standings, worked out from the
 * current bots and the player's score. A separate static method makes the same payload from rows
 * that a screen already has. The bot rows live in a member that is refilled for each payload and
 * then read again for the progress event, so the order of those steps matters.
 */
#include "meta/leagues/players/league_analytics.h"

#include "meta/leagues/core/league_lifecycle.h"

namespace Kestrel::LeaderboardsModule {
namespace {

constexpr std::string_view kEventName = "Leaderboard";

// Takes the scores by value because it sorts them, highest first. Places that nobody fills are
// sent as 0: scores of 40 and 90 give 90, 40 and 0.
JsonObject BasePayload(const std::string& configRef, std::vector<int> scores, int userScore, int position) {
  std::ranges::sort(scores, std::greater());
  const auto place = [&scores](std::size_t i) { return i < scores.size() ? scores[i] : 0; };
  JsonObject payload;
  payload["config_ref"] = configRef;
  payload["event_name"] = std::string(kEventName);
  payload["first_place_score"] = place(0);
  payload["second_place_score"] = place(1);
  payload["third_place_score"] = place(2);
  payload["user_score"] = userScore;
  payload["position"] = position;
  return payload;
}

}  // namespace

LeaguesAnalytics::LeaguesAnalytics(Container& container)
    : LeaguesAnalytics(container.Resolve<Bots::ILeaguesBotsDataProvider>(), container.Resolve<SavedLeagueData>(),
                       container.Resolve<IQuendrixAnalytics>()) {}

JsonObject LeaguesAnalytics::CreateBaseLeaderboardsPayload(const ActiveLeagueData& leagueData,
                                                           const std::vector<ParticipantViewData>& participants) {
  std::vector<int> scores;
  for (const ParticipantViewData& row : participants) scores.push_back(row.Score);
  // Without a row for the user, both the score and the position are sent as 0.
  const auto user = std::ranges::find_if(participants, &ParticipantViewData::IsUser);
  return BasePayload(leagueData.ConfigRef, std::move(scores), user != participants.end() ? user->Score : 0,
                     user != participants.end() ? user->LeaguePosition : 0);
}

// Leaves the bots in `botRows_`, which LogUserProgress reads afterwards.
JsonObject LeaguesAnalytics::BotsPayload(const ActiveLeagueData& leagueData, int playerScore) {
  bots_->FillWithDataSortedByScore(leagueData, botRows_, true);
  // The player is among the scores from the start, so they can appear in the top three.
  std::vector<int> scores{playerScore};
  int above = 0;
  for (const LeagueParticipantData& bot : botRows_) {
    scores.push_back(bot.Score);
    // Only bots strictly above count, so the player wins ties: with 50 points against bots at 80,
    // 50 and 20, the position is 2.
    above += bot.Score > playerScore;
  }
  return BasePayload(leagueData.ConfigRef, std::move(scores), playerScore, above + 1);
}

void LeaguesAnalytics::LogEventStart(int eventId, std::string configRef) {
  JsonObject payload;
  payload["config_ref"] = std::move(configRef);
  payload["event_name"] = std::string(kEventName);
  analytics_->LogEvent({.Name = "Event_Start",
                        .ScreenName = "Lobby",
                        .ArgumentType = "event_id",
                        .ArgumentValue = std::to_string(eventId),
                        .Subgame = "",
                        .Payload = std::move(payload)});
}

void LeaguesAnalytics::LogEventEnd(const ActiveLeagueData& leagueData, int playerScore) {
  analytics_->LogEvent({.Name = "Event_End",
                        .ScreenName = "Lobby",
                        .ArgumentType = "event_id",
                        .ArgumentValue = std::to_string(leagueData.EventId),
                        .Payload = BotsPayload(leagueData, playerScore)});
}

void LeaguesAnalytics::LogUserProgress(GameModes gameMode, int playerScore, int numberOfReceivedPoints) {
  // Without a saved league there is no event id to report, so nothing is sent.
  const ActiveLeagueData* league = saved_->Peek();
  if (!league) return;
  // Must come before the loop below, which counts over the bot rows that this call refills.
  JsonObject payload = BotsPayload(*league, playerScore);
  const int before = playerScore - numberOfReceivedPoints;
  int passed = 0;
  // Counts the bots above the old score but no longer above the new one. Going from 50 to 80
  // against bots at 50, 60, 80 and 90 passes two, those at 60 and 80; the bot at 50 was already
  // level.
  for (const LeagueParticipantData& bot : botRows_) passed += (bot.Score > before) - (bot.Score > playerScore);
  payload["point_receive"] = numberOfReceivedPoints;
  // Negative points would make the count negative, so it is held at 0.
  payload["position_progress"] = std::max(0, passed);
  analytics_->LogEvent({.Name = "Event_Progress",
                        .GameType = EnumName(gameMode),
                        .ScreenName = "Game_End",
                        .ArgumentType = "event_id",
                        .ArgumentValue = std::to_string(league->EventId),
                        .Subgame = "Point_Receive",
                        .Payload = std::move(payload)});
}

}  // namespace Kestrel::LeaderboardsModule
