// The league's standings screen: the title with its countdown, the first three on the podium, every other place as a
// row of a scrolling list, a chest beside each rewarded place, and buttons to close, read the rules, edit the profile
// and play. It opens on the player's row, ticking as it scrolls there. The presenter lives for the run and makes a new
// view for each opening; closing destroys it, while Play only lets go of it, as the game's scene replaces it anyway.
//
//   co_await presenter->Show(*leagueManager->LoadActiveLeague());
#pragma once

#include "gameplay/session/mode_entry.h"
#include "kit/ui/visual_components.h"
#include "meta/journey/chests/reward_tooltip.h"
#include "meta/leagues/core/league_avatars.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/players/standings.h"
#include "meta/leagues/views/entry_views.h"
#include "meta/leagues/views/profile_creation.h"
#include "shared/data/view_sources.h"
#include "shared/services/analytics_services.h"

namespace Engine {
class ScrollView;
}

namespace Kestrel::LeaderboardsModule {

struct LeaderboardViewInitializeArgs {
  std::string Color;
  std::vector<ParticipantViewData> Participants;  // Best place first.
  ActiveLeagueData ActiveLeague;
  std::shared_ptr<IDateTimeProvider> DateTimeProvider;
  std::shared_ptr<IAppViewSources> AppViewSources;
};

// The scroll position, 1 at the top, that puts the centre of an entry that far below the content's top in the middle
// of the view; beyond 0 to 1 near the ends. Content no taller than the view stays at the top.
float CentringScrollPosition(float entryCentreFromTop, float contentHeight, float viewHeight);
// The same, within 0 to 1.
float GetNormalizedPosition(float entryCentreFromTop, float contentHeight, float viewHeight);
// Slower the further down: 0.6 s to the top, 2 s to the bottom.
float GetScrollDuration(float normalizedPosition);

// What the screen's presenter holds of its view.
struct ILeaderboardView {
  virtual ~ILeaderboardView() = default;

  Event<> OnDestroyed, CloseButtonClicked, InfoButtonClicked, EditProfileButtonClicked, PlayButtonClicked;
  // Rows come one after another, each awaited, so they stand in place order.
  virtual Task<> InitializeAsync(LeaderboardViewInitializeArgs args) = 0;
  virtual Node& TooltipContainer() const = 0;
  virtual Task<> HideAsync() = 0;
  virtual Task<> ShowAsync() = 0;
  // The player's entry, wherever it stands, takes the new name and avatar.
  virtual void UpdatePlayerProfile(const ParticipantViewData& row) = 0;
};

class LeaderboardView : public Component, public ILeaderboardView {
 public:
  static constexpr float ScrollSoundTimeOffset = 0.5f;

  Handle<Button> closeButton, infoButton, editProfileButton, playButton;
  Handle<LeaderboardTitleView> leaderboardTitleView;
  // The rows' parent, which ticks them.
  Handle<Corvane::Ui::Container> container;
  std::vector<Handle<LeaderboardPodiumView>> podiumViews;  // Place 1 first.
  Handle<Node> tooltipContainer;
  Handle<ScrollView> scrollRect;
  // "Open" and "Close"; "1st", "2nd", "3rd" and "Close".
  Handle<VozazozodeSequencesWrapper> mainContainer, podiumSequence;

  Task<> InitializeAsync(LeaderboardViewInitializeArgs args) override;
  Task<> ShowAsync() override;
  Task<> HideAsync() override;
  void UpdatePlayerProfile(const ParticipantViewData& row) override;
  Node& TooltipContainer() const override { return *tooltipContainer; }
  const std::vector<Handle<LeaderboardPlayerEntryView>>& PlayerEntryViews() const { return playerEntryViews_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override { OnDestroyed.Raise(); }

 private:
  void TryScrollToPlayer();
  IPlayerEntryView* CurrentPlayerEntryView() const;

  std::vector<Handle<LeaderboardPlayerEntryView>> playerEntryViews_;
  Handle<Component> currentPlayerEntryView_;  // A podium view or a row.
  Tween scroll_;
  SubscriptionId play_ = SubscriptionId::None;
};

struct ILeaderboardPresenter {
  virtual ~ILeaderboardPresenter() = default;
  // Ends when the screen has been shown.
  virtual Task<> Show(ActiveLeagueData activeLeagueData) = 0;
};

class LeaderboardPresenter final : public Object, public ILeaderboardPresenter, public IDisposable {
 public:
  static constexpr std::string_view ScreenName = "Leaderboard";

  explicit LeaderboardPresenter(Container& container);

  Task<> Show(ActiveLeagueData activeLeagueData) override;
  void Dispose() override;

  Handle<LeaderboardView> View() const { return dynamic_cast<LeaderboardView*>(view_.Get()); }

 private:
  void Subscribe();
  void Unsubscribe();
  void Log(std::string_view element);
  void Close();
  void Play();
  void PlayerUpdated(const LeagueParticipantData& data);
  void DisposeTooltip();

  std::shared_ptr<ILeagueParticipantProvider> participantProvider_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> playerData_;
  std::shared_ptr<ILeagueAvatarProvider> avatarProvider_;
  std::shared_ptr<IAppViewSources> appViewSources_;
  std::shared_ptr<IProfileCreationPopupPresenter> profileCreationPopupPresenter_;  // Optional.
  std::shared_ptr<ILeaderboardsInfoPopupPresenter> infoPopupPresenter_;            // Optional.
  std::shared_ptr<IDateTimeProvider> dateTimeProvider_;
  std::shared_ptr<IRewardTooltipPresenter> rewardTooltipPresenter_;
  std::shared_ptr<IGameplayModeLoader> gameplayModeLoader_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  std::shared_ptr<ILeaguePlayerPositionProvider> leaguePlayerPositionProvider_;
  Handle<ILeaderboardView> view_;
};

}  // namespace Kestrel::LeaderboardsModule
