// The lobby button's rules beside its animations: the mark that tells of a place moved or a league ended, whether
// the profile pop-up comes before the leaderboard, and the one-time unlock pop-up's turn in the lobby's sequence.
#pragma once

#include "meta/leagues/core/league_loading.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/core/league_state.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/players/standings.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "meta/leagues/views/nag_animations.h"
#include "meta/leagues/views/profile_creation.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel::LeaderboardsModule {

struct ILeaguesExclamationMarkStateProvider : IDisposable {
  Event<bool> OnExclamationMarkEnabledChanged;

  virtual bool IsExclamationMarkEnabled() const = 0;
  // Tells the listeners even when nothing changed; without a league it changes nothing and tells nobody.
  virtual void EvaluateExclamationMark() = 0;
};

// Evaluates at every save of the player's record (score, name, avatar or place last seen), and when asked.
class LeaguesExclamationMarkStateProvider final : public Object, public ILeaguesExclamationMarkStateProvider {
 public:
  explicit LeaguesExclamationMarkStateProvider(Container& container);

  bool IsExclamationMarkEnabled() const override { return enabled_; }
  void EvaluateExclamationMark() override;
  void Dispose() override;

 private:
  std::shared_ptr<ILeagueManager> leagueManager_;
  std::shared_ptr<ILeaguePlayerPositionProvider> positions_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> playerData_;
  std::shared_ptr<ISavedValue<LeaguePlayerData>> savedPlayer_;
  std::shared_ptr<ILeagueStateProvider> state_;
  bool enabled_ = false;
};

struct ILeaderboardsNagFlowProvider {
  virtual ~ILeaderboardsNagFlowProvider() = default;
  virtual bool ShouldOpenProfileCreationPopup() = 0;
};

// The profile pop-up comes first until it was once saved, or once shown, as the configuration says.
class LeaderboardsNagFlowProvider final : public ILeaderboardsNagFlowProvider {
 public:
  explicit LeaderboardsNagFlowProvider(Container& container);

  bool ShouldOpenProfileCreationPopup() override;

 private:
  std::shared_ptr<ILeaguesConfig> config_;
  std::shared_ptr<ISavedValue<ProfileCreationFtueData>> ftue_;
};

// Makes the unlock pop-up's turn: once, when the saved league has unlocked and its button shows.
class LeaderboardNagFtuePopupFactory final {
 public:
  static constexpr std::string_view PopupName = "leaderboards_nag_ftue";

  explicit LeaderboardNagFtuePopupFactory(Container& container);

  PopupInASequence Create() const;

 private:
  std::shared_ptr<ISavedValue<LeaderboardNagData>> nagData_;
  std::shared_ptr<IUnlockConditionEvaluator> unlock_;
  std::shared_ptr<ILeagueManager> leagueManager_;
  std::shared_ptr<IVisibleLiveOpsEventTypesProvider> visibleTypes_;
};

}  // namespace Kestrel::LeaderboardsModule
