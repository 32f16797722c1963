/*
 * Runs tweens from one shared list, which the OnAnimate event steps. Seek turns a tween's elapsed
 * time into loops, shown values and callbacks, while a sequence seeks its nested parts itself and
 * the list passes over them. Handles share the state and change it in place. Callbacks can rewind
 * or kill the very tween that is calling them, so work in progress compares revisions and gives up
 * once overtaken. Killed states leave the list at the end of a step.
 */
#include "engine/anim/tween.h"

#include "engine/anim/tween_state.h"
#include "engine/core/time.h"
#include "engine/scene/app.h"

namespace Engine {
namespace {

using Moment = TweenState::Moment;
using StatePtr = std::shared_ptr<TweenState>;

constexpr double kEndless = std::numeric_limits<double>::infinity();

void Advance(TweenState& tween, double time) {
  try {
    // The time is stored before Seek, so a callback that rewinds the tween has the last word on
    // elapsed.
    tween.Seek(tween.elapsed = time);
  } catch (...) {
    ReportFault(std::current_exception());
    tween.Kill();
  }
  // A nested tween outlives its completion, because its sequence may loop or run backwards through
  // it.
  if (tween.complete && !tween.nested) tween.Kill();
}

// Every living tween, those within sequences too, oldest first.
struct Running : StaticState<Running> {
  ~Running() override {
    for (const StatePtr& tween : tweens) tween->Release();
  }
  void Init() { AppEvents::Get().OnAnimate.Subscribe(*this, &Running::Step); }

  void Step() {
    const Time& time = Time::Get();
    ForEach([&](TweenState& tween) {
      // A tween whose target has ended still gets a proper Kill, which calls its listeners and
      // ends its waits.
      if (!tween.IsAlive())
        tween.Kill();
      else if (!tween.nested && !tween.paused && !tween.complete)
        Advance(tween, tween.elapsed + (tween.unscaled ? time.unscaledDelta : time.delta));
    });
    // A target that a callback has just ended is found by the next step, which tells those who wait.
    std::erase_if(tweens, [](const StatePtr& tween) { return tween->killed; });
  }

  // Leaves out the tweens that are made meanwhile.
  void ForEach(auto visit) {
    // An index survives a callback that starts a tween and makes the vector reallocate; the states
    // themselves do not move.
    for (std::size_t i = 0, count = tweens.size(); i < count; ++i) visit(*tweens[i]);
  }

  std::vector<StatePtr> tweens;
};

// Keeps its parts in order of start and translates its own time into theirs. An endless part makes
// the duration infinite.
class SequenceState final : public TweenState {
 public:
  explicit SequenceState(const Object& target) : TweenState(target, 0) { ease = Ease::Linear; }

  void Insert(double start, const StatePtr& tween) {
    if (!tween || !tween->IsAlive()) return;
    if (started || tween->started || tween->nested || tween.get() == this)
      throw std::logic_error("A sequence is put together before it starts, from tweens that have not started");
    tween->nested = true;
    // Span needs a duration in seconds, which a speed-based tween does not have until this is
    // done.
    tween->ResolveSpeed();
    // Strictly later, so parts with the same start keep the order in which they were inserted.
    const auto later = std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.start > start; });
    duration = std::max(duration, items_.insert(later, {start, start + tween->Span(), tween})->end);
  }

  // Where a joined tween starts: the beginning of the latest appended part or interval.
  double lastAppended = 0;

 private:
  struct Item {
    double start, end;
    StatePtr tween;
  };

  void Show(double time) override {
    // An infinite duration is left out, since progress 0 times infinity is not a number.
    if (ease != Ease::Linear && duration != kEndless) time = Progress(time) * duration;
    const int revision = revision_;
    // Time can run backwards in a Yoyo loop or under an ease that overshoots. Parts are then
    // undone latest first, and a part whose start now lies ahead gets a negative time, which shows
    // its beginning.
    if (time < std::exchange(shown_, time)) {
      for (auto item = items_.rbegin(); item != items_.rend() && revision == revision_; ++item)
        if (item->tween->started && time < item->end) item->tween->Seek(time - item->start);
      return;
    }
    // The order of start allows stopping at the first part not yet due. A part whose end has
    // passed is sent to infinity, so rounding cannot leave it just short of complete, and complete
    // parts are skipped so that their callbacks do not repeat.
    for (auto item = items_.begin(); item != items_.end() && item->start <= time && revision == revision_; ++item)
      if (!item->tween->complete) item->tween->Seek(time >= item->end ? kEndless : time - item->start);
  }

