/*
 * Turns engine callbacks into the kit's lifecycle events and keeps the statistics of this
 * installation. A component on the host node passes frames, pauses and focus changes to its
 * AppLifecycleHelper, which holds the times. SDKStats keeps its values in the preferences, and its
 * Init must run once per start, because each call counts another one.
 */
#include "kit/core/lifecycle.h"

#include "kit/analytics/analytics.h"
#include "kit/analytics/sessions.h"
#include "kit/core/storage.h"
#include "platform/device.h"

namespace Corvane {
namespace {

constexpr std::string_view kInstallDateKey = "CRV_Application_InstallDate",
                           kAppStartCountKey = "CRV_Application_AppStartCount", kAppVersionKey = "CRV_AppVersion";

// A moment that has not been set gives 0.
float SecondsSince(const std::optional<DateTime>& moment) {
  return moment ? (DateTime::UtcNow() - *moment).TotalSeconds() : 0;
}

}  // namespace

class LifecycleHelperComponent : public Component {
 public:
  Handle<AppLifecycleHelper> parent;

 private:
  void Update() override { parent->OnUpdate.Raise(Time::Get().delta); }

  void OnPause(bool paused) override {
    // Measured before the moment is replaced below, or a resume would report 0. After a pause of
    // 15 seconds, the resume clears the moment and adds 15 to the total, so TotalPauseTime does
    // not count that pause twice.
    const float seconds = parent->TimeFromLastPause();
    parent->pauseDateTime_ = paused ? std::optional(DateTime::UtcNow()) : std::nullopt;
    if (!paused) parent->totalPauseTime_ += seconds;
    parent->OnApplicationPauseEvent.Raise(paused, seconds);
  }

  void OnFocus(bool focused) override {
    if (!focused) parent->unfocusDateTime_ = DateTime::UtcNow();
    parent->OnApplicationFocusEvent.Raise(focused);
  }
};

void AppLifecycleHelper::Init(Node& hostObject) { hostObject.Add<LifecycleHelperComponent>().parent = this; }
float AppLifecycleHelper::TimeFromLastPause() const { return SecondsSince(pauseDateTime_); }
float AppLifecycleHelper::TimeFromLastUnfocus() const { return SecondsSince(unfocusDateTime_); }

// The clock is read once, since a fake one may advance on each read, and the offset is the one for
// that very moment. With an offset of two hours, 12:00 UTC gives 14:00.
DateTime TimeProvider::GetLocalNow() {
  const DateTime utc = GetUtcNow();
  return (utc + UtcOffset(utc)).WithKind(DateKind::Local);
}

// Setting the current time again is allowed.
void FakeTimeProvider::SetUtcNow(DateTime value) {
  if (value < now_) throw std::invalid_argument(fmt::format("Cannot go back in time. Current time is {}.", now_));
  now_ = value;
}

void SDKStats::Init() {
  // Written only when absent, so later starts keep the first date.
  if (!Preferences::HasKey(kInstallDateKey)) PreferencesEx::SetDateTime(kInstallDateKey, DateTime::UtcNow());
  InstallDate = PreferencesEx::GetDateTime(kInstallDateKey);

  // An installation that is older than this counter goes on from its number of sessions.
  PreferencesEx::Increment(kAppStartCountKey, SessionCount());

  PreferencesEx::RenameStringKey("AppVersion", kAppVersionKey);
  // Read after the rename, so that a value under the old key is found, and before the new version
  // overwrites it. If 1.4 is stored and 1.5 runs, this gives 1.4.
  PrevAppVersion = Preferences::GetString(kAppVersionKey, AppVersion());
  Preferences::SetString(kAppVersionKey, AppVersion());
}

int SDKStats::AppStartCount() const { return Preferences::GetInt(kAppStartCountKey); }
void SDKStats::SetAppStartCount(int count) { Preferences::SetInt(kAppStartCountKey, count); }
std::string SDKStats::AppVersion() const { return Platform::Device::Get().appVersion; }
int SDKStats::SessionCount() const { return Preferences::GetInt("CRV_SessionNumber"); }

// Gives 0 while analytics has no session helper.
double SDKStats::SessionLength(bool includeBackgroundTime) const {
  const auto& session = SDK::Analytics().SessionHelper;
  return session ? session->GetSessionLength(includeBackgroundTime) : 0;
}

double SDKStats::LifetimeSessionLength(bool includeBackgroundTime) const {
  const auto& session = SDK::Analytics().SessionHelper;
  return session ? session->GetLifetimeSessionLength(includeBackgroundTime) : 0;
}

}  // namespace Corvane
