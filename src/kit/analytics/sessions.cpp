/*
 * Keeps the clock of play sessions in the preferences and reports its turns as events. While the
 * app runs, the frame update moves the stored end time forward; on the way back from an absence,
 * the distance from that stamp to now decides between a break and a new session. The helper raises
 * its events while the stored values still describe the session concerned, and the tracker's
 * handlers read them back from the helper, so the order of writes and raises matters.
 */
#include "kit/analytics/sessions.h"

#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "kit/core/device_data.h"
#include "kit/core/lifecycle.h"
#include "kit/core/storage.h"

namespace Corvane {
namespace {

constexpr std::string_view kNumberKey = "CRV_SessionNumber";
constexpr std::string_view kStartKey = "CRV_SessionStartTime";
constexpr std::string_view kEndKey = "CRV_SessionEndTime";
constexpr std::string_view kBreakKey = "CRV_Session_TotalBreakLength";
constexpr std::string_view kLifetimeLengthKey = "CRV_Session_LifetimeSessionLength";
constexpr std::string_view kLifetimeBreakKey = "CRV_Session_LifetimeBreakLength";

constexpr int kLastNumberedSession = 4;

void AddSeconds(std::string_view key, float seconds) {
  Preferences::SetFloat(key, Preferences::GetFloat(key) + seconds);
}

}  // namespace

void AnalyticsSessionHelper::Init() {
  SDK::LifecycleHelper().OnApplicationPauseEvent.Subscribe(*this, &AnalyticsSessionHelper::OnApplicationPause);
  SDK::LifecycleHelper().OnUpdate.Subscribe(*this, &AnalyticsSessionHelper::OnUpdate);
}

// Measures the absence before anything refreshes the end stamp. With the default timeout of 300, a
// gap of exactly 300 seconds is still a break, and 301 ends the session. Without a stamp there is
// nothing to end, so a first session starts.
void AnalyticsSessionHelper::CheckForSessionRestart(bool freshStart) {
  IsFreshStart = freshStart;
  if (!SessionEndTimeExists()) {
    StartSession();
  } else if (const double gap = (time_->GetUtcNow() - SessionEndTime()).TotalSeconds(); gap > SessionTimeout) {
    // The old session is added up and reported before StartSession, which overwrites its number,
    // start time and break total. The length added here includes the breaks; they are summed under
    // a key of their own, to be subtracted on demand.
    AddSeconds(kLifetimeLengthKey, (SessionEndTime() - SessionStartTime()).TotalSeconds());
    AddSeconds(kLifetimeBreakKey, SessionTotalBreakLength());
    SessionEnded.Raise();
    StartSession();
  } else {
    AddSeconds(kBreakKey, gap);
    // Set before the event is raised, because OnResumed sends it.
    SessionLastBreakLength = gap;
    SessionResumed.Raise();
  }
  // Comes last: an earlier stamp would shrink the gap to nothing and give the finished session a
  // wrong end.
  UpdateSessionTime();
}

// The number, start time and break total are in place before SessionStarted is raised, so that its
// handlers read the new session. The session storage is emptied only after that.
void AnalyticsSessionHelper::StartSession() {
  PreferencesEx::Increment(kNumberKey);
  PreferencesEx::SetDateTime(kStartKey, time_->GetUtcNow());
  Preferences::SetFloat(kBreakKey, 0);
  SessionLastBreakLength = 0;
  SessionStarted.Raise();
  Storage::Session().DeleteAll();
}

void AnalyticsSessionHelper::UpdateSessionTime() { PreferencesEx::SetDateTime(kEndKey, time_->GetUtcNow()); }

int AnalyticsSessionHelper::SessionNumber() const { return Preferences::GetInt(kNumberKey); }
DateTime AnalyticsSessionHelper::SessionStartTime() const { return PreferencesEx::GetDateTime(kStartKey); }
DateTime AnalyticsSessionHelper::SessionEndTime() const { return PreferencesEx::GetDateTime(kEndKey); }
bool AnalyticsSessionHelper::SessionEndTimeExists() const { return Preferences::HasKey(kEndKey); }
float AnalyticsSessionHelper::SessionTotalBreakLength() const { return Preferences::GetFloat(kBreakKey); }
float AnalyticsSessionHelper::LifetimeSessionLength() const { return Preferences::GetFloat(kLifetimeLengthKey); }
float AnalyticsSessionHelper::LifetimeBreakLength() const { return Preferences::GetFloat(kLifetimeBreakKey); }

double AnalyticsSessionHelper::GetSessionLength(bool includeBackgroundTime) const {
  const double length = (time_->GetUtcNow() - SessionStartTime()).TotalSeconds();
  return includeBackgroundTime ? length : length - SessionTotalBreakLength();
}

// GetSessionLength has already taken off the current session's breaks, so only those of the
// finished ones remain to be subtracted. With 1000 seconds finished, 100 of them breaks, and 600
// running, 60 of them breaks, the result is 1600 with background time and 1000 + 540 - 100 = 1440
// without.
double AnalyticsSessionHelper::GetLifetimeSessionLength(bool includeBackgroundTime) const {
  const double length = LifetimeSessionLength() + GetSessionLength(includeBackgroundTime);
  return includeBackgroundTime ? length : length - LifetimeBreakLength();
}

void AnalyticsSessionHelper::OnApplicationPause(bool paused, float) {
  // The exchange stores the new state and yields the old one, so only a change from paused to
  // running leads to a check; a resume notice without a pause before it does nothing.
  if (std::exchange(wasPaused_, paused) && !paused) CheckForSessionRestart(false);
}

// The countdown starts at 0, so the first frame already writes a stamp. The check for a fresh
// start therefore has to run before that frame, or the time away is lost.
void AnalyticsSessionHelper::OnUpdate(float delta) {
  untilRefresh_ -= delta;
  if (untilRefresh_ > 0) return;
  // Adding 1 instead of setting it carries the overshoot over: from -0.02 the next wait is 0.98,
  // which keeps the average at one second.
  untilRefresh_ += 1;
  UpdateSessionTime();
}

AnalyticsSessionTracker::AnalyticsSessionTracker(AnalyticsSessionHelper& helper, Analytics& analytics)
    : helper_(helper), analytics_(analytics) {
  helper.SessionStarted.Subscribe(*this, &AnalyticsSessionTracker::OnStarted);
  helper.SessionResumed.Subscribe(*this, &AnalyticsSessionTracker::OnResumed);
  helper.SessionEnded.Subscribe(*this, &AnalyticsSessionTracker::OnEnded);
}

void AnalyticsSessionTracker::OnStarted() {
  const int number = helper_->SessionNumber();
  const MemoryInfo memory = MemoryPlugin::GetMemoryInfo();
  Send(AnalyticEvents::SessionStart, {{"state", State()},
                                      {"count", number},
                                      {MemoryPlugin::TotalMemoryAnalyticsKey, memory.TotalMemoryMb()},
                                      {MemoryPlugin::AvailableMemoryAnalyticsKey, memory.AvailableMemoryMb()},
                                      {MemoryPlugin::IsLowMemoryAnalyticsKey, memory.IsLowMemory}});
  // Sessions 1 to 4 also send an event of their own, SessionStart_1 to SessionStart_4; the fifth
  // sends only the general one.
  if (number >= 1 && number <= kLastNumberedSession) analytics_->LogEvent(fmt::format("SessionStart_{}", number));
}

void AnalyticsSessionTracker::OnResumed() {
  Send(AnalyticEvents::SessionResume, {{"state", State()}, {"break_length", helper_->SessionLastBreakLength}});
}

// Runs when the player is back, so the event carries the stored end time as its timestamp. For 600
// seconds with 60 of breaks, time is 600000 milliseconds, breaks included, and session_length is
// 540 seconds, breaks excluded.
void AnalyticsSessionTracker::OnEnded() {
  const double seconds = (helper_->SessionEndTime() - helper_->SessionStartTime()).TotalSeconds();
  Send(AnalyticEvents::SessionEnd,
       {{"count", helper_->SessionNumber()},
        {"time", seconds * 1000},
        {"session_length", seconds - helper_->SessionTotalBreakLength()}},
       helper_->SessionEndTime());
}

void AnalyticsSessionTracker::Send(const char* name, JsonObject payload, std::optional<DateTime> timestamp) {
  analytics_->LogEvent(name, "count", ToText(helper_->SessionNumber()), {}, analytics_->LastShownScreenName,
                       std::move(payload), timestamp);
}

}  // namespace Corvane
