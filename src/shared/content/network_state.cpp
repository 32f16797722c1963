/*
 * Probes an address in a loop and turns each outcome into the game's network state and speed
 * figures. A probe ends in SetIsOfflineMode, which weighs the new result against the last one, and
 * SetNetworkState raises the event only if the state differs.
 */
#include "shared/content/network_state.h"

#include "engine/net/http.h"
#include "platform/system.h"
#include "shared/services/logger.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

bool NetworkState::IsKnownOnline() {
  return GetNetworkState() == NetworkStates::Online || GetNetworkState() == NetworkStates::WentOnline;
}

bool NetworkState::GetIsSlowConnection() {
  const float speed = Get().DownloadSpeedMbs;
  // The -1 from before the first probe is not slow. 4096 bytes in 2 seconds give 4096 / 2 / 1024 *
  // 8 = 16, which still is.
  return speed >= 0 && speed <= SLOW_CONNECTION_THRESHOLD_MEGABITS;
}

void NetworkState::SetIsOfflineMode(bool isOffline) {
  using enum NetworkStates;
  // The flag starts as false, so a first failed probe gives WentOffline and a second one Offline,
  // while a first good probe gives Online.
  const bool wasOffline = std::exchange(Get().isOfflineMode_, isOffline);
  if (isOffline)
    SetNetworkState(wasOffline ? Offline : WentOffline);
  else
    SetNetworkState(wasOffline ? WentOnline : Online);
}

void NetworkState::SetNetworkState(NetworkStates state) {
  if (std::exchange(Get().networkState_, state) != state) NetworkEvents::Get().OnNetworkStateChanged.RaiseGuarded();
}

void RefreshNetworkStateCtrl::OnCreate() {
  ZentrioLogger::Log(fmt::format("[RefreshNetworkStateCtrl] -> reachable: {}", ToText(!Http::Get().offline)));
  if (pingInterval < static_cast<float>(timeout))
    ZentrioLogger::LogError("[RefreshNetworkStateCtrl] -> pingInterval must not be shorter than timeout");
}

void RefreshNetworkStateCtrl::OnFocus(bool focused) {
  if (focused) countdown_ = 0;
}

Routine RefreshNetworkStateCtrl::KeepProbing() {
  while (true) {
    co_await Probe();
    // The interval runs from the end of a probe, so a focus gained while one is running brings no
    // extra probe.
    countdown_ = pingInterval;
    do {
      co_await NextFrame();
      countdown_ -= Time::Get().unscaledDelta;
    } while (countdown_ > 0);
  }
}

Routine RefreshNetworkStateCtrl::Probe() {
  // The frame number keeps any cache from answering.
  const HttpCall call = Http::Get().Send({.url = fmt::format("{}?t={}", pingAddress, Time::Get().frame)});
  float duration = 0;
  bool timedOut = false;
  while (true) {
    duration += Time::Get().delta;
    timedOut = duration >= static_cast<float>(timeout);
    if (timedOut || call.IsDone()) break;
    co_await NextFrame();
  }

  // The figures go in before SetIsOfflineMode, so that listeners to its event read those of this
  // probe.
  NetworkState& state = NetworkState::Get();
  state.LastDownloadedBytes = call.DownloadedBytes();
  state.LastReqDuration = duration;
  // No game time passes during a hit stop, and then there is no speed to tell.
  if (duration > 0)
    state.DownloadSpeedMbs =
        static_cast<float>(state.LastDownloadedBytes) / duration / NetworkState::Kilobyte * NetworkState::Byte;
  call.Abort();
  // The result is read only if the call ended in time, as a true timedOut skips the right-hand
  // side.
  NetworkState::SetIsOfflineMode(timedOut || call.Response().Result().status != 200);
}

void OpenUrlOnBtnClicked::OnBtnClicked() {
  if (!url.empty()) Platform::System::OpenUrl(url);
}

}  // namespace Kestrel
