/*
 * Runs two league pop-ups from the view's opening to its removal. Both views inherit one base,
 * which drives an animation container and readies it on demand. The start presenter is woken by a
 * state change, shows a view it already holds and, when continue is tapped, waits for the closing
 * animation before changing the state. The info presenter fetches its view asynchronously, keeps
 * it while it is open and gives it back to its source afterwards. Both presenters check after a
 * wait that they still exist, because the view or the presenter can go away in the meantime.
 */
#include "meta/leagues/views/start_popup.h"

#include "kit/ui/asset_source.h"
#include "meta/leagues/players/league_analytics.h"
#include "meta/leagues/views/entry_views.h"
#include "shared/services/analytics_services.h"
#include "shared/shell/app_state.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/ui_helpers.h"

namespace Kestrel::LeaderboardsModule {

using Corvane::Ui::AssetScope;

// Called from creation, ticking, showing and hiding, so whichever comes first initialises the
// container, and the flag keeps the later calls from doing it again. A container assigned after
// creation is picked up by the next call.
bool LeaguePopupView::Prepare() {
  if (!mainContainer) return false;
  if (!prepared_) mainContainer->Initialize();
  prepared_ = true;
  return true;
}

void LeaguePopupView::Update() {
  if (Prepare()) mainContainer->Tick(Time::Get().delta);
}

void LeaguePopupView::Show() {
  if (Prepare()) mainContainer->PlayOpenInstantly();
}

Task<> LeaguePopupView::HideAsync() {
  const Handle<Corvane::Ui::Sequence> closing = Prepare() ? mainContainer->PlayCloseInstantly() : nullptr;
  co_await WaitUntilFinished(closing);
}

void LeaderboardsStartPopupView::InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args) {
  if (leaderboardTitleView) leaderboardTitleView->Initialize(args);
  for (const Handle<GradientMappingController>& tint : gradientMappingControllers)
    if (tint) tint->SetColor(args.Color);
  // The description names the league in its own colour: the parameter carries the colour as text,
  // built with the optional tag, which may be null here.
  if (descriptionLocalizationParamsManager)
    descriptionLocalizationParamsManager->SetParameter(
        {"LEADERBOARD_COLOUR", ColourParameter(args.Color, addColorTag.Get())});
}

void LeaderboardsStartPopupPresenter::Construct(std::shared_ptr<IAppStateMachine> popups,
                                                std::shared_ptr<ILeaderboardTitleArgsProvider> titleArgs,
                                                std::shared_ptr<ILeagueManager> manager,
                                                std::shared_ptr<IQuendrixAnalytics> analytics,
                                                std::shared_ptr<ILeaguesAnalytics> leaguesAnalytics) {
  popups_ = std::move(popups);
  titleArgs_ = std::move(titleArgs);
  manager_ = std::move(manager);
  analytics_ = std::move(analytics);
  leaguesAnalytics_ = std::move(leaguesAnalytics);
}

void LeaderboardsStartPopupPresenter::Inject(Container& container) {
  Construct(container.Resolve<IAppStateMachine>(), container.Resolve<ILeaderboardTitleArgsProvider>(),
            container.Resolve<ILeagueManager>(), container.Resolve<IQuendrixAnalytics>(),
            container.Resolve<ILeaguesAnalytics>());
}

void LeaderboardsStartPopupPresenter::OnEnable() {
  // The services have to be in place before the component is enabled; without the state machine
  // there is nothing to listen to, and the pop-up would not react to its state.
  if (!popups_) return;
  Listen(this, popups_->AppStateChanged, [this](const std::string& state) {
    if (state == PopupName) Show();
  });
}

void LeaderboardsStartPopupPresenter::OnDisable() {
  if (view) view->ContinueButtonClicked.Unsubscribe(*this);
}

