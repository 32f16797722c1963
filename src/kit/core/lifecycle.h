// The app's life as the kit sees it: pauses, focus and frames as events for code that is no component, an exchangeable
// clock, and what is known about this installation's earlier starts.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

// It raises nothing until the kit has started. A routine of one of its users needs no host: the user is an Object.
class AppLifecycleHelper : public Object {
 public:
  void Init(Node& hostObject);

  // In seconds, including a pause that is still going on.
  float TotalPauseTime() const { return totalPauseTime_ + TimeFromLastPause(); }
  float TimeFromLastPause() const;
  // It keeps growing after the focus has returned.
  float TimeFromLastUnfocus() const;

  Event<bool, float> OnApplicationPauseEvent;  // Paused, and on a resume the seconds that the pause took.
  Event<bool> OnApplicationFocusEvent;
  Event<float> OnUpdate;  // The seconds since the previous frame.

 private:
  friend class LifecycleHelperComponent;

  float totalPauseTime_ = 0;
  std::optional<DateTime> pauseDateTime_, unfocusDateTime_;
};
using IAppLifecycleHelper = AppLifecycleHelper;

// The engine's clock, unless a test derives another.
struct TimeProvider {
  virtual ~TimeProvider() = default;
  static std::shared_ptr<TimeProvider> System() { return std::make_shared<TimeProvider>(); }

  virtual DateTime GetUtcNow() { return DateTime::UtcNow(); }
  virtual TimeSpan UtcOffset(DateTime utc) const { return Clock::Get().UtcOffset(utc); }
  DateTime GetLocalNow();
};

class FakeTimeProvider : public TimeProvider {
 public:
  explicit FakeTimeProvider(DateTime start = DateTime::Of(2000, 1, 1, 0, 0, 0, DateKind::Utc))
      : Start(start), now_(start) {}

  DateTime GetUtcNow() override { return std::exchange(now_, now_ + AutoAdvanceAmount); }
  TimeSpan UtcOffset(DateTime) const override { return LocalTimeZone; }
  // Throws std::invalid_argument for an earlier time.
  void SetUtcNow(DateTime value);
  void Advance(TimeSpan delta) { now_ = now_ + delta; }

  const DateTime Start;
  TimeSpan AutoAdvanceAmount, LocalTimeZone;

 private:
  DateTime now_;
};

struct SDKStats : Object {
  // Counts this start.
  void Init();

  int AppStartCount() const;
  void SetAppStartCount(int count);
  bool FirstStartup() const { return AppStartCount() == 1; }
  std::string AppVersion() const;

  int SessionCount() const;
  // In seconds.
  double SessionLength(bool includeBackgroundTime) const;
  double LifetimeSessionLength(bool includeBackgroundTime) const;

  DateTime InstallDate;
  std::string PrevAppVersion;  // Of the previous run, or of this one if it is the first.
};

}  // namespace Corvane
