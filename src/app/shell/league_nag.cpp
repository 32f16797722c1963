/*
 * Ties the league's state to its button in the lobby. SetupNag() loads the active league and
 * builds the model that the generic view draws and whose click action leads to OnClick(). Later
 * league events change only the mark in that model and redraw the view. The unlocking and the
 * count of gained tiles are animations offered to others through two registries. Until SetupNag()
 * has first found a league there is no model, and the event handlers do nothing.
 */
#include "app/shell/league_nag.h"

#include "kit/analytics/names.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel::LeaderboardsModule {

using Data::UnlockConditionEnum;

void LeaderboardsNagView::OnRefreshView() {
  if (!model_) return;
  for (const Handle<GradientMappingController>& controller : gradientMappingControllers)
    if (controller) controller->SetColor(model_->TileColor);
}

void LeaderboardsNagView::OnSetupUnlockedState() {
  if (model_ && positionText) positionText->text = std::to_string(model_->Position);
}

// The base constructor has set baseNagView by the time the last two members read it. The cast
// gives null when the button's specific part is missing or of another class, so leagueView_ is
// tested before use.
LeaderboardsNagPresenter::LeaderboardsNagPresenter(Container& container)
    : BaseNagPresenter(container),
      leagueManager_(container.Resolve<ILeagueManager>()),
      evaluator_(container.Resolve<IUnlockConditionEvaluator>()),
      state_(container.Resolve<ILeagueStateProvider>()),
      participants_(container.Resolve<ILeagueParticipantProvider>()),
      exclamationMark_(container.Resolve<ILeaguesExclamationMarkStateProvider>()),
      flow_(container.Resolve<ILeaderboardsNagFlowProvider>()),
      leaderboard_(container.Resolve<ILeaderboardPresenter>()),
      profilePopup_(container.TryResolve<IProfileCreationPopupPresenter>()),
      nagData_(container.Resolve<ISavedValue<LeaderboardNagData>>()),
      ftueRegistry_(container.Resolve<IRegistry<std::shared_ptr<ILeaderboardsNagFtueAnimatable>>>()),
      accumulationRegistry_(container.Resolve<IRegistry<std::shared_ptr<ILeaderboardsNagAccumulationAnimatable>>>()),
      popups_(container.Resolve<IPopupSequenceCtrl>()),
      analytics_(container.Resolve<IQuendrixAnalytics>()),
      clock_(container.Resolve<IDateTimeProvider>()),
      nagManager_(container.Resolve<NagManager>()),
      leagueView_(dynamic_cast<LeaderboardsNagView*>(baseNagView->nagSpecificView.Get())),
      tooltip_(baseNagView->GetNode().Find<NagTooltip>(Search::IncludeInactive)) {}

std::shared_ptr<ILeaderboardsNagFtueAnimatable> LeaderboardsNagPresenter::AsFtue() {
  // Shares ownership of the presenter but points at this one interface. Pointers from separate
  // calls compare equal, so Unsubscribe() can name the same listener that Subscribe() registered.
  return {shared_from_this(), static_cast<ILeaderboardsNagFtueAnimatable*>(this)};
}

std::shared_ptr<ILeaderboardsNagAccumulationAnimatable> LeaderboardsNagPresenter::AsAccumulation() {
  return {shared_from_this(), static_cast<ILeaderboardsNagAccumulationAnimatable*>(this)};
}

void LeaderboardsNagPresenter::Subscribe() {
  leagueManager_->LeagueEnded.Subscribe(*this, &LeaderboardsNagPresenter::LeagueEnded);
  ftueRegistry_->Register(AsFtue());
  accumulationRegistry_->Register(AsAccumulation());
  exclamationMark_->OnExclamationMarkEnabledChanged.Subscribe(*this, &LeaderboardsNagPresenter::ExclamationMarkChanged);
}

// Must run while a shared_ptr still owns the presenter: AsFtue() and AsAccumulation() call
// shared_from_this(), which throws once the last owner is gone, as in a destructor.
void LeaderboardsNagPresenter::Unsubscribe() {
  leagueManager_->LeagueEnded.Unsubscribe(*this);
  ftueRegistry_->Unregister(AsFtue());
  accumulationRegistry_->Unregister(AsAccumulation());
  exclamationMark_->OnExclamationMarkEnabledChanged.Unsubscribe(*this);
}

void LeaderboardsNagPresenter::SetupNag() {
  // Comes first because the model below copies the result.
  exclamationMark_->EvaluateExclamationMark();
  league_ = leagueManager_->LoadActiveLeague();
  if (!league_) return;
  // Until the unlocking has been shown once, the button is built as locked even if the condition
  // is met; Animate() then unlocks it before the player's eyes.
  const bool shown = nagData_->Value() && nagData_->Value()->WasNagUnlockingShown;
  nagModel_ = std::make_shared<NagModel>(NagModel{
      .DateTimeProvider = clock_,
      .OnClickAction = [this] { OnClick(); },
      .IsUnlocked = evaluator_->IsUnlocked(*league_) && shown,
      .IsExclamationMarkEnabled = exclamationMark_->IsExclamationMarkEnabled(),
      .CurrentProgressUnlockValue = evaluator_->GetProgress(*league_),
      .TargetProgressUnlockValue = league_->UnlockValue,
      .EndTime = league_->EndDate.ToLocal(),
      .NagPosition = nagManager_->GetNagPosition(LiveOpsEventType::LeaderBoards),
  });
  baseNagView->SetupModel(nagModel_);
  std::vector<ParticipantViewData> rows;
  participants_->LoadParticipantData(*league_, rows);
  // A player without a row among the participants gets place 0.
  const auto user = std::ranges::find_if(rows, &ParticipantViewData::IsUser);
  if (leagueView_) leagueView_->SetupModel({user != rows.end() ? user->LeaguePosition : 0, league_->Color});
  RefreshTooltip();
}