  void ShowStart() override {
    shown_ = 0;
    // In reverse, so that where parts move the same value, the earliest one's start is what
    // remains.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) item->tween->Rewind();
  }

  void KillParts() override {
    for (const Item& item : items_) item.tween->Kill();
  }

  std::vector<Item> items_;
  double shown_ = 0;
};

Tween Change(const StatePtr& state, auto change) {
  // A null or dead state is passed over, yet a handle is still returned, so calls can be chained
  // without checks.
  if (state && state->IsAlive()) change(*state);
  return Tween(state);
}

Tween Listen(const StatePtr& state, Moment moment, const Object& owner, Tween::Callback callback) {
  return Change(state, [&](TweenState& tween) {
    if (callback)
      tween.listeners.push_back(
          std::make_shared<TweenState::Listener>(moment, owner.GetLiveness(), std::move(callback)));
  });
}

Tween Compose(const StatePtr& state, auto change) {
  // Casting to a reference throws std::bad_cast when the tween is not a sequence.
  return Change(state, [&](TweenState& tween) { change(dynamic_cast<SequenceState&>(tween)); });
}

void CompleteNow(TweenState& tween) {
  if (!tween.IsAlive() || tween.nested || tween.complete) return;
  tween.ResolveSpeed();
  // An endless tween has no end to go to and is left running.
  if (tween.Span() != kEndless) Advance(tween, tween.Span());
}

}  // namespace

TweenState::TweenState(const Object& target, float duration)
    : target(target.GetLiveness()), duration(duration > 0 ? duration : 0) {}

Tween TweenState::Run(StatePtr state) { return Tween(Running::Get().tweens.emplace_back(std::move(state))); }

// The delay counts once, not per loop: a delay of 1 and three loops of 2 make 7.
double TweenState::Span() const { return loops < 0 ? kEndless : delay + duration * loops; }

void TweenState::Seek(double time) {
  // The delay holds back only the start. A started tween that is sent back before it shows its
  // first position.
  if (!IsAlive() || (time < delay && !started)) return;
  // Seek, Rewind and Kill each raise the revision, so after a callback a different number means
  // that this call is out of date.
  const int revision = ++revision_;
  const auto overtaken = [&] { return revision != revision_ || !IsAlive(); };
  if (!std::exchange(started, true)) {
    // Captured at the first start, after any delay, and kept through later rewinds.
    CaptureOnce();
    ResolveSpeed();
    Raise(Moment::Start);
    if (overtaken()) return;
  }

  const bool atEnd = loops > 0 && time >= Span();
  const double position = std::max(time - delay, 0.0);
  const int lastLoop = loops < 0 ? std::numeric_limits<int>::max() : loops - 1;
  // With a duration of 2, position 5 lies in loop 2, 1 into it. The minimum keeps a position near
  // the end within the last loop, and a duration of 0 is not divided by.
  const int loop = atEnd ? lastLoop : duration > 0 ? std::min(FloorToInt(position / duration), lastLoop) : 0;
  // One long step may pass several loops. Each is shown at its end and reported, and loop_ rises
  // only after the showing, because a Yoyo loop takes its direction from it.
  while (loop_ < loop) {
    ShowInLoop(duration);
    if (overtaken()) return;
    ++loop_;
    Raise(Moment::StepComplete);
    if (overtaken()) return;
    if (loopType == LoopType::Restart) ShowStart();
  }
  loop_ = loop;
  // The end is shown at exactly the duration, free of rounding. Loop 0 skips the product, which
  // for an infinite duration would not be a number.
  ShowInLoop(atEnd ? duration : loop > 0 ? position - loop * duration : position);
  if (overtaken()) return;
  Raise(Moment::Update);
  if (overtaken()) return;

  complete = atEnd;
  if (!complete) return;
  Raise(Moment::StepComplete);
  if (overtaken()) return;
  Raise(Moment::Complete);
  // A Complete listener may have rewound the tween; complete is then false again and those who
  // wait go on waiting.
  if (complete) EndWaits();
}

