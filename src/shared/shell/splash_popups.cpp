/*
 * Registers the start-up pop-ups with the shared PopupManager, and later decides when the splash
 * may stop waiting and ask that manager to show them. The end of the start-up call, its failure, a
 * lost connection and a timer all lead to ContinueLoading, where didLoad_ lets one of them
 * through. From there a forced update changes the app state and ends the run; otherwise
 * onPopupsShown follows the pop-ups.
 */
#include "shared/shell/splash_popups.h"

#include "kit/core/data_regulations.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "platform/device.h"
#include "shared/content/network_state.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/consent_ctrls.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {
namespace {

using Corvane::SDK;
using Corvane::Popups::PopupManager;

constexpr double kLongestWait = 2;

// The timer can lead here before the call has ended, so IsDone is tested before Result is read. A
// pending call, an unreachable network or an answer without an update all count as no forced
// update.
bool IsForcedUpdateRequired() {
  const auto call = SDK::GameServer().InitCallTask();
  if (!Platform::Device::IsNetworkReachable() || !call.IsDone()) return false;
  const auto update = call.Result().UpdateRequired;
  return update && EqualsIgnoreCase(update->Type, "force");
}

}  // namespace

void InitPopupManagerCtrl::OnBeforeSplashScreen() {
  PopupManager& manager = PopupManager::Get();
  manager.RegisterPopup(std::make_shared<LumivoGdprPopup>());
  manager.RegisterPopup(std::make_shared<Corvane::Popups::PushNotificationsPopup>());
  manager.RegisterPopup(std::make_shared<Corvane::Popups::IDFAPopup>());
  manager.RegisterPopup(std::make_shared<Corvane::Popups::GoogleCMPPopup>());
}

Task<> LumivoGdprPopup::Show(std::string) {
  // Goes before the search, since the GdprPopupCtrl belongs to this state.
  ChangeAppStateCmd::Execute("", SplashStates::PrivacyPopup);
  const CompletionSource<> agreed;
  // The handler's copy of the source completes the same task that is returned below, so the
  // caller's wait outlasts this function and ends at the click.
  Handle(Scenes::Get().Find<GdprPopupCtrl>())->onClickAgreeButton.Subscribe(*this, [agreed] {
    // First, since completing goes straight on to the next pop-up.
    SDK::DataRegulations().SetGDPRConsentStatus(true);
    agreed.SetResult();
  });
  return agreed.GetTask();
}

std::string DataRegulationsConsentConfig::ToString() const {
  return fmt::format("TitleKey: {}, BodyKey: {}, ButtonKey: {}", TitleKey, BodyKey, ButtonKey);
}

void DataRegulationsConsentConfig::Members(JsonMembers& m) {
  m("type", Type);
  m("title_translation_key", TitleKey);
  m("body_translation_key", BodyKey);
  m("button_translation_key", ButtonKey);
}

void ShowPopupsCtrl::OnCreate() {
  SDK::GameServer().InitCallFailed.Subscribe(*this, [this](std::int64_t errorCode) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][ShowPopupsCtrl][GameServerOnInitCallFailed] -> errorCode: {}", errorCode));
    ContinueLoading();
  });
  NetworkEvents::Get().OnNetworkStateChanged.Subscribe(*this, &ShowPopupsCtrl::OnNetworkStateChanged);
}

void ShowPopupsCtrl::OnStart() {
  // Started before the wait below, so a call that never answers can't hold the splash. If loading
  // has already gone on, didLoad_ turns the late expiry away.
  After(*this, kLongestWait, [this] {
    ZentrioLogger::Log("[JQ][QAV-2347][ShowPopupsCtrl][FallbackTimer] -> fallback expired, ContinueLoading");
    ContinueLoading();
  });
  AwaitInitCall();
}

Routine ShowPopupsCtrl::AwaitInitCall() {
  if (!IsOfflineQry::Execute()) {
    ZentrioLogger::Log(fmt::format(
        "[JQ][QAV-2347][ShowPopupsCtrl][ShowPopups] - Wait for SDK.GameServer.InitCallTask, networkState: {}, time: {}",
        GetNetworkStateQry::Execute(), Time::Get().real));
    co_await SDK::GameServer().InitCallTask();
    ZentrioLogger::Log(fmt::format(
        "[JQ][QAV-2347][ShowPopupsCtrl][ShowPopups] - Done waiting for SDK.GameServer.InitCallTask, time: {}",
        Time::Get().real));
  }
  ContinueLoading();
}

void ShowPopupsCtrl::OnNetworkStateChanged() {
  const auto state = GetNetworkStateQry::Execute();
  ZentrioLogger::Log(fmt::format("[JQ][QAV-2347][ShowPopupsCtrl][OnNetworkStateChanged] => networkState: {}", state));
  if (state == NetworkStates::Offline || state == NetworkStates::WentOffline) ContinueLoading();
}

Routine ShowPopupsCtrl::ContinueLoading() {
  ZentrioLogger::Log("[QAV-2347][ShowPopupsCtrl][ContinueLoading] - didLoad: " + ToText(didLoad_));
  // The flag is set before the first co_await, so that a second caller arriving while pop-ups are
  // still open leaves here.
  if (std::exchange(didLoad_, true)) co_return;
  try {
    PopupManager::Get().IncrementAppStartCount();
    // Leaves without reaching onPopupsShown, though the app start has been counted.
    if (IsForcedUpdateRequired()) co_return ChangeAppStateCmd::Execute("", SplashStates::ForceUpdatePopup);
    co_await PopupManager::Get().ShowPopups("Splash_Screen");
  } catch (const std::exception&) {
    // No pop-up is worth leaving the player on the splash for.
    ZentrioLogger::LogException();
  }
  ZentrioLogger::Log("[QAV-2347][ShowPopupsCtrl][ContinueLoading] - done showing popup");
  onPopupsShown.Raise();
}

}  // namespace Kestrel
