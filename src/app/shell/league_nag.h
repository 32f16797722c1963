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
#include "meta/leagues/views/nag_flow.h"

namespace Kestrel {

struct IPopupSequenceCtrl;

namespace LeaderboardsModule {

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
  std::shared_ptr<IRegistry<std::shared_ptr<ILeaderboardsNagFtueAnimatable>>> ftueRegistry_;
  std::shared_ptr<IRegistry<std::shared_ptr<ILeaderboardsNagAccumulationAnimatable>>> accumulationRegistry_;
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
