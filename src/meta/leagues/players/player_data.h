// The player's side of the leagues: one saved record of name, avatar, league score and the place last seen on the
// leaderboard. The save manager is its only writer; each write saves the whole record at once. The score belongs to the
// league event that it was won in, so that no league ever starts with another one's points.
#pragma once

#include "liveops/game/live_ops_events.h"
#include "meta/leagues/players/participant_names.h"
#include "shared/services/saved_values.h"

namespace Kestrel::LeaderboardsModule {

struct LeaguePlayerData {
  static constexpr std::string_view Key = "leagues_player_data";

  LeaderboardsModule::LeagueParticipantData LeagueParticipantData;
  int PreviousScore = 0;
  bool IsProfileCreated = false;
  int LastSeenPositionInLeaderboardScreen = 0;
  std::optional<BankedGamePoints> BankedGame;
  // The league event of the score; none in a record from before it was kept, whose score is the held league's.
  std::optional<int> ScoreEventId;

  void Members(JsonMembers& m);
};

struct ILeaguesPlayerDataSaveManager {
  virtual ~ILeaguesPlayerDataSaveManager() = default;

  Event<LeagueParticipantData> PlayerUpdated;

  virtual std::optional<LeagueParticipantData> ParticipantData() = 0;
  virtual std::string Name() = 0;
  virtual int AvatarIndex() = 0;
  virtual int Score() = 0;
  virtual int PreviousScore() = 0;
  virtual bool IsProfileCreated() = 0;
  virtual int LastSeenPositionInLeaderboardScreen() = 0;
  virtual void SetName(std::string name) = 0;
  virtual void SetAvatarData(int avatarIndex, int avatarSelectionOffset) = 0;
  // Only ever sets the flag.
  virtual void SetProfileCreatedFlag(bool isCreated) = 0;
  // A negative amount is refused.
  virtual void AddScore(int scoreToAdd) = 0;
  // Adds what the game that started at `game` has collected beyond what it added before; answers that.
  virtual int AddGameScore(std::int64_t game, int collected) = 0;
  virtual void ClearScore() = 0;
  // Gives the score to the league of `eventId`, about to be saved over the one of `heldEventId`: one of another event
  // starts from no points, the old ones kept as the previous score.
  virtual void TieScoreTo(int eventId, std::optional<int> heldEventId) = 0;
  virtual void SetLastSeenPositionInLeaderboardScreen(int position) = 0;
};

class LeaguesPlayerDataSaveManager final : public ILeaguesPlayerDataSaveManager {
 public:
  explicit LeaguesPlayerDataSaveManager(std::shared_ptr<ISavedValue<LeaguePlayerData>> saved)
      : saved_(std::move(saved)) {}
  explicit LeaguesPlayerDataSaveManager(Container& container);

  std::optional<LeagueParticipantData> ParticipantData() override;
  std::string Name() override { return Read(&LeagueParticipantData::Name); }
  int AvatarIndex() override { return Read(&LeagueParticipantData::AvatarIndex); }
  int Score() override { return Read(&LeagueParticipantData::Score); }
  int PreviousScore() override { return saved_->Value() ? saved_->Value()->PreviousScore : 0; }
  bool IsProfileCreated() override { return saved_->Value() && saved_->Value()->IsProfileCreated; }
  int LastSeenPositionInLeaderboardScreen() override {
    return saved_->Value() ? saved_->Value()->LastSeenPositionInLeaderboardScreen : 0;
  }
  void SetName(std::string name) override;
  void SetAvatarData(int avatarIndex, int avatarSelectionOffset) override;
  void SetProfileCreatedFlag(bool isCreated) override;
  void AddScore(int scoreToAdd) override;
  int AddGameScore(std::int64_t game, int collected) override;
  void ClearScore() override { SetScore(0); }
  void TieScoreTo(int eventId, std::optional<int> heldEventId) override;
  void SetLastSeenPositionInLeaderboardScreen(int position) override;
  // Keeps the old score as the previous one; raises nothing.
  void SetScore(int newScore);

 private:
  template <class T>
  T Read(T LeagueParticipantData::* field) {
    return saved_->Value() ? saved_->Value()->LeagueParticipantData.*field : T();
  }
  // Changes the record, made afresh when there is none, saves it and tells the listeners.
  void Update(const std::function<void(LeaguePlayerData&)>& change);

  std::shared_ptr<ISavedValue<LeaguePlayerData>> saved_;
};

}  // namespace Kestrel::LeaderboardsModule
