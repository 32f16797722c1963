/*
 * Each frame RefreshView turns the distance to the target into whole seconds, and SetTime has
 * GetTimerState choose the units, then updates the look and the numbers that differ from the last
 * state. Init supplies the clock and switches the component on. When the target has passed, the
 * end callback runs once and the text closes.
 */
#include "shared/shell/timer_view.h"

#include "shared/shell/named_sequences.h"

namespace Kestrel {

// The parameters are lower bounds, tried from the largest down. With the default bounds of 10
// days, 36 hours and 90 minutes, 12 days give 1 week and 5 days, 40 hours give 1 day and 16 hours,
// and 100 minutes give 1 hour and 40 minutes. Zero left isn't yet TimeIsUp; that takes a negative
// span.
TimerView::TimerViewState TimerView::GetTimerState(TimeSpan left, const TimerViewStateParams& from) {
  using Type = RemainingTimeType;
  if (left < TimeSpan()) return {};
  if (left >= from.Days) return {Type::Weeks, left.Days() / 7, left.Days() % 7, 0, left.Minutes(), left.Seconds()};
  if (left >= from.Hours) return {Type::Days, 0, left.Days(), left.Hours(), left.Minutes(), left.Seconds()};
  // TotalHours, as this range can pass a day: 35 hours must show as 35, not 11.
  if (left >= from.Minutes)
    return {Type::Hours, 0, 0, TruncateToInt(left.TotalHours()), left.Minutes(), left.Seconds()};
  // At least 1, so 20 seconds left read as 1 minute, not 0.
  if (left >= from.Seconds)
    return {Type::Minutes, 0, 0, 0, std::max(1, TruncateToInt(left.TotalMinutes())), left.Seconds()};
  return {.Type = Type::Seconds, .Seconds = left.Seconds()};
}

void TimerView::OnCreate() {
  timeStates->Initialize();
  if (!dateTimeProvider_) SetEnabled(false);
}

void TimerView::Init(DateTime timeTarget, std::shared_ptr<IDateTimeProvider> dateTimeProvider, bool textEnabledState,
                     std::function<void()> onTimeEnd) {
  timeTarget_ = timeTarget;
  dateTimeProvider_ = std::move(dateTimeProvider);
  // Forgetting the last state makes the next SetTime write the numbers afresh and show its look at
  // once.
  lastTimeViewState_.reset();
  timerTextOpenClose->PlayInstantly(textEnabledState ? BasicVozazozodeSequenceKeys::Open
                                                     : BasicVozazozodeSequenceKeys::Close);
  onTimeEnd_ = [this, onTimeEnd = std::move(onTimeEnd)] {
    if (onTimeEnd) onTimeEnd();
    timerTextOpenClose->PlayCloseInstantly();
  };
  SetEnabled(true);
}

void TimerView::RefreshView() {
  if (!dateTimeProvider_) return;
  timeStates->Tick(Time::Get().delta);
  const TimeSpan left = timeTarget_.ToUtc() - dateTimeProvider_->Now().ToUtc();
  // Rounds to the nearest minute: 5:40 gains 20 seconds and becomes 6:00, while 5:20 stays.
  const int roundUp = roundUpSeconds && left.Seconds() >= 30 ? 60 - left.Seconds() : 0;
  SetTime(TimeSpan::FromSeconds(std::trunc(left.TotalSeconds()) + roundUp));
}

void TimerView::SetTime(TimeSpan timeRemaining) {
  TimerViewState state = GetTimerState(
      timeRemaining, {TimeSpan::FromDays(daysToShowWeeks), TimeSpan::FromHours(hoursToShowDays),
                      TimeSpan::FromMinutes(minutesToShowHours), TimeSpan::FromSeconds(secondToShowMinutes)});
  const bool timeIsUp = state.Type == RemainingTimeType::TimeIsUp;
  if (timeIsUp) state.Minutes = 1;
  const std::optional<TimerViewState> last = std::exchange(lastTimeViewState_, state);
  // Playing it again each frame would keep a cross-fade from ever arriving. The first shows at once: until then the
  // view would show whatever look it was built with.
  if (!last)
    timeStates->PlayInstantly(EnumName(state.Type));
  else if (last->Type != state.Type)
    timeStates->Play(EnumName(state.Type));

  const auto show = [&](const Handle<Text>& text, const char* parameter, int TimerViewState::* number) {
    if (text && (!last || *last.*number != state.*number)) text->SetParameter({parameter, state.*number});
  };
  show(textWeek, "WEEKS", &TimerViewState::Weeks);
  show(textDay, "DAYS", &TimerViewState::Days);
  show(textHour, "HOURS", &TimerViewState::Hours);
  show(textMinute, "MINUTES", &TimerViewState::Minutes);
  show(textSecond, "SECONDS", &TimerViewState::Seconds);
  // Emptied before it runs, since the time is still up on the frames that follow.
  if (timeIsUp && onTimeEnd_) std::exchange(onTimeEnd_, nullptr)();
}

SerializableDateTime SerializableDateTime::FromTimeSpan(TimeSpan span) {
  // A negative span becomes zero; 400 days and 5 hours become 365 days and 5 hours.
  span = std::max(span, TimeSpan());
  return {std::min(span.Days(), 365), span.Hours(), span.Minutes(), span.Seconds()};
}

TimeSpan SerializableDateTime::ToTimeSpan() const {
  return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
         TimeSpan::FromSeconds(seconds);
}

void TestTimerView::SetTimerOn() {
  timerView->Init(DateTime::Now() + timeOffset.ToTimeSpan(), std::make_shared<SystemDateTimeProvider>(),
                  textEnabledState, {});
}

}  // namespace Kestrel