void LeaderboardsNagPresenter::RefreshTooltip() {
  if (!league_ || !tooltip_) return;
  // For games played the tooltip tells how many are left: with 10 needed and 4 played it says 6.
  // Other conditions show the full value. The side is asked for anew each time, since NagManager
  // answers Left until the button is in its list, which happens after the view is made.
  const bool games = league_->UnlockCondition == UnlockConditionEnum::NumberOfGamesPlayed;
  tooltip_->Refresh(league_->UnlockCondition, nagManager_->GetNagPosition(LiveOpsEventType::LeaderBoards),
                    games ? league_->UnlockValue - evaluator_->GetProgress(*league_) : league_->UnlockValue);
}

void LeaderboardsNagPresenter::OnClick() {
  if (!nagModel_->IsUnlocked) {
    analytics_->LogScreenInteraction("Lobby", "locked_leaderboard");
    if (tooltip_) tooltip_->Show();
    return;
  }
  if (!state_->IsLeagueInProgress()) return;
  if (!state_->HasEnded()) {
    // A second tap while the first still opens is lost.
    if (openLeaguesScreenTask_ && !openLeaguesScreenTask_.IsDone()) return;
    openLeaguesScreenTask_ = OpenLeaderboard();
    return;
  }
  // Reached only while the league counts both as in progress and as ended. A pop-up sequence that
  // is already showing is left alone.
  if (!popups_->PopupSequenceShowing) popups_->TryTriggerPopupSequence(PopupSequenceProvider::LeaguesEndNagKey);
}

Task<> LeaderboardsNagPresenter::OpenLeaderboard() {
  // The presenter may be destroyed while the profile pop-up is open, so the handle is tested after
  // that wait, before a member is used.
  const Handle self(*this);
  analytics_->LogScreenInteraction("Lobby", "leaderboard_button", "leaderboard_button");
  if (flow_->ShouldOpenProfileCreationPopup() && profilePopup_) {
    const bool saved = co_await profilePopup_->TryEditProfile();
    if (!self || !saved) co_return;
  }
  // Loaded again, not taken from league_, because the league may have changed since the button was
  // set up.
  const std::optional<ActiveLeagueData> league = leagueManager_->LoadActiveLeague();
  if (!league) co_return;
  // Switched off again on both ways out, after an exception too, or the blocker would stay on.
  // Switching it off uses no member, so it also works if the presenter went away during the wait.
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, true);
  try {
    co_await leaderboard_->Show(*league);
  } catch (...) {
    SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, false);
    throw;
  }
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, false);
}

void LeaderboardsNagPresenter::LeagueEnded() {
  // A mark that is already on needs no new evaluation.
  if (!nagModel_ || !state_->IsStarted() || nagModel_->IsExclamationMarkEnabled) return;
  exclamationMark_->EvaluateExclamationMark();
  // Read back here, so the button is redrawn whether or not the evaluation raised the change
  // event.
  nagModel_->IsExclamationMarkEnabled = exclamationMark_->IsExclamationMarkEnabled();
  baseNagView->UpdateView();
}

void LeaderboardsNagPresenter::ExclamationMarkChanged(bool enabled) {
  if (!nagModel_) return;
  nagModel_->IsExclamationMarkEnabled = enabled;
  baseNagView->UpdateView();
}

Task<> LeaderboardsNagPresenter::Animate() {
  const Handle self(*this);
  if (!nagModel_) co_return;
  // The two flags together make UpdateView() play the change from locked to unlocked instead of
  // the plain unlocked state.
  nagModel_->IsUnlocked = nagModel_->IsFirstUnlock = true;
  baseNagView->SetupModel(nagModel_);
  baseNagView->UpdateView();
  analytics_->LogScreenShown({.Name = Corvane::AnalyticEvents::ScreenShown,
                              .ScreenName = "Lobby",
                              .ArgumentValue = "leaderboard_button_ftue",
                              .Subgame = "leaderboard_button_ftue"});
  // UpdateView() has just started this sequence; when there is none, the animation ends here.
  if (const Handle<Corvane::Ui::Sequence> sequence = baseNagView->CurrentNagStateSequence())
    co_await WaitUntilFinished(sequence);
}

Task<> LeaderboardsNagPresenter::Animate(int numberOfTiles) { return baseNagView->AnimateAccumulations(numberOfTiles); }

}  // namespace Kestrel::LeaderboardsModule
