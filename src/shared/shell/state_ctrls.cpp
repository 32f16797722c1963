/*
 * Polls the back key each frame and reacts to scene starts and app state changes, with AppState
 * and Input as the shared state through which these otherwise separate components work.
 */
#include "shared/shell/state_ctrls.h"

#include "shared/content/asset_bundle_state.h"
#include "shared/services/logger.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel {

void SetAppStateOnInputCtrl::Update() {
  if (!Input::Get().backPressed || InputBlockerState::HardwareInputBlocked()) return;
  // UsesConditions is asked first, so an empty filter can't block the key, whatever IsConditionMet
  // says of it.
  const bool forbidden = forbiddingConditions.UsesConditions() && forbiddingConditions.IsConditionMet();
  if (stateModeConditions.IsConditionMet() && !forbidden) TriggerStateChange();
}

void SetAppStateOnStartCtrl::OnStart() {
  // The reference makes the exchange clear AppState itself, so a forced state is used once and
  // doesn't leak into a later start.
  if (std::string& forced = AppState::Get().ForcedState; useForcedValue && !forced.empty())
    state = std::exchange(forced, "");
  TriggerStateChange();
}

void TriggerPopupSequenceOnStartCtrl::OnStart() {
  PopupSequenceCtrl::GetPopupSequenceCtrl().TryTriggerPopupSequence(state);
}

void TriggerEventOnInputCtrl::Update() {
  if (Input::Get().backPressed && stateModeConditions.IsConditionMet()) callback.Raise();
}

void TriggerEventOnStateChangeCtrl::OnEnable() {
  Listen(this, AppState::Context(context).StateChanged, &TriggerEventOnStateChangeCtrl::OnStateChanged);
}

void TriggerEventOnStateChangeCtrl::OnStart() {
  if (triggerOnStart) OnStateChanged();
}

void TriggerEventOnStateChangeCtrl::OnStateChanged() {
  // One of the two events is raised on each call, even if the match is unchanged; with no
  // matchingStates it is the second.
  const bool matches = std::ranges::count(matchingStates, AppState::GetState(context)) > 0;
  (matches ? matchingEventHandler : notMatchingEventHandler).Raise();
}

void AppLifecycleEventCtrl::OnCreate() { AssetBundleState::UnloadBundles(); }
void AppLifecycleEventCtrl::OnDisable() { AssetBundleState::UnloadBundles(); }

void AppFocusHandlerCtrl::OnPause(bool paused) {
  ZentrioLogger::Log("[OnApplicationPause] pauseStatus: " + ToText(paused), LogContext::AppModule);
}

}  // namespace Kestrel
