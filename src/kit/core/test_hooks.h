// Hooks for tools outside the app. Nothing in the app calls them.
#pragma once

#include "prelude.h"

namespace Corvane {

// For an automated UI-test driver.
class AltTesterHelper : public StaticState<AltTesterHelper> {
 public:
  static void AltTesterReady() { Get().ready_.SetResult(); }
  static Task<> WaitForAltTester();
  static void EnableDebugLogs();
  static void EnableAdsDebugLogs();
  static void SetRemoteConfigOverrides(std::string_view json);
  // The names of those logged since the previous call.
  static std::vector<std::string> GetLoggedAnalyticsEvents();

 private:
  CompletionSource<> ready_;
};

// Another platform's performance markers, which do nothing here.
struct Signpost {
  static int Put(std::uint32_t /*code*/, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return -1; }
  static constexpr auto Start = Put, End = Put;
};

}  // namespace Corvane
