// Whether the game is online. It does not ask the system: online means that the last probe of a known page was answered
// with status 200 in time. Until the first probe ends the game counts as online.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

// The two "Went" states last for one probe.
enum class NetworkStates { None, Offline, Online, WentOffline, WentOnline };
ENUM_NAMES(NetworkStates, None, Offline, Online, WentOffline, WentOnline)

// Each change of the state raises NetworkEvents::OnNetworkStateChanged.
class NetworkState : public StaticState<NetworkState> {
 public:
  static constexpr float Kilobyte = 1024, Byte = 8, SLOW_CONNECTION_THRESHOLD_MEGABITS = 16;

  static bool GetIsOffline() { return Get().isOfflineMode_; }
  static NetworkStates GetNetworkState() { return Get().networkState_; }
  // Online or WentOnline: a probe has said so.
  static bool IsKnownOnline();
  static bool GetIsSlowConnection();
  static void SetIsOfflineMode(bool isOffline);
  static void SetNetworkState(NetworkStates state);

  // Of the last probe; -1 before the first. Whatever the names say, the speed and its threshold are kilobits a second.
  float DownloadSpeedMbs = -1, LastReqDuration = -1;
  std::uint64_t LastDownloadedBytes = 0;

 private:
  bool isOfflineMode_ = false;
  NetworkStates networkState_ = NetworkStates::None;
};

struct IsOfflineQry {
  static bool Execute() { return NetworkState::GetIsOffline(); }
};
struct GetNetworkStateQry {
  static NetworkStates Execute() { return NetworkState::GetNetworkState(); }
};
struct GetIsSlowConnectionQry {
  static bool Execute() { return NetworkState::GetIsSlowConnection(); }
};

// Probes at its start, at every interval and when the app regains focus.
class RefreshNetworkStateCtrl : public Component {
 public:
  std::string pingAddress;
  int timeout = 5;  // Seconds, as is the interval.
  float pingInterval = 60;

 private:
  void OnCreate() override;
  void OnStart() override { KeepProbing(); }
  void OnFocus(bool focused) override;
  Routine KeepProbing();
  Routine Probe();

  float countdown_ = 0;
};

// A button that opens `url`; no screen of this game places one.
class OpenUrlOnBtnClicked : public Palefern::BaseBtnCtrl {
 public:
  std::string url;

 private:
  void OnBtnClicked() override;
};

}  // namespace Kestrel