// Odd Yoyo loops run backwards: with a duration of 2, time 0.5 of loop 1 shows 1.5.
void TweenState::ShowInLoop(double time) { Show(loopType == LoopType::Yoyo && loop_ % 2 ? duration - time : time); }

float TweenState::Progress(double time) const {
  // Testing the end first gives a tween of no duration progress 1 and avoids 0 / 0.
  const float t = time >= duration ? 1 : time <= 0 ? 0 : static_cast<float>(time / duration);
  // The ends bypass the ease, because some curves do not meet 0 and 1 exactly.
  return t == 0 || t == 1 ? t : Eased(ease, t);
}

void TweenState::Rewind() {
  if (!IsAlive()) return;
  ++revision_;
  if (started) ShowStart();
  started = complete = false;
  elapsed = loop_ = 0;
}

void TweenState::CaptureOnce() {
  if (!std::exchange(captured_, true)) Capture();
}

void TweenState::ResolveSpeed() {
  if (!std::exchange(speedBased, false)) return;
  // Not marked as captured, so a tween measured early, as on joining a sequence, captures again
  // when it starts.
  if (!captured_) Capture();
  // Until now duration held a speed: a distance of 10 at 5 a second becomes 2 seconds.
  duration = duration > 0 ? Distance() / duration : 0;
}

void TweenState::Raise(Moment moment) {
  // By index and through a shared pointer: a callback may add others, or kill the tween and so drop them all.
  for (std::size_t i = 0; i < listeners.size(); ++i)
    if (const auto listener = listeners[i]; listener->moment == moment && listener->owner) Guarded(listener->call);
}

void TweenState::Kill() {
  // Marked first, so a listener that calls Kill again returns at once.
  if (std::exchange(killed, true)) return;
  ++revision_;
  KillParts();
  Raise(Moment::Kill);
  listeners.clear();
  EndWaits();
}

// Unlike Kill, this calls no listeners and ends no waits.
void TweenState::Release() {
  killed = true;
  listeners.clear();
}

Task<bool> TweenState::Ending() {
  if (killed || complete) return CompletedTask(complete);
  // All who wait on a running tween share one source, made when the first of them asks.
  if (!ending_) ending_.emplace();
  return ending_->GetTask();
}

void TweenState::EndWaits() {
  // Emptied before the result is set, so a second call finds nothing left to set.
  if (const auto ending = std::exchange(ending_, std::nullopt)) ending->SetResult(complete);
}

Tween Tween::SetEase(Ease ease) const {
  return Change(state_, [&](TweenState& tween) { tween.ease = ease; });
}
Tween Tween::SetDelay(float seconds) const {
  return Change(state_, [&](TweenState& tween) { tween.delay = seconds > 0 ? seconds : 0; });
}
Tween Tween::SetLoops(int count, LoopType type) const {
  return Change(state_, [&](TweenState& tween) {
    // A count of 0 plays once, and a negative count is endless.
    tween.loops = count == 0 ? 1 : count;
    tween.loopType = type;
  });
}
Tween Tween::SetUnscaled(bool unscaled) const {
  return Change(state_, [&](TweenState& tween) { tween.unscaled = unscaled; });
}
Tween Tween::SetSpeedBased() const {
  return Change(state_, [](TweenState& tween) { tween.speedBased = true; });
}
Tween Tween::SetRelative() const {
  return Change(state_, [](TweenState& tween) { tween.relative = true; });
}
Tween Tween::SetSnapping(bool snapping) const {
  return Change(state_, [&](TweenState& tween) { tween.snapping = snapping; });
}
Tween Tween::From(Tweenable start) const {
  return Change(state_, [&](TweenState& tween) { tween.SetStart(start.parts); });
}