// The start is logged here just for a league with no completion data before it. With completion
// data nothing is logged; with neither completion data nor an active league nothing is logged
// either, but the pop-up still opens.
void LeaderboardsStartPopupPresenter::Show() {
  // After an earlier league the start was logged as this one was made.
  if (!manager_->TryLoadCompletionData())
    if (const std::optional<ActiveLeagueData> league = manager_->LoadActiveLeague())
      leaguesAnalytics_->LogEventStart(league->EventId, league->ConfigRef);
  analytics_->LogScreenShown({.ScreenName = std::string(ScreenName), .Subgame = analytics_->SubGame()});
  view->GetNode().SetActive(true);
  // Showing again without a close in between would otherwise leave two handlers, and one tap would
  // log and close twice.
  view->ContinueButtonClicked.Unsubscribe(*this);
  view->ContinueButtonClicked.Subscribe(*this, [this] {
    analytics_->LogScreenInteraction(std::string(ScreenName), "continue");
    Close();
  });
  view->InitializeTitleView(titleArgs_->GetTitleArgsForActiveEvent());
  view->Show();
  manager_->StartCurrentLeague();
}

// Unsubscribing before the wait makes a second tap during the closing animation do nothing. The
// component may be destroyed while it waits, so its members are touched again only after the
// handle has been checked; the view is checked separately, since it can go on its own.
Task<> LeaderboardsStartPopupPresenter::Close() {
  const Handle self(*this);
  view->ContinueButtonClicked.Unsubscribe(*this);
  co_await view->HideAsync();
  if (!self) co_return;
  if (view) view->GetNode().SetActive(false);
  popups_->ChangeState(PopupSequenceCtrl::EmptyStateName);
}

void LeaderboardsInfoPopupView::InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args) {
  if (leaderboardTitleView) leaderboardTitleView->Initialize(args);
}

LeaderboardsInfoPopupPresenter::LeaderboardsInfoPopupPresenter(Container& container)
    : LeaderboardsInfoPopupPresenter(container.Resolve<IAppViewSources>(),
                                     container.Resolve<ILeaderboardTitleArgsProvider>(),
                                     container.Resolve<IQuendrixAnalytics>()) {}

// A view that is still held is used again rather than fetched a second time. The liveness token is
// taken before the wait because the presenter may be gone when the view arrives, and then no
// member may be touched.
Task<> LeaderboardsInfoPopupPresenter::Show() {
  const Liveness alive = GetLiveness();
  if (!view_) {
    const Handle<LeaderboardsInfoPopupView> made =
        co_await views_->LeaderboardsInfoPopupView->GetInstanceAsync(AssetScope::Transient);
    if (!alive) co_return;
    view_ = made;
  }
  analytics_->LogScreenShown({.ScreenName = std::string(ScreenName), .Subgame = analytics_->SubGame()});
  // Clears the handlers of an earlier Show on the same view, so that each event is answered once.
  Unsubscribe();
  // A view destroyed from outside is just forgotten, not handed to DestroyInstance, and the next
  // Show fetches a new one.
  view_->OnDestroyed.Subscribe(*this, [this] {
    Unsubscribe();
    view_ = {};
  });
  view_->CloseButtonClicked.Subscribe(*this, [this] { Close(); });
  view_->InitializeTitleView(titleArgs_->GetTitleArgsForActiveEvent());
  view_->Show();
}

// Remembers which view it is closing, because view_ may change during the wait. If that view was
// destroyed and another Show has put a new one in its place, the two differ and the new view is
// left alone.
Task<> LeaderboardsInfoPopupPresenter::Close() {
  const Liveness alive = GetLiveness();
  Unsubscribe();
  const Handle<ILeaderboardsInfoPopupView> closing = view_;
  if (closing) co_await closing->HideAsync();
  if (alive && closing == view_) Release();
}

void LeaderboardsInfoPopupPresenter::Unsubscribe() {
  if (!view_) return;
  view_->OnDestroyed.Unsubscribe(*this);
  view_->CloseButtonClicked.Unsubscribe(*this);
}

// Both callers unsubscribe first, so destroying the view does not come back through the
// OnDestroyed handler. The view is held by its interface, which is not an Object, hence the cast
// across to the type the source takes.
void LeaderboardsInfoPopupPresenter::Release() {
  if (view_) views_->LeaderboardsInfoPopupView->DestroyInstance(dynamic_cast<Object*>(view_.Get()));
  view_ = {};
}

void LeaderboardsInfoPopupPresenter::Dispose() {
  Unsubscribe();
  Release();
}

}  // namespace Kestrel::LeaderboardsModule
