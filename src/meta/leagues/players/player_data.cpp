/*
 * Keeps the player's league record, which may not exist yet, and saves it after each change. Name,
 * avatar and last seen place go through Update, which makes a missing record and tells the
 * listeners. The score methods never make a record and raise no event; they copy the old score to
 * PreviousScore before they replace it.
 */
#include "meta/leagues/players/player_data.h"

#include "shared/services/logger.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// A score stops at the largest it can hold, whatever a damaged record held before.
int Raised(int score, int added) { return TruncateToInt(static_cast<double>(score) + added); }

}  // namespace

void LeaguePlayerData::Members(JsonMembers& m) {
  m("league_participant_data", LeagueParticipantData);
  m("previous_score", PreviousScore);
  m("is_profile_created", IsProfileCreated);
  m("last_seen_position_in_leaderboard_screen", LastSeenPositionInLeaderboardScreen);
  m("banked_game", BankedGame, JsonFlags::OmitNull);
  m("score_event_id", ScoreEventId, JsonFlags::OmitNull);
}

LeaguesPlayerDataSaveManager::LeaguesPlayerDataSaveManager(Container& container)
    : LeaguesPlayerDataSaveManager(container.Resolve<ISavedValue<LeaguePlayerData>>()) {}

std::optional<LeagueParticipantData> LeaguesPlayerDataSaveManager::ParticipantData() {
  if (!saved_->Value()) return std::nullopt;
  return saved_->Value()->LeagueParticipantData;
}

// Saves before raising, so a listener that reacts to the event finds the change already handed to
// the store.
void LeaguesPlayerDataSaveManager::Update(const std::function<void(LeaguePlayerData&)>& change) {
  if (!saved_->Value()) saved_->Value().emplace();
  change(*saved_->Value());
  saved_->Save();
  PlayerUpdated.Raise(saved_->Value()->LeagueParticipantData);
}

void LeaguesPlayerDataSaveManager::SetName(std::string name) {
  Update([&](LeaguePlayerData& data) { data.LeagueParticipantData.Name = std::move(name); });
}

void LeaguesPlayerDataSaveManager::SetAvatarData(int avatarIndex, int avatarSelectionOffset) {
  Update([&](LeaguePlayerData& data) {
    data.LeagueParticipantData.AvatarIndex = avatarIndex;
    data.LeagueParticipantData.AvatarSelectionOffset = avatarSelectionOffset;
  });
}

void LeaguesPlayerDataSaveManager::SetProfileCreatedFlag(bool isCreated) {
  if (!isCreated) return;
  if (!saved_->Value()) saved_->Value().emplace();
  saved_->Value()->IsProfileCreated = true;
  saved_->Save();
}

void LeaguesPlayerDataSaveManager::AddScore(int scoreToAdd) {
  if (scoreToAdd < 0) {
    ZentrioLogger::LogError(fmt::format("Leagues score to add {} shouldn't be negative.", scoreToAdd),
                            LogContext::Leaderboards);
    return;
  }
  // Without a record Score() reads 0 and SetScore returns early, so the points are dropped.
  SetScore(Raised(Score(), scoreToAdd));
}

// `collected` is the game's running total, not a step: totals of 5 and then 8 add 5 and then 3. A
// repeated total adds 0 and saves nothing.
int LeaguesPlayerDataSaveManager::AddGameScore(std::int64_t game, int collected) {
  std::optional<LeaguePlayerData>& data = saved_->Value();
  if (!data) return 0;
  if (!data->BankedGame) data->BankedGame.emplace();
  const int added = data->BankedGame->Take(game, collected);
  if (added == 0) return 0;
  // The score and the game's share of it are written together.
  data->PreviousScore = data->LeagueParticipantData.Score;
  data->LeagueParticipantData.Score = Raised(data->LeagueParticipantData.Score, added);
  saved_->Save();
  return added;
}

void LeaguesPlayerDataSaveManager::SetScore(int newScore) {
  if (!saved_->Value()) return;
  // Must come before the new score is written, or the old one is lost: clearing 30 points leaves
  // PreviousScore 30 and Score 0.
  saved_->Value()->PreviousScore = saved_->Value()->LeagueParticipantData.Score;
  saved_->Value()->LeagueParticipantData.Score = newScore;
  saved_->Save();
}

void LeaguesPlayerDataSaveManager::TieScoreTo(int eventId, std::optional<int> heldEventId) {
  std::optional<LeaguePlayerData>& data = saved_->Value();
  if (!data || data->ScoreEventId == eventId) return;
  // A record from before the score kept its event holds the score of the league held.
  const std::optional<int> owner = data->ScoreEventId ? data->ScoreEventId : heldEventId;
  // With 40 points of event 7, a call for event 8 leaves Score 0 and PreviousScore 40. If no owner
  // is known the points are moved away too. A score of 0 is skipped so that it does not overwrite
  // an earlier PreviousScore.
  if (owner != eventId && data->LeagueParticipantData.Score != 0)
    data->PreviousScore = std::exchange(data->LeagueParticipantData.Score, 0);
  data->ScoreEventId = eventId;
  saved_->Save();
}

void LeaguesPlayerDataSaveManager::SetLastSeenPositionInLeaderboardScreen(int position) {
  Update([&](LeaguePlayerData& data) { data.LastSeenPositionInLeaderboardScreen = position; });
}

}  // namespace Kestrel::LeaderboardsModule
