/*
 * Blends clips by weight and queues the transitions that shift those weights. A call names a state
 * by id, the lookup gives its group, and the transition waits in that group's sequencer. Within a
 * group's tick the clip times move first, then the sequencer; the mixer gets the times and weights
 * only if something moved or an update was forced. Initialize builds the lookup, so it must run
 * before anything is queued.
 */
#include "kit/ui/visual_object.h"

namespace Corvane::Ui {
namespace {

// Replaces a speed of 0 or less in Length, so that an empty clip gives 0 there instead of dividing
// 0 by 0.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr float kSkipStep = 120;

// Whether the state needs to be drawn again.
bool Advance(State& state, float deltaTime) {
  // The old time lets the return recognise a resting clip: held at its length of 2, it steps to
  // 2.5, is put back to 2 and needs no drawing.
  const double length = state.animationClip.length, before = state.time;
  double& time = state.time += state.reversePlayback ? -deltaTime : deltaTime;
  if (length <= 0) return false;
  // With length 2, a time of 2.5 becomes 2 in Hold, 0.5 in Loop, and 1.5 running backwards in
  // PingPong. A time of -0.5 becomes 0, 1.5, and 0.5 running forwards.
  if (time < 0 || time > length) {
    const bool pastEnd = time > length;
    const double beyond = std::fmod(std::abs(time), length);
    switch (state.playbackMode) {
      case PlaybackMode::Hold: time = pastEnd ? length : 0; break;
      case PlaybackMode::Loop: time = pastEnd ? beyond : length - beyond; break;
      case PlaybackMode::PingPong:
        state.reversePlayback = pastEnd;
        time = pastEnd ? length - beyond : beyond;
        break;
    }
  }
  // The step that reaches an end counts too, or a shown clip would stop a frame short of its last pose.
  return (time > 0 && time < length) || (time != before && state.Weight != 0);
}

const std::string& IdOf(const TransitionData& item) {
  return std::visit([](const auto& data) -> const std::string& { return data.id; }, item);
}

void Queue(VisualObject& visualObject, const TransitionData& item, bool instant) {
  if (const auto* fade = std::get_if<TransitionDataCrossFade>(&item))
    visualObject.AddTransitionCrossFade(*fade, instant, false);
  else if (const auto* oneShot = std::get_if<TransitionDataOneShot>(&item))
    visualObject.AddTransitionOneShot(*oneShot, false);
  else if (const auto* wait = std::get_if<TransitionDataWait>(&item))
    visualObject.AddWait(*wait, false);
  else if (const auto* event = std::get_if<TransitionDataEvent>(&item))
    visualObject.AddCallback({event->id, [bound = event->settings.boundEvent] { bound.Raise(); }}, false);
}

}  // namespace

float State::Length() const { return animationClip.length / std::max(Speed, kTiny); }
void State::SetLength(float seconds) { Speed = seconds > 0 ? animationClip.length / seconds : 0; }

bool Group::Tick(float deltaTime) {
  // Asked before the sequencer runs, so the tick that finishes the last transition still counts
  // and its final weights are drawn.
  bool isActive = HasPendingTransitions();
  for (State& state : states) isActive |= Advance(state, deltaTime);
  sequencer.Tick(deltaTime);
  return isActive;
}

void Group::SetTransition(std::shared_ptr<Transition> transition, bool interrupt) {
  if (interrupt) sequencer.Clear();
  sequencer.Add(std::move(transition));
}

void Group::SetWeight(State& target, float value) {
  // The target is zeroed so that the sum covers the others alone. Taking C to 0.4 beside A at 0.6
  // and B at 0.3 scales those by 0.6 / 0.9 to 0.4 and 0.2, and the three add up to 1. If the
  // others are all 0, nothing is scaled.
  target.Weight = 0;
  float others = 0;
  for (const State& state : states) others += state.Weight;
  if (!isUnlinked && others != 0)
    for (State& state : states) state.Weight *= (1 - value) / others;
  target.Weight = value;
}

void Group::SetAnimationTime(State& target, float value) { target.time = Clamp01(value) * GetAnimationLength(target); }

float Group::GetAnimationTime(const State& target) const {
  const float length = GetAnimationLength(target);
  return length > 0 ? static_cast<float>(target.time / length) : 0;
}

float Group::GetAnimationTimeRelative(const State& target) const { return std::fmod(GetAnimationTime(target), 1.f); }

VisualObject& VisualObject::AddGroup(std::vector<State> states, bool isUnlinked) {
  groups.push_back({std::move(states), isUnlinked});
  return *this;
}

void VisualObject::Initialize() {
  // Stays false if anything below throws, and Tick then does nothing.
  initialized_ = false;
  // The lookup holds references into the groups, so it is rebuilt here; changing a group's list of
  // states later can leave them dangling.
  lookup_.clear();
  mixer_.Clear();
  int layer = 0;
  for (Group& group : groups) {
    for (State& state : group.states) {
      if (!lookup_.try_emplace(state.id, group, state).second)
        throw std::invalid_argument(fmt::format("{} has two states named '{}'", GetNode().Path(), state.id));
      state.time = 0;
      mixer_.Add(GetNode(), state.animationClip, layer);
    }
    // Finds the state through the lookup, so it must be registered by now. A group without states
    // makes at() throw.
    AddTransitionCrossFade({group.states.at(0).id}, true, true);
    ++layer;
  }
  initialized_ = true;
  // Needs initialized_ set, and writes the first pose of an enabled object without waiting for its
  // owner.
  Tick(0);
}

void VisualObject::Tick(float deltaTime) {
  if (!IsEnabled() || !initialized_) return;
  bool update = ForceAnimatorUpdate;
  for (Group& group : groups) update |= group.Tick(deltaTime);
  ForceAnimatorUpdate = false;
  if (!update) return;
  // Inputs are numbered in the order Initialize added them: after a first group of two states, the
  // next group's first state is input 2.
  int input = 0;
  for (const Group& group : groups)
    for (const State& state : group.states) mixer_.Set(input++, static_cast<float>(state.time), state.Weight);
  mixer_.Apply();
}

void VisualObject::Skip() {
  // Ticks the groups directly, past the enabled test and the mixer, which is why an update is
  // forced afterwards. Clip times take the same large steps: a loop of length 7 goes from 0 to 120
  // and wraps to 1.
  for (Group& group : groups)
    while (group.HasPendingTransitions() && !group.sequencer.IsHeldByCallback()) group.Tick(kSkipStep);
  ForceAnimatorUpdate = true;
}

std::optional<VisualObject::StateInfo> VisualObject::TryGetState(std::string_view stateId) const {
  const auto found = lookup_.find(stateId);
  return found == lookup_.end() ? std::nullopt : std::optional(found->second);
}

VisualObject::StateInfo VisualObject::Find(std::string_view stateId) const {
  if (const auto info = TryGetState(stateId)) return *info;
  throw std::out_of_range(
      fmt::format("{} has no state '{}'{}", GetNode().Path(), stateId, initialized_ ? "" : " before Initialize"));
}

std::vector<const Clip*> VisualObject::GetAnimationClips() const {
  std::vector<const Clip*> clips;
  for (const Group& group : groups)
    for (const State& state : group.states) clips.push_back(&state.animationClip);
  return clips;
}

void VisualObject::AddTransitionCrossFade(const TransitionDataCrossFade& data, bool instant, bool interrupt) {
  const auto [group, state] = Find(data.id);
  // A copy, so an instant play leaves the sequence's own duration as it was.
  TransitionSettingsCrossFade settings = data.Settings();
  if (instant) settings.duration = 0;
  group.SetTransition(std::make_shared<TransitionCrossFade>(group, state, std::move(settings)), interrupt);
}

void VisualObject::AddTransitionOneShot(const TransitionDataOneShot& data, bool interrupt) {
  const auto [group, state] = Find(data.id);
  group.SetTransition(std::make_shared<TransitionOneShot>(group, state, data.Settings().exitTime), interrupt);
}

void VisualObject::AddWait(const TransitionDataWait& data, bool interrupt) {
  Find(data.id).group.SetTransition(std::make_shared<TransitionWait>(data.Settings().duration), interrupt);
}

void VisualObject::AddCallback(TransitionCallback::Data data, bool interrupt) {
  Find(data.id).group.SetTransition(std::make_shared<TransitionCallback>(std::move(data.callback)), interrupt);
}

Sequence& Sequence::CrossFade(std::string id, float seconds, EaseType ease, bool restartAnimation) {
  transitionData.push_back(TransitionDataCrossFade{
      std::move(id), {.easeType = ease, .duration = seconds, .restartAnimation = restartAnimation}});
  return *this;
}

Sequence& Sequence::OneShot(std::string id, float exitTime) {
  transitionData.push_back(TransitionDataOneShot{std::move(id), {exitTime}});
  return *this;
}

Sequence& Sequence::Wait(std::string id, float seconds) {
  transitionData.push_back(TransitionDataWait{std::move(id), {seconds}});
  return *this;
}

Sequence& Sequence::Call(std::string id, const Object& owner, std::function<void()> callback) {
  TransitionDataEvent event{std::move(id)};
  event.settings.boundEvent.Subscribe(owner, std::move(callback));
  transitionData.push_back(std::move(event));
  return *this;
}

void Sequence::Play(VisualObject& visualObject, bool instant, bool interrupt, bool fireEvents) {
  if (transitionData.empty()) return;
  QueueReport(visualObject, true, interrupt, fireEvents);
  for (const TransitionData& item : transitionData) Queue(visualObject, item, instant);
  // Must not interrupt, or it would drop what was just queued. It waits only for its own group, so
  // a longer fade in another may still be running.
  QueueReport(visualObject, false, false, fireEvents);
}

void Sequence::PlaySequentially(VisualObject& visualObject, bool instant, bool interrupt, bool fireEvents) {
  if (transitionData.empty()) return;
  QueueReport(visualObject, true, interrupt, fireEvents);
  QueueStep(visualObject, 0, instant, fireEvents);
}

void Sequence::QueueReport(VisualObject& visualObject, bool playing, bool interrupt, bool fireEvents) {
  // The sequence may be gone when the report runs, hence the handle. IsPlaying changes even with
  // events off, and before listeners hear of it.
  const auto report = [self = Handle(*this), playing, fireEvents] {
    if (!self) return;
    self->IsPlaying = playing;
    if (fireEvents) (playing ? self->Start : self->Complete).Raise();
  };
  visualObject.AddCallback({IdOf(transitionData.back()), report}, interrupt);
}

// Puts one transition in its group and a callback right behind it, which queues the next. With
// three transitions the indexes run 0, 1, 2, and index 3 queues the closing report. If the
// sequence is destroyed on the way, the chain ends there.
void Sequence::QueueStep(VisualObject& visualObject, std::size_t index, bool instant, bool fireEvents) {
  if (index >= transitionData.size()) return QueueReport(visualObject, false, false, fireEvents);
  Queue(visualObject, transitionData[index], instant);
  // The visual object holds this callback, and so outlives it.
  const auto next = [self = Handle(*this), &visualObject, index, instant, fireEvents] {
    if (self) self->QueueStep(visualObject, index + 1, instant, fireEvents);
  };
  visualObject.AddCallback({IdOf(transitionData[index]), next}, false);
}

}  // namespace Corvane::Ui
