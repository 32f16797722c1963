/*
 * Turns a moment of the game into an ordered list of pop-up candidates and walks it, one pop-up at
 * a time. The provider builds the list; the controller asks each candidate for its number of turns
 * and then, at each turn, whether to show. To show one it writes the name to the pop-up state
 * machine and waits until the listener set up in OnEnable sees "empty". The walk and the forecast
 * in PopupSequenceWillRunOnState ask the same questions through AskOrSkip.
 */
#include "shared/shell/popup_sequence.h"

#include "app/services/review_us.h"
#include "engine/di/lifetime_scope.h"
#include "gameplay/session/tutorial_state.h"
#include "liveops/game/live_ops_service.h"
#include "meta/journey/chests/chest_open_popup.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

bool Never() { return false; }

// One turn for each creative that the service holds as the walk reaches it, while it holds any.
PopupInASequence LiveOpsCreativePopup() {
  // The service is resolved at each question, so building the list does not need it yet.
  const auto creatives = [] { return LifetimeScope::Root().Resolve<ILiveOpsService>()->Creatives().size(); };
  return {"liveopscreative", [creatives] { return creatives() > 0; },
          [creatives] { return static_cast<int>(creatives()); }};
}
// One turn for each pending chest, while any is pending.
PopupInASequence ChestOpenPopup() {
  const auto counter = [] { return LifetimeScope::Root().Resolve<IPendingChestsCounter>(); };
  return {"chest_open", [counter] { return counter()->HasAnyPendingChest(); },
          [counter] { return counter()->GetPendingChestsNumber(); }};
}
// TODO(leagues): the conditions of these four.
PopupInASequence LeaderboardNagFtuePopup() { return {"leaderboards_nag_ftue", Never}; }
PopupInASequence LeaguesNagAccumulationPopup() { return {"leaderboards_nag_accumulation", Never}; }
PopupInASequence LeaguesEndPopup() { return {"leaguesend", Never}; }
PopupInASequence LeaguesStartPopup() { return {"leagues_start", Never}; }
PopupInASequence ReviewUsPopup() { return {"reviewus", ReviewUsState::WillShowReview}; }

// Other screens wait for the walk to end, so a candidate that fails is only skipped.
template <class T>
T AskOrSkip(const std::function<T()>& question) {
  // The default is false for a condition and 0 for a number of turns, so a question that throws
  // counts as a no.
  T answer{};
  Guarded([&] { answer = question(); });
  return answer;
}

}  // namespace

std::vector<PopupInASequence> PopupSequenceProvider::GetPopupsForAppState(std::string_view state) {
  if (state == MainMenuStateKey)
    return {LiveOpsCreativePopup(), LeaderboardNagFtuePopup(), LeaguesNagAccumulationPopup(),
            LeaguesEndPopup(),      ChestOpenPopup(),          LeaguesStartPopup()};
  if (state == GameStateKey) return {LiveOpsCreativePopup()};
  if (state == GameEndStateKey) return {ChestOpenPopup(), ReviewUsPopup()};
  if (state == LeaguesEndNagKey) return {LeaguesEndPopup(), ChestOpenPopup(), LeaguesStartPopup()};
  return {};
}

IPopupSequenceCtrl& PopupSequenceCtrl::GetPopupSequenceCtrl() {
  return *LifetimeScope::Root().Resolve<IPopupSequenceCtrl>();
}

// Must run before OnEnable, which already listens to the state machine.
void PopupSequenceCtrl::Inject(Container& container) {
  popupsStateMachine_ = container.Resolve<IAppStateMachine>();
  popupSequenceProvider_ = container.Resolve<IPopupSequenceProvider>();
}

void PopupSequenceCtrl::OnEnable() {
  Listen(this, popupsStateMachine_->AppStateChanged, [this](const std::string& state) {
    if (state == EmptyStateName) waitingForPopupToClose_ = false;
  });
}

void PopupSequenceCtrl::OnStart() {
  SwitchObjects(false);
  popupsStateMachine_->ChangeState(EmptyStateName);
}

void PopupSequenceCtrl::TryTriggerPopupSequence(const std::string& newState) {
  if (TutorialState::Get().IsTutorialGame) return;
  Walk(popupSequenceProvider_->GetPopupsForAppState(newState));
}

// The answer holds only for the moment of asking, since Walk puts both questions again.
bool PopupSequenceCtrl::PopupSequenceWillRunOnState(const std::string& state) {
  return std::ranges::any_of(popupSequenceProvider_->GetPopupsForAppState(state), [](const PopupInASequence& popup) {
    return AskOrSkip(popup.Turns) > 0 && AskOrSkip(popup.ShouldShow);
  });
}

// Takes the list by value because the coroutine still reads it long after the caller's temporary
// has gone.
Routine PopupSequenceCtrl::Walk(std::vector<PopupInASequence> popups) {
  PopupSequenceShowing = true;
  co_await EndOfFrame();
  SwitchObjects(true);
  // The number of turns is fixed on reaching a candidate, but the condition is asked each time:
  // with 3 turns and nothing left after 2, the third is passed over without a wait.
  for (const PopupInASequence& popup : popups)
    for (int turns = AskOrSkip(popup.Turns); turns > 0; --turns) {
      if (!AskOrSkip(popup.ShouldShow)) continue;
      // Must be set before the state changes: a pop-up that returns to "empty" during ChangeState
      // would otherwise have its signal overwritten, and the walk would not go on.
      waitingForPopupToClose_ = true;
      popupsStateMachine_->ChangeState(popup.UniquePopupName);
      ZentrioLogger::Log(" Showing " + popup.UniquePopupName, LogContext::Popups);
      co_await While([this] { return waitingForPopupToClose_; });
      popupsStateMachine_->ChangeState(EmptyStateName);
      ZentrioLogger::Log(" Closed " + popup.UniquePopupName, LogContext::Popups);
    }
  // Reached also when no candidate was shown, so the objects and the flag are reset after an empty
  // list too.
  SwitchObjects(false);
  PopupSequenceShowing = false;
}

void PopupSequenceCtrl::SwitchObjects(bool on) const {
  for (const Handle<Node>& node : objectsToEnableDuringPopupSequence)
    if (node) node->SetActive(on);
}

}  // namespace Kestrel
