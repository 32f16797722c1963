// An analytics session ends once the app has been away, killed or in the background, for more than five minutes; a
// shorter absence is a break in it. So an end is noticed only on the way back. The counters live in the preferences.
#pragma once

#include "prelude.h"

namespace Corvane {

class Analytics;
struct TimeProvider;

// Times are in UTC and lengths in seconds.
class AnalyticsSessionHelper : public Object {
 public:
  explicit AnalyticsSessionHelper(std::shared_ptr<TimeProvider> time) : time_(std::move(time)) {}

  // Follows the app's pauses and frames from now on.
  void Init();
  void CheckForSessionRestart(bool freshStart);
  void StartSession();
  void UpdateSessionTime();

  // 0 before the first.
  int SessionNumber() const;
  DateTime SessionStartTime() const;
  // When the app was last seen running.
  DateTime SessionEndTime() const;
  bool SessionEndTimeExists() const;
  float SessionTotalBreakLength() const;
  // These two are of the finished sessions.
  float LifetimeSessionLength() const;
  float LifetimeBreakLength() const;

  double GetSessionLength(bool includeBackgroundTime) const;
  double GetLifetimeSessionLength(bool includeBackgroundTime) const;

  Event<> SessionStarted, SessionEnded, SessionResumed;
  int SessionTimeout = 300;
  bool IsFreshStart = false;  // The last check was the one at the app's start.
  float SessionLastBreakLength = 0;

 protected:
  virtual void OnApplicationPause(bool paused, float duration);

 private:
  void OnUpdate(float delta);

  std::shared_ptr<TimeProvider> time_;
  bool wasPaused_ = false;
  float untilRefresh_ = 0;
};

// Reports the helper's sessions as events.
class AnalyticsSessionTracker : public Object {
 public:
  AnalyticsSessionTracker(AnalyticsSessionHelper& helper, Analytics& analytics);

 private:
  void OnStarted();
  void OnResumed();
  void OnEnded();
  const char* State() const { return helper_->IsFreshStart ? "fresh" : "background"; }
  void Send(const char* name, JsonObject payload, std::optional<DateTime> timestamp = {});

  Handle<AnalyticsSessionHelper> helper_;
  Handle<Analytics> analytics_;
};

}  // namespace Corvane
