/*
 * Runs the league standings from opening to closing. The presenter loads the participants, obtains
 * a view, subscribes to its events and then awaits its InitializeAsync and ShowAsync; the view
 * fills podium and list and scrolls to the player. Button clicks travel back as the view's events,
 * which the presenter logs and acts on. Both sides hold handles across awaits and test them
 * afterwards, because the screen can go away while rows are still loading. Each way out
 * unsubscribes before it lets go of the view.
 */
#include "meta/leagues/views/leaderboard.h"

#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "gameplay/core/sound_cues.h"
#include "kit/analytics/names.h"
#include "kit/ui/asset_source.h"
#include "meta/leagues/players/league_analytics.h"
#include "shared/palefern/audio_utils.h"
#include "shared/shell/named_sequences.h"

namespace Kestrel::LeaderboardsModule {

using Corvane::Ui::AssetScope;

// With content 1000 high and a view of 400, a centre 500 down gives 1 - (500 - 200) / 600 = 0.5,
// and one 50 down gives 1.25, past the top. The early return also keeps equal heights from
// dividing by zero.
float CentringScrollPosition(float entryCentreFromTop, float contentHeight, float viewHeight) {
  if (contentHeight <= viewHeight) return 1;
  return 1 - (entryCentreFromTop - viewHeight / 2) / (contentHeight - viewHeight);
}

float GetNormalizedPosition(float entryCentreFromTop, float contentHeight, float viewHeight) {
  return Clamp01(CentringScrollPosition(entryCentreFromTop, contentHeight, viewHeight));
}

// The square keeps the time long until close to the top: position 0.5 still takes 2 * (0.3 + 0.7 *
// 0.75) = 1.65 s.
float GetScrollDuration(float normalizedPosition) {
  return 2 * (0.3f + 0.7f * (1 - normalizedPosition * normalizedPosition));
}

void LeaderboardView::OnCreate() {
  for (const Handle<VozazozodeSequencesWrapper>& player : {mainContainer, podiumSequence})
    if (player) player->Initialize();
}

void LeaderboardView::Update() {
  for (const Handle<VozazozodeSequencesWrapper>& player : {mainContainer, podiumSequence})
    if (player) player->Tick(Time::Get().delta);
}

void LeaderboardView::OnEnable() {
  // Each lambda copies the pointer to the view's own event, so it stays valid after this temporary
  // list is gone.
  for (const auto& [button, clicked] : {std::pair{closeButton, &CloseButtonClicked},
                                        {infoButton, &InfoButtonClicked},
                                        {editProfileButton, &EditProfileButtonClicked}})
    if (button) Listen(this, button->OnClicked, [clicked] { clicked->Raise(); });
  // Once for each time it is shown: a second tap would start a second game.
  if (playButton)
    play_ = Listen(this, playButton->OnClicked, [this] {
      playButton->OnClicked.Unsubscribe(play_);
      PlayButtonClicked.Raise();
    });
}

void LeaderboardView::OnDisable() { scroll_.Kill(); }

// The handle is a plain Component because podium views and rows share only the interface, which
// the cast looks up at run time. The result is null until InitializeAsync has met the player's
// entry, so callers must test it.
IPlayerEntryView* LeaderboardView::CurrentPlayerEntryView() const {
  return dynamic_cast<IPlayerEntryView*>(currentPlayerEntryView_.Get());
}

Task<> LeaderboardView::InitializeAsync(LeaderboardViewInitializeArgs args) {
  const Handle self(*this);
  playerEntryViews_.clear();
  // The reference stays good across the awaits below because args is taken by value and lives in
  // the coroutine's frame.
  const std::vector<ParticipantViewData>& rows = args.Participants;
  // With fewer participants than podium views, the views left over are not initialized here.
  for (std::size_t i = 0; i < std::min(rows.size(), podiumViews.size()); ++i) {
    podiumViews[i]->Initialize({args.Color, rows[i]});
    if (rows[i].IsUser) currentPlayerEntryView_ = podiumViews[i];
  }
  const auto user = std::ranges::find_if(rows, &ParticipantViewData::IsUser);
  // Place 0 stands for a list without the player and, like place 4 and below, closes the podium
  // sequence.
  const int place = user != rows.end() ? user->LeaguePosition : 0;
  if (podiumSequence) podiumSequence->PlayInstantly(place >= 1 && place <= 3 ? LeaguePositionLook(place) : "Close");

  // Index 3 is the fourth best. The start is fixed and does not follow the size of podiumViews.
  for (std::size_t i = 3; i < rows.size(); ++i) {
    const Handle<LeaderboardPlayerEntryView> row =
        co_await args.AppViewSources->LeaderboardPlayerEntryView->GetInstanceAsync(AssetScope::Transient);
    // The view may have been destroyed during the await, so no member may be touched before this
    // test.
    if (!self) co_return;
    row->GetNode().SetParent(container->GetNode());
    row->Initialize({args.Color, rows[i]});
    playerEntryViews_.push_back(row);
    container->AddChild(row->VisualComponent());
    if (rows[i].IsUser) currentPlayerEntryView_ = row;
  }
  // Rows are shown only once all are loaded, so they appear together. One may have been destroyed
  // during a later row's await, hence the test.
  for (const Handle<LeaderboardPlayerEntryView>& row : playerEntryViews_)
    if (row) row->Show();
  if (leaderboardTitleView)
    leaderboardTitleView->Initialize({args.Color, args.ActiveLeague.EndDate.ToLocal(), args.DateTimeProvider});
}

// Waits a single frame and not for the scroll, which goes on after the task has ended.
Task<> LeaderboardView::ShowAsync() {
  if (mainContainer) mainContainer->PlayOpenInstantly();
  TryScrollToPlayer();
  co_await NextFrame();
}

Task<> LeaderboardView::HideAsync() {
  if (!mainContainer) co_return;
  co_await WaitUntilFinished(mainContainer->PlayCloseInstantly());
}

void LeaderboardView::TryScrollToPlayer() {
  // The rows were only just added, so the layout must run before their rectangles are measured.
  Layout::UpdateAll();
  const auto entry = std::ranges::find_if(
      playerEntryViews_, [](const Handle<LeaderboardPlayerEntryView>& row) { return row && row->IsUser(); });
  // Only list rows were searched, so a player on the podium leaves the scroll where it is.
  if (entry == playerEntryViews_.end() || !scrollRect || !scrollRect->content) return;
  const Rect content = scrollRect->content->WorldRect();
  // World y grows upwards, so the top edge minus the entry's centre is its distance from the top.
  // All three lengths are in world units, as their ratio requires.
  const float target = GetNormalizedPosition(content.max.y - (*entry)->GetNode().WorldRect().Center().y,
                                             content.Height(), scrollRect->GetNode().WorldRect().Height());
  const float duration = GetScrollDuration(target);
  // Without this an earlier scroll would go on and both would set the position.
  scroll_.Kill();
  scroll_ = Tweens::Value<float>(*this, scrollRect->NormalizedPosition().y, target, duration,
                                 [scroll = scrollRect](float position) {
                                   if (scroll) scroll->SetVerticalPosition(position);
                                 })
                .SetEase(Ease::InOutQuad);
  // The target lies within 0 to 1, so the duration is at least 0.6 s and the sounds get at least
  // 0.1 s. A ScrollSoundTimeOffset of 0.6 or more would break that.
  Palefern::AudioUtils::InvokeSoundsEvenlyWithinTimeAmount(
      *this, [] { WithAudio(&AudioManager::PlayLeaderboardScrollTick); }, (*entry)->Position(),
      duration - ScrollSoundTimeOffset);
}

void LeaderboardView::UpdatePlayerProfile(const ParticipantViewData& row) {
  IPlayerEntryView* player = CurrentPlayerEntryView();
  if (!player) return;
  player->UpdateAvatar(Sprite::Find(row.AvatarPicture));
  player->UpdateName(row.Name);
}

LeaderboardPresenter::LeaderboardPresenter(Container& container)
    : participantProvider_(container.Resolve<ILeagueParticipantProvider>()),
      playerData_(container.Resolve<ILeaguesPlayerDataSaveManager>()),
      avatarProvider_(container.Resolve<ILeagueAvatarProvider>()),
      appViewSources_(container.Resolve<IAppViewSources>()),
      profileCreationPopupPresenter_(container.TryResolve<IProfileCreationPopupPresenter>()),
      infoPopupPresenter_(container.TryResolve<ILeaderboardsInfoPopupPresenter>()),
      dateTimeProvider_(container.Resolve<IDateTimeProvider>()),
      rewardTooltipPresenter_(container.Resolve<IRewardTooltipPresenter>()),
      gameplayModeLoader_(container.Resolve<IGameplayModeLoader>()),
      analytics_(container.Resolve<IQuendrixAnalytics>()),
      leaguePlayerPositionProvider_(container.Resolve<ILeaguePlayerPositionProvider>()) {}

Task<> LeaderboardPresenter::Show(ActiveLeagueData activeLeagueData) {
  const Handle self(*this);
  std::vector<ParticipantViewData> rows;
  participantProvider_->LoadParticipantData(activeLeagueData, rows);
  if (!view_) {
    const Handle<LeaderboardView> view =
        co_await appViewSources_->LeaderboardView->GetInstanceAsync(AssetScope::Transient);
    if (!self) co_return;
    view_ = view;
  }
  // Must come before InitializeAsync, which moves rows away; the payload still needs them.
  analytics_->LogScreenShown({.Name = Corvane::AnalyticEvents::ScreenShown,
                              .ScreenName = std::string(ScreenName),
                              .Subgame = analytics_->SubGame(),
                              .Payload = LeaguesAnalytics::CreateBaseLeaderboardsPayload(activeLeagueData, rows)});
  // Subscribed before the rows load, so the buttons already work during the wait.
  Subscribe();
  playerData_->SetLastSeenPositionInLeaderboardScreen(
      leaguePlayerPositionProvider_->GetPlayerPosition(activeLeagueData));
  // Close and Play set view_ to null and can run while the rows load. The local handle keeps
  // naming this view, and the test after the await skips ShowAsync if it was destroyed.
  const Handle<ILeaderboardView> view = view_;
  co_await view->InitializeAsync(
      {activeLeagueData.Color, std::move(rows), activeLeagueData, dateTimeProvider_, appViewSources_});
  if (view) co_await view->ShowAsync();
}

void LeaderboardPresenter::Subscribe() {
  view_->OnDestroyed.Subscribe(*this, [this] { Dispose(); });
  view_->CloseButtonClicked.Subscribe(*this, [this] { Close(); });
  view_->EditProfileButtonClicked.Subscribe(*this, [this] {
    Log("profile");
    if (profileCreationPopupPresenter_) profileCreationPopupPresenter_->TryEditProfile();
  });
  view_->PlayButtonClicked.Subscribe(*this, [this] { Play(); });
  view_->InfoButtonClicked.Subscribe(*this, [this] {
    Log("info");
    if (infoPopupPresenter_) infoPopupPresenter_->Show();
  });
  // Chest clicks come through one shared event and not through the view, so they must be dropped
  // explicitly when the screen goes. A chest without a reward is logged but shows no tooltip.
  ChestViewEvents::Get().Clicked.Subscribe(*this, [this](ChestView& chest) {
    Log("chest");
    if (view_ && chest.Reward())
      rewardTooltipPresenter_->ShowAsync(view_->TooltipContainer(), *chest.Reward(), Handle<Node>(chest.GetNode()));
  });
  playerData_->PlayerUpdated.Subscribe(*this, &LeaderboardPresenter::PlayerUpdated);
}

// Mirrors Subscribe: an event added there must be added here too. Without a view, only the shared
// chest event and the player data are left to release.
void LeaderboardPresenter::Unsubscribe() {
  if (view_)
    for (Event<>* event : {&view_->OnDestroyed, &view_->CloseButtonClicked, &view_->EditProfileButtonClicked,
                           &view_->PlayButtonClicked, &view_->InfoButtonClicked})
      event->Unsubscribe(*this);
  ChestViewEvents::Get().Clicked.Unsubscribe(*this);
  playerData_->PlayerUpdated.Unsubscribe(*this);
}

void LeaderboardPresenter::Log(std::string_view element) {
  analytics_->LogScreenInteraction(std::string(ScreenName), std::string(element));
}

void LeaderboardPresenter::Close() {
  Log("close");
  // Must precede the destruction: the view raises OnDestroyed as it dies, and that handler would
  // enter Dispose and destroy it a second time.
  Unsubscribe();
  if (view_) {
    view_->HideAsync();
    // ILeaderboardView does not derive from Object, so the cast goes sideways through the concrete
    // view.
    appViewSources_->LeaderboardView->DestroyInstance(dynamic_cast<Object*>(view_.Get()));
    view_ = nullptr;
  }
  DisposeTooltip();
}

void LeaderboardPresenter::Play() {
  Log("play");
  // Has to run while view_ is still set. Otherwise the view's events would keep their handlers,
  // and its later destruction would call Dispose.
  Unsubscribe();
  DisposeTooltip();
  view_ = nullptr;
  gameplayModeLoader_->EnterLastGameMode();
}

void LeaderboardPresenter::PlayerUpdated(const LeagueParticipantData& data) {
  // Only name and picture are filled in because UpdatePlayerProfile reads nothing else. The
  // picture comes from the saved avatar index, not from data.
  if (view_)
    view_->UpdatePlayerProfile(
        {.Name = data.Name, .AvatarPicture = avatarProvider_->GetAvatar(playerData_->AvatarIndex()), .IsUser = true});
}

// Serves outside callers and also a view destroyed from elsewhere, through OnDestroyed. A repeated
// call finds view_ null and destroys nothing.
void LeaderboardPresenter::Dispose() {
  Unsubscribe();
  if (view_) appViewSources_->LeaderboardView->DestroyInstance(dynamic_cast<Object*>(view_.Get()));
  view_ = nullptr;
  DisposeTooltip();
}

// The tooltip's presenter outlives every screen that shows it; closing one puts away what it showed.
void LeaderboardPresenter::DisposeTooltip() {
  if (auto* disposable = dynamic_cast<IDisposable*>(rewardTooltipPresenter_.get())) disposable->Dispose();
}

}  // namespace Kestrel::LeaderboardsModule
