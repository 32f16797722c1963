/*
 * Keeps the list of active input blockers and, from it, two sets of keys: those that stop touches
 * and those that stop hardware input. Features switch a blocker on and off through the command or
 * an InputBlock, which end in Register or Unregister; a change of the touch set is passed on to
 * the context "input-blocker". Init starts a loop that ages the list and unregisters what has
 * passed its limit. A button handler reports presses along with the keys active at that moment.
 */
#include "shared/shell/input_blockers.h"

#include "engine/core/strings.h"
#include "engine/json/json.h"
#include "engine/ui/button.h"
#include "kit/analytics/analytics.h"
#include "kit/core/sdk.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"

namespace Kestrel {

std::vector<std::string> InputBlockerState::GetAllActiveInputBlockerKeys(bool touchBlockers, bool hardwareBlockers) {
  std::vector<std::string> keys;
  for (const auto& [blocker, timer] : Get().RegisteredBlockers)
    if ((touchBlockers && blocker.BlocksTouchState) || (hardwareBlockers && blocker.BlocksHardwareState))
      keys.push_back(blocker.InputBlockerKey);
  return keys;
}

void InputBlockerState::RegisterInputBlocker(const InputBlocker& blocker, bool enabled) {
  if (enabled)
    Get().Register(blocker);
  else
    Get().Unregister(blocker.InputBlockerKey);
  Get().RefreshCrashMetadata();
}

// A known key keeps its stored blocker, limit included, and only its timer starts again: a limit
// of 5 renewed at 4.5 allows another 5.
void InputBlockerState::Register(const InputBlocker& blocker) {
  const std::string& key = blocker.InputBlockerKey;
  const auto known = std::ranges::find(RegisteredBlockers, key, [](auto& in) { return in.blocker.InputBlockerKey; });
  if (known == RegisteredBlockers.end())
    RegisteredBlockers.push_back({blocker});
  else
    known->currentTimer = 0;
  if (blocker.BlocksHardwareState) hardwareInputBlockingList_.insert(key);
  // insert().second is true only for a key that was not yet in the set, so renewing a blocker does
  // not run the state command again.
  if (blocker.BlocksTouchState && touchInputBlockingList_.insert(key).second) RefreshInputBlockerState();
}

// An unknown key is harmless, since each erase then finds nothing. The key must not refer to a
// string inside RegisteredBlockers, because erasing would change or destroy it before the two sets
// are searched. The context turns "off" only when the last touch key has gone.
void InputBlockerState::Unregister(const std::string& key) {
  std::erase_if(RegisteredBlockers, [&](auto& instance) { return instance.blocker.InputBlockerKey == key; });
  hardwareInputBlockingList_.erase(key);
  touchInputBlockingList_.erase(key);
  RefreshInputBlockerState();
}

void InputBlockerState::RefreshInputBlockerState() const {
  ChangeAppStateCmd::Execute("input-blocker", touchInputBlockingList_.empty() ? "off" : "on");
}

void InputBlockerState::RefreshCrashMetadata() const {
  std::string text;
  for (const auto& [blocker, timer] : RegisteredBlockers)
    text += fmt::format("InputBlocker: {}, TouchInputBlocked: {}, HardwareInputBlocked: {} \n", blocker.InputBlockerKey,
                        ToText(blocker.BlocksTouchState), ToText(blocker.BlocksHardwareState));
  Corvane::SDK::SetCrashMetadata("InputBlocker", text);
}

Routine InputBlockerState::CheckInputBlockerState() {
  for (;;) {
    co_await Seconds(SECONDS_BETWEEN_CHECKS);
    // The watchdog must outlive a listener of "input-blocker" that throws.
    Guarded([&] { CheckInputBlockers(); });
  }
}

// Time is counted in whole checks of 0.5: a limit of 1 is reached at the second check, which can
// come little more than half a second after registration.
void InputBlockerState::CheckInputBlockers() {
  // Keys are copied out first because Unregister erases from the list that the loop walks.
  std::vector<std::string> overdue;
  for (auto& [blocker, timer] : RegisteredBlockers)
    if ((timer += SECONDS_BETWEEN_CHECKS) >= blocker.MaxExpectedLength) overdue.push_back(blocker.InputBlockerKey);
  for (const std::string& key : overdue) {
    ZentrioLogger::LogError("InputBlocker has exceeded time limit allowed. This is quite bad. InputBlockerKey: " + key);
    CrashlyticsLogExceptionCmd::Execute(
        std::runtime_error("InputBlocker has exceeded time limit allowed. InputBlockerKey: " + key));
    // If a listener throws here, the remaining overdue keys keep their timers and are found again
    // at the next check.
    Unregister(key);
  }
}

void SetGlobalInputBlockerActiveStateCmd::Execute(const InputBlockerState::InputBlocker& inputBlocker, bool enabled) {
  // This applies to switching off too, so a release must carry a limit as well as the key.
  if (inputBlocker.InputBlockerKey.empty() || Approximately(inputBlocker.MaxExpectedLength, 0)) return;
  InputBlockerState::RegisterInputBlocker(inputBlocker, enabled);
}

// Blocks with equal keys share one entry, so the first Dispose releases them all.
InputBlock::InputBlock(std::string key, float length) : inputBlocker_{std::move(key), length} {
  SetGlobalInputBlockerActiveStateCmd::Execute(inputBlocker_, true);
}

void InputBlockerPressedAnalyticsCtrl::OnCreate() {
  if (inputBlockerButton) inputBlockerButton->OnClick(*this, &InputBlockerPressedAnalyticsCtrl::OnInputBlockerPressed);
}

void InputBlockerPressedAnalyticsCtrl::OnInputBlockerPressed() {
  Json payload = JsonObject{{"input_blocker_type", inputBlockerType == InputBlockerType::Global ? "Global" : "Normal"}};
  if (!inputBlockerIdentifier.empty()) payload.Set("input_blocker_identifier", inputBlockerIdentifier);
  for (const std::string& key : InputBlockerState::GetAllActiveInputBlockerKeys(true, true))
    payload.Edit("input_blockers_active").Add(key);
  Corvane::SDK::Analytics().LogEvent(
      {.Name = "Screen_Interaction", .ScreenName = "input_blocker", .Payload = payload.Entries()});
}

}  // namespace Kestrel
