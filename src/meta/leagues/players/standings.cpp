/*
 * Ranks the player among a league's bots and derives each place's mark and chest. The full list is
 * built first; the window of rows and the player's single row are both cut from it.
 * LeaguePlayerPositionProvider applies the same placing rule without building rows, so a change to
 * the rule must be made in both. The member buffers are overwritten by each request, so calls on
 * one object must not overlap.
 */
#include "meta/leagues/players/standings.h"

namespace Kestrel::LeaderboardsModule {
namespace {

int ZeroScores(const std::vector<LeagueParticipantData>& bots) {
  return std::ranges::count(bots, 0, &LeagueParticipantData::Score);
}

// The index at which a player with no points stands when z bots have none: after half of them and one more.
int ZeroScoreIndex(int bots, int zeros) { return bots - (zeros + 1) / 2 + 1; }

}  // namespace

// The zone is the last place that goes up: with 3, places 1 to 3 do. A league without a zone
// promotes nobody.
bool ActiveLeagueDataExtensions::IsPromotionPosition(const ActiveLeagueData& league, int place) {
  return league.PromotionZone && place <= *league.PromotionZone;
}

// Here the zone is the first place that goes down: with 8, place 8 and all below it do.
bool ActiveLeagueDataExtensions::IsDemotionPosition(const ActiveLeagueData& league, int place) {
  return league.DemotionZone && place >= *league.DemotionZone;
}

LeagueTransitionType ActiveLeagueDataExtensions::GetTransitionType(const ActiveLeagueData& league, int place) {
  if (IsPromotionPosition(league, place)) return LeagueTransitionType::Up;
  return IsDemotionPosition(league, place) ? LeagueTransitionType::Down : LeagueTransitionType::Same;
}

std::optional<Corvane::Reward> ActiveLeagueDataExtensions::GetReward(const ActiveLeagueData& league, int place) {
  // Only the first reward of that rank is looked at; if it is no chest, the place has none.
  const auto found = std::ranges::find(league.Rewards, place, &ChestRewardMetadata::Rank);
  if (found == league.Rewards.end() || found->Chest.RewardType != "chest") return std::nullopt;
  return found->Chest;
}

bool ActiveLeagueDataExtensions::HasLeagueStarted(const ActiveLeagueData& league, DateTime now) {
  return league.StartDate.ToUtc() <= now.ToUtc();
}

bool ActiveLeagueDataExtensions::HasLeagueEnded(const ActiveLeagueData& league, DateTime now) {
  return league.EndDate.ToUtc() <= now.ToUtc();
}

LeagueParticipantProvider::LeagueParticipantProvider(Container& container)
    : LeagueParticipantProvider(container.Resolve<Bots::ILeaguesBotsDataProvider>(),
                                container.Resolve<ILeagueAvatarProvider>(),
                                container.Resolve<ILeaguesPlayerDataSaveManager>()) {}

// The bots come sorted, highest first, so the player's row goes in at its place: above every bot with the same score,
// or, with no points, among the bots without.
void LeagueParticipantProvider::LoadParticipantData(const ActiveLeagueData& league,
                                                    std::vector<ParticipantViewData>& output) {
  bots_->FillWithDataSortedByScore(league, botRows_, true);
  LeagueParticipantData player{player_->Name(), player_->AvatarIndex(), 0, player_->Score()};
  const int bots = std::ssize(botRows_), zeros = ZeroScores(botRows_);
  // Of 10 bots with 4 at zero, a player without points gets index 10 - 2 + 1 = 9, below three of
  // the four. The test for zeros == 0 is needed because ZeroScoreIndex would then give bots + 1,
  // past the last row, and the player would get no row.
  const int playerIndex =
      player.Score != 0 || zeros == 0
          ? std::ranges::count_if(botRows_, [&](const LeagueParticipantData& bot) { return bot.Score > player.Score; })
          : ZeroScoreIndex(bots, zeros);
  output.reserve(output.size() + bots + 1);
  // Each row is filled where it stands: a row with its reward is too large to build aside and move in.
  for (int i = 0; i <= bots; ++i) {
    const bool isUser = i == playerIndex;
    // Bots after the player shift down by one: with the player at index 2, row 1 is bot 1 and row
    // 3 is bot 2.
    LeagueParticipantData& data = isUser ? player : botRows_[i - (i > playerIndex)];
    ParticipantViewData& row = output.emplace_back();
    // Empties the name in botRows_, so the buffer must be filled again before its names are read.
    row.Name = std::move(data.Name);
    row.AvatarPicture = avatars_->GetAvatar(data.AvatarIndex);
    row.LeaguePosition = i + 1;
    row.Score = data.Score;
    row.IsUser = isUser;
    row.TransitionType = ActiveLeagueDataExtensions::GetTransitionType(league, i + 1);
    row.Reward = ActiveLeagueDataExtensions::GetReward(league, i + 1);
  }
}

void LeagueParticipantProvider::LoadParticipantData(const ActiveLeagueData& league,
                                                    std::vector<ParticipantViewData>& output, int position,
                                                    int countBefore, int countAfter) {
  // The full load appends, so rows of the last request would stay without this.
  window_.clear();
  LoadParticipantData(league, window_);
  // Position 10 with 2 before and 3 after skips 7 and takes 6, places 8 to 13. Position 1 skips 0
  // and takes 4. Limiting skip to the size first keeps the upper bound of take from going
  // negative.
  const int skip = std::clamp(position - 1 - countBefore, 0, static_cast<int>(window_.size()));
  const int take = std::clamp(position + countAfter - skip, 0, static_cast<int>(window_.size()) - skip);
  std::move(window_.begin() + skip, window_.begin() + skip + take, std::back_inserter(output));
}

ParticipantViewData LeagueParticipantProvider::LoadPlayerData(const ActiveLeagueData& league) {
  window_.clear();
  LoadParticipantData(league, window_);
  // Dereferenced without a test because the full list always holds one user row: the player's
  // index lies between 0 and the number of bots.
  return *std::ranges::find_if(window_, &ParticipantViewData::IsUser);
}

LeaguePlayerPositionProvider::LeaguePlayerPositionProvider(Container& container)
    : LeaguePlayerPositionProvider(container.Resolve<ILeaguesPlayerDataSaveManager>(),
                                   container.Resolve<Bots::ILeaguesBotsDataProvider>()) {}

int LeaguePlayerPositionProvider::GetPlayerLeaguePosition(const ActiveLeagueData& league, int score) {
  bots_->FillWithDataSortedByScore(league, botRows_, true);
  const int zeros = ZeroScores(botRows_);
  if (zeros == 0 || score != 0)
    return 1 + std::ranges::count_if(botRows_, [score](const LeagueParticipantData& bot) { return bot.Score > score; });
  // ZeroScoreIndex counts from 0 and places from 1, hence the added one.
  return ZeroScoreIndex(std::ssize(botRows_), zeros) + 1;
}

}  // namespace Kestrel::LeaderboardsModule
