/*
 * Matches the pop-up rules of the remote record against two counters and runs the pop-ups that are
 * due. App starts are counted per pop-up name and kept in the preferences; game starts are one
 * shared number held in memory. Init has to load the stored counts before IncrementAppStartCount,
 * which writes the whole map back, and pop-ups must be registered before that call to have this
 * start counted. ShowPopups follows the order in the record, not the order of registration, and
 * waits for one pop-up to finish before it asks the next.
 */
#include "kit/core/popup_manager.h"

#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/core/startup_popups.h"
#include "kit/core/storage.h"

namespace Corvane::Popups {

void Condition::Members(JsonMembers& m) {
  m("app_starts", AppStart);
  m("game_starts", GameStart);
}

void PopupTrigger::Members(JsonMembers& m) { m("conditions", Conditions); }

void PopupTriggerConfig::Members(JsonMembers& m) {
  m("order", Order);
  m("triggers", PopupTriggers);
}

PopupTriggerConfig PopupsTriggerConfigHelper::GetConfig() {
  return SDK::RemoteConfig().Get<PopupTriggerConfig>("popups").value_or(PopupTriggerConfig());
}

bool PopupsTriggerConfigHelper::CanShowPopup(const std::string& popupName, TriggerCondition condition) {
  // A name without a trigger gets an empty one from operator[], in this temporary copy only, so
  // the answer is false. With app_starts [1, 3] and game_starts [0], the counts 3 and 0 match,
  // while 2 and 0 do not.
  return std::ranges::any_of(GetConfig().PopupTriggers[popupName].Conditions, [&](const Condition& listed) {
    SDK::Logger().Info("[CRVSDK][Popups] > AppStart: {} in [{}], GameStart: {} in [{}]", condition.AppStart,
                       Join(listed.AppStart, ", "), condition.GameStart, Join(listed.GameStart, ", "));
    return std::ranges::count(listed.AppStart, condition.AppStart) &&
           std::ranges::count(listed.GameStart, condition.GameStart);
  });
}

bool Popup::IncrementAppStartCount() {
  const PopupTriggerConfig config = PopupsTriggerConfigHelper::GetConfig();
  return std::ranges::count(config.Order, Name) && config.PopupTriggers.contains(Name);
}

void PopupManager::Init() {
  appStartCountPerPopup_ = PreferencesEx::GetObject<OrderedMap<std::string, int>>(AppStartCountPrefsKey);
}

void PopupManager::RegisterPopup(std::shared_ptr<Popup> popup) { registeredPopups_[popup->Name] = popup; }

void PopupManager::RegisterStandardPopups() {
  RegisterPopup(std::make_shared<IDFAPopup>());
  RegisterPopup(std::make_shared<PushNotificationsPopup>());
  RegisterPopup(std::make_shared<PushNotificationsOptInRetryPopup>());
  RegisterPopup(std::make_shared<RateUsPopup>());
  RegisterPopup(std::make_shared<GoogleCMPPopup>());
}

void PopupManager::IncrementAppStartCount() {
  if (std::exchange(appStartIncremented_, true)) return;
  for (const auto& [name, popup] : registeredPopups_) {
    // Makes an entry of 0 even for a pop-up that does not count, and from then on SetCounts can
    // reach it.
    int& count = appStartCountPerPopup_[name];
    if (popup->IncrementAppStartCount()) {
      // Stops at the largest int, since signed overflow is undefined. A pop-up that neither counts
      // nor resets keeps its old number.
      if (count < std::numeric_limits<int>::max()) ++count;
      popup->LogAppStartIncremented(count);
    } else if (popup->ResetAppStartCount()) {
      count = 0;
    }
  }
  PreferencesEx::SetObject(AppStartCountPrefsKey, appStartCountPerPopup_);
}

Task<> PopupManager::ShowPopups(std::string source) {
  // A copy, so values applied while a pop-up is open cannot change the list under the loop.
  const std::vector<std::string> order = PopupsTriggerConfigHelper::GetConfig().Order;
  const Logging::ILogger& log = SDK::Logger();
  log.Info("[CRVSDK][Popups] ShowPopups(\"{}\")", source);
  log.Info("[CRVSDK][Popups] Registered popups: {}",
           Join(registeredPopups_, ", ", [](const auto& entry) { return entry.first; }));
  log.Info("[CRVSDK][Popups] Popup order: {}", Join(order, ", "));

  for (const std::string& name : order) {
    // Shared ownership keeps the pop-up alive across the wait, even if another of the same name
    // replaces it meanwhile.
    const std::shared_ptr<Popup> popup = registeredPopups_.ValueOr(name, nullptr);
    if (!popup) {
      log.Info("[CRVSDK][Popups] Popup \"{}\" not registered", name);
      continue;
    }
    log.Info("[CRVSDK][Popups] ShouldShow \"{}\"", name);
    // Both counts are read here and not before the loop, so a change made during an earlier pop-up
    // holds for the later ones.
    const bool isDue = popup->ShouldShow({appStartCountPerPopup_.ValueOr(name, 0), gameStartCount_});
    log.Info("[CRVSDK][Popups] > Result: {}", ToText(isDue));
    if (isDue) co_await popup->Show(source);
  }
}

void PopupManager::SetCounts(int newValue, bool ofIdfa) {
  for (auto& [name, count] : appStartCountPerPopup_)
    if ((name == "IDFA") == ofIdfa) count = newValue;
  PreferencesEx::SetObject(AppStartCountPrefsKey, appStartCountPerPopup_);
}

}  // namespace Corvane::Popups
