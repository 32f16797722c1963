// The league's button in the lobby's nag bar. Locked, a tap shows what is still to play; unlocked, it counts down to
// the league's end, shows the player's place in the league's colour, and opens the leaderboard (through the profile
// pop-up the first time, when the configuration asks for it); once the league has ended, a tap starts the pop-ups of
// its end. A mark tells that the place moved since the leaderboard last showed it, or that the league has ended.
#pragma once

#include "app/shell/nag_bar.h"
#include "meta/leagues/core/league_loading.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/core/league_state.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/players/standings.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "meta/leagues/views/gradient_mapping.h"
#include "meta/leagues/views/leaderboard.h"
#include "meta/leagues/views/nag_animations.h"

namespace Kestrel {

struct IPopupSequenceCtrl;

namespace LeaderboardsModule {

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

struct LeaderboardsNagModel {
  int Position = 0;
  std::string TileColor;
};

// The league's own part of the button: its tiles in the league's colour and the player's place.
class LeaderboardsNagView : public BaseNagSpecificView {
 public:
  void SetupModel(LeaderboardsNagModel model) { model_ = std::move(model); }
  void OnRefreshView() override;
  void OnSetupUnlockedState() override;

  Handle<Text> positionText;
  std::vector<Handle<GradientMappingController>> gradientMappingControllers;

 private:
  std::optional<LeaderboardsNagModel> model_;
};

class LeaderboardsNagPresenter final : public BaseNagPresenter,
                                       public ILeaderboardsNagFtueAnimatable,
                                       public ILeaderboardsNagAccumulationAnimatable {
 public:
  explicit LeaderboardsNagPresenter(Container& container);

  Task<> Animate() override;
  Task<> Animate(int numberOfTiles) override;

  const std::shared_ptr<NagModel>& Model() const { return nagModel_; }
  // Of the leaderboard's opening, while it runs.
  const Task<>& OpenLeaguesScreenTask() const { return openLeaguesScreenTask_; }

 protected:
  void SetupNag() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStarted() override { RefreshTooltip(); }

 private:
  void RefreshTooltip();
  void OnClick();
  Task<> OpenLeaderboard();
  void LeagueEnded();
  void ExclamationMarkChanged(bool enabled);
  std::shared_ptr<ILeaderboardsNagFtueAnimatable> AsFtue();
  std::shared_ptr<ILeaderboardsNagAccumulationAnimatable> AsAccumulation();

  std::shared_ptr<ILeagueManager> leagueManager_;
  std::shared_ptr<IUnlockConditionEvaluator> evaluator_;
  std::shared_ptr<ILeagueStateProvider> state_;
  std::shared_ptr<ILeagueParticipantProvider> participants_;
  std::shared_ptr<ILeaguesExclamationMarkStateProvider> exclamationMark_;
  std::shared_ptr<ILeaderboardsNagFlowProvider> flow_;
  std::shared_ptr<ILeaderboardPresenter> leaderboard_;
  std::shared_ptr<IProfileCreationPopupPresenter> profilePopup_;  // Optional.
  std::shared_ptr<ISavedValue<LeaderboardNagData>> nagData_;
  std::shared_ptr<LeaderboardsNagFtueAnimationRegistry> ftueRegistry_;
  std::shared_ptr<LeaderboardsNagAccumulationAnimationRegistry> accumulationRegistry_;
  std::shared_ptr<IPopupSequenceCtrl> popups_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  std::shared_ptr<IDateTimeProvider> clock_;
  std::shared_ptr<NagManager> nagManager_;
  Handle<LeaderboardsNagView> leagueView_;
  Handle<NagTooltip> tooltip_;
  std::shared_ptr<NagModel> nagModel_;
  std::optional<ActiveLeagueData> league_;
  Task<> openLeaguesScreenTask_;
};

// On the league button's template, under the lobby's scope: the button's own views, then the generic view and the
// presenter.
class LeaderBoardNagLifetimeScope final : public BaseNagLifetimeScope<LeaderboardsNagPresenter> {
 public:
  Handle<LeaderboardsNagView> leaderboardsNagView;
  Handle<NagTooltip> tooltip;

 protected:
  void Configure(Container& builder) override {
    builder.RegisterInstance(*leaderboardsNagView);
    builder.RegisterInstance(*tooltip);
    BaseNagLifetimeScope::Configure(builder);
  }
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel
