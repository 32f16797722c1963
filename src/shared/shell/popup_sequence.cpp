#include "shared/shell/popup_sequence.h"

#include "engine/di/lifetime_scope.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// Other screens wait for the walk to end, so a candidate that fails is only skipped.
template <class T>
T AskOrSkip(const std::function<T()>& question) {
  T answer{};
  Guarded([&] { answer = question(); });
  return answer;
}

}  // namespace

std::vector<PopupInASequence> PopupSequenceProvider::GetPopupsForAppState(std::string_view state) {
  const auto found = popups_.find(state);
  return found == popups_.end() ? std::vector<PopupInASequence>() : found->second;
}

IPopupSequenceCtrl& PopupSequenceCtrl::GetPopupSequenceCtrl() {
  return *LifetimeScope::Root().Resolve<IPopupSequenceCtrl>();
}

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
  if (holdWhile && holdWhile()) return;
  Walk(popupSequenceProvider_->GetPopupsForAppState(newState));
}

bool PopupSequenceCtrl::PopupSequenceWillRunOnState(const std::string& state) {
  return std::ranges::any_of(popupSequenceProvider_->GetPopupsForAppState(state), [](const PopupInASequence& popup) {
    return AskOrSkip(popup.Turns) > 0 && AskOrSkip(popup.ShouldShow);
  });
}

Routine PopupSequenceCtrl::Walk(std::vector<PopupInASequence> popups) {
  PopupSequenceShowing = true;
  co_await EndOfFrame();
  SwitchObjects(true);
  for (const PopupInASequence& popup : popups)
    for (int turns = AskOrSkip(popup.Turns); turns > 0; --turns) {
      if (!AskOrSkip(popup.ShouldShow)) continue;
      waitingForPopupToClose_ = true;
      popupsStateMachine_->ChangeState(popup.UniquePopupName);
      ZentrioLogger::Log(" Showing " + popup.UniquePopupName, LogContext::Popups);
      co_await While([this] { return waitingForPopupToClose_; });
      popupsStateMachine_->ChangeState(EmptyStateName);
      ZentrioLogger::Log(" Closed " + popup.UniquePopupName, LogContext::Popups);
    }
  SwitchObjects(false);
  PopupSequenceShowing = false;
}

void PopupSequenceCtrl::SwitchObjects(bool on) const {
  for (const Handle<Node>& node : objectsToEnableDuringPopupSequence)
    if (node) node->SetActive(on);
}

}  // namespace Kestrel