Tween Tween::OnStart(const Object& owner, Callback callback) const {
  return Listen(state_, Moment::Start, owner, std::move(callback));
}
Tween Tween::OnUpdate(const Object& owner, Callback callback) const {
  return Listen(state_, Moment::Update, owner, std::move(callback));
}
Tween Tween::OnStepComplete(const Object& owner, Callback callback) const {
  return Listen(state_, Moment::StepComplete, owner, std::move(callback));
}
Tween Tween::OnComplete(const Object& owner, Callback callback) const {
  return Listen(state_, Moment::Complete, owner, std::move(callback));
}
Tween Tween::OnKill(const Object& owner, Callback callback) const {
  return Listen(state_, Moment::Kill, owner, std::move(callback));
}

Tween Tween::Append(const Tween& tween) const {
  return Compose(state_, [&](SequenceState& sequence) {
    // After a part of 2 seconds with one of 3 joined to it, the next append starts at 3. A later
    // Join uses that start as well.
    sequence.Insert(sequence.lastAppended = sequence.duration, tween.state_);
  });
}
Tween Tween::Join(const Tween& tween) const {
  return Compose(state_, [&](SequenceState& sequence) { sequence.Insert(sequence.lastAppended, tween.state_); });
}
Tween Tween::Insert(float atSeconds, const Tween& tween) const {
  return Compose(state_, [&](SequenceState& sequence) { sequence.Insert(atSeconds, tween.state_); });
}
Tween Tween::AppendInterval(float seconds) const {
  return Compose(state_, [&](SequenceState& sequence) {
    // A tween joined after this starts together with the interval, not after it.
    sequence.lastAppended = sequence.duration;
    sequence.duration += std::max(seconds, 0.f);
  });
}
Tween Tween::AppendCallback(const Object& owner, Callback callback) const {
  // The callback rides on a timer of no length. Without the check, a dead sequence would refuse
  // the timer, which would then run by itself and still call back.
  return IsActive() ? Append(Tweens::Timer(owner, 0).OnComplete(owner, std::move(callback))) : *this;
}

Tween Tween::Pause() const {
  return Change(state_, [](TweenState& tween) { tween.paused = true; });
}
Tween Tween::Play() const {
  return Change(state_, [](TweenState& tween) { tween.paused = false; });
}
void Tween::Restart() const {
  // A tween outside a sequence is killed once it completes, so it can be restarted only before
  // that or from its own callbacks.
  if (Play().IsActive()) state_->Rewind();
}
// A callback may destroy this very handle; the frame loop's list keeps the state.
void Tween::Kill() const {
  if (state_) state_->Kill();
}

bool Tween::IsActive() const { return state_ && state_->IsAlive(); }
bool Tween::IsPlaying() const { return IsActive() && !state_->paused && !state_->complete; }
Task<bool> Tween::AsTask() const { return state_ ? state_->Ending() : CompletedTask(false); }

namespace Tweens {

Tween Sequence(const Object& target) { return TweenState::Run(std::make_shared<SequenceState>(target)); }
Tween Timer(const Object& target, float seconds) {
  return TweenState::Run(std::make_shared<TweenState>(target, seconds));
}

void Kill(const Object& target) {
  // The key is held by value, since a listener may destroy the target during the loop. Nested
  // tweens are in the list too and are killed one by one.
  Running::Get().ForEach([key = target.GetLiveness()](TweenState& tween) {
    if (tween.target == key) tween.Kill();
  });
}

void Complete(const Object& target) {
  Running::Get().ForEach([key = target.GetLiveness()](TweenState& tween) {
    if (tween.target == key) CompleteNow(tween);
  });
}

bool IsTweening(const Object& target) {
  const auto& tweens = Running::Get().tweens;
  return std::any_of(tweens.begin(), tweens.end(), [&](const StatePtr& tween) {
    // A part waiting for its turn in a sequence counts as playing, as it is neither paused nor
    // complete.
    return tween->target == target.GetLiveness() && Tween(tween).IsPlaying();
  });
}

}  // namespace Tweens
}  // namespace Engine
