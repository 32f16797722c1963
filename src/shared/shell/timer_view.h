// A countdown that picks its units by how much time is left.
// The league's countdowns to its end, on its button and the leaderboard's title, are its callers.
#pragma once

#include "prelude.h"
#include "shared/shell/date_time_provider.h"

namespace Kestrel {

class VozazozodeSequencesWrapper;

class TimerView : public Component {
 public:
  enum class RemainingTimeType { TimeIsUp, Weeks, Days, Hours, Minutes, Seconds };
  struct TimerViewState {
    RemainingTimeType Type = RemainingTimeType::TimeIsUp;
    int Weeks = 0, Days = 0, Hours = 0, Minutes = 0, Seconds = 0;
    bool operator==(const TimerViewState&) const = default;
  };
  // From these on the view shows weeks, days, hours and minutes.
  struct TimerViewStateParams {
    TimeSpan Days, Hours, Minutes, Seconds;
  };

  static TimerViewState GetTimerState(TimeSpan timeRemaining, const TimerViewStateParams& parameters);

  void Init(DateTime timeTarget, std::shared_ptr<IDateTimeProvider> dateTimeProvider, bool textEnabledState,
            std::function<void()> onTimeEnd);
  void SetTime(TimeSpan timeRemaining);
  void RefreshView();

  // Each is optional, and has a term with the parameter WEEKS, DAYS, HOURS, MINUTES or SECONDS.
  Handle<Text> textWeek, textDay, textHour, textMinute, textSecond;
  // One sequence for each RemainingTimeType; and "Open" and "Close".
  Handle<VozazozodeSequencesWrapper> timeStates, timerTextOpenClose;
  bool roundUpSeconds = true;
  int daysToShowWeeks = 10, hoursToShowDays = 36, minutesToShowHours = 90, secondToShowMinutes = 0;

 protected:
  void OnCreate() override;
  void OnEnable() override { RefreshView(); }
  void Update() override { RefreshView(); }

 private:
  DateTime timeTarget_;
  std::shared_ptr<IDateTimeProvider> dateTimeProvider_;
  std::optional<TimerViewState> lastTimeViewState_;
  std::function<void()> onTimeEnd_;
};
ENUM_NAMES(TimerView::RemainingTimeType, TimeIsUp, Weeks, Days, Hours, Minutes, Seconds)

// A countdown's offset, as a developer sets it on a TestTimerView; nothing in this game makes one from a span.
struct SerializableDateTime {
  static SerializableDateTime FromTimeSpan(TimeSpan span);
  TimeSpan ToTimeSpan() const;

  int days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Lets a developer start a timer by hand.
struct TestTimerView : Component {
  void SetTimerOn();

  SerializableDateTime timeOffset;
  Handle<TimerView> timerView;
  bool textEnabledState = false;
};

}  // namespace Kestrel
