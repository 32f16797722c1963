/*
 * Implements the commands of a sequencer, most of them as tweens on a node, group or text. The
 * tween commands look up their target when constructed and throw if it is missing; Init, where
 * there is one, notes or sets the starting value, and Execute hands a tween builder to
 * TweenCommand::Run, which replaces the running tween and reports completion. The last few
 * commands start an effect or build a node, and finish without waiting for it.
 */
#include "shared/shell/sequencer_commands.h"

#include "engine/anim/clip.h"
#include "engine/ui/particles.h"

namespace Kestrel {
namespace {

template <class T>
T& TargetOn(const Handle<Node>& node) {
  if (!node) throw std::logic_error("Missing reference to a target object");
  if constexpr (std::is_same_v<T, Node>) {
    return *node;
  } else {
    if (T* component = node->Get<T>()) return *component;
    throw std::logic_error(fmt::format("{} is missing a {} component", node->name, TypeName(typeid(T))));
  }
}

// One end of a movement.
template <class T>
T EndPoint(T value, bool useCurrent, T current, bool isRelative, T origin) {
  // For a start, whose origin is the current value, a current of 200 and a relative 50 give 250.
  // With `useCurrent` as well, the current counts twice and gives 400.
  return (useCurrent ? current : value) + (isRelative ? origin : T());
}

// Each pulse is two yoyo legs, out and back, so 3 pulses make 6 loops and end on the start value.
int PulseLoops(int pulses) { return pulses < 0 ? kLoopForever : 2 * pulses; }

void Finish(const ISequencerCommand::Done& done) {
  // Callers may pass no callback, and calling an empty std::function throws.
  if (done) done();
}

}  // namespace

template <class Target>
TweenCommand<Target>::TweenCommand(const Handle<Node>& node) : target_(TargetOn<Target>(node)) {}

template <class Target>
void TweenCommand<Target>::Run(Done done, std::optional<Ease> ease, const std::function<Tween(Target&)>& make) {
  if (!target_) return Finish(done);
  // Comes before `make`, which may read the target's present values and must not race a running
  // tween for them.
  tween_.Kill();
  tween_ = make(*target_).OnComplete(*this, [done] { Finish(done); });
  if (ease) tween_.SetEase(*ease);
  // A tween dies with its target, and whoever waits for the command must still go on.
  tween_.OnKill(*this, [this, done] {
    if (!target_) Finish(done);
  });
}

// The member functions are defined in this file, so a command on another kind of target needs its
// own line here.
template class TweenCommand<Node>;
template class TweenCommand<Group>;
template class TweenCommand<Text>;

void NodeVectorCommand::InitVector(bool toStart, const std::function<Vec2()>& start) {
  if (!target_) return;
  Vec2& vector = (*target_).*vector_;
  // Both values are taken at the first call only, before the vector is changed. A node found at
  // 100 with a relative start of -50 starts at 50; worked out again from there, the start would
  // slip to 0.
  if (!initial_) {
    initial_ = vector;
    start_ = start();
  }
  vector = toStart ? start_ : *initial_;
}

void NodeVectorCommand::Restore() {
  if (target_ && initial_) (*target_).*vector_ = *initial_;
}

// Needs a live target. From a position of (100, 0), a relative start of (50, 0) gives (150, 0),
// and a relative end of (200, 0) then gives (350, 0).
std::pair<Vec2, Vec2> ArcAnchorSequencerCommand::GetArcLine(Vec2 from, Vec2 to) const {
  const Vec2 current = target_->position;
  const Vec2 start = EndPoint(from, data.MoveFromCurrent, current, data.FromIsRelative, current);
  return {start, EndPoint(to, data.MoveToCurrent, current, data.ToIsRelative, start)};
}

// Finds the point that pulls the arc sideways. With the default data, a move from (0, 0) to (600,
// 0) is fully level, so the width of 500 drops by 0.8 to 100; the length of 600 out of 750 then
// scales it to 80. The point lies halfway along and 80 to the side, at (300, 80), or (300, -80)
// when flipped. A level move to the left bends to the same side, since `side` and the normal both
// change sign.
Vec2 ArcAnchorSequencerCommand::CalculateControlPoint(Vec2 start, Vec2 end) const {
  const Vec2 line = end - start;
  const float length = glm::length(line);
  float width = data.ArcWidth;
  if (data.ScaleArcWidthAsAxesAlign) {
    const float alignment =
        1 - InverseLerp(0, data.AxisAlignDampeningThreshold, std::min(std::abs(line.x), std::abs(line.y)));
    width *= 1 - data.AxisAlignDampeningFactor * alignment;
  }
  if (data.ScaleArcWidthWithDistance) width *= InverseLerp(0, data.DistanceThreshold, length);
  // A move that goes nowhere has no direction; the zero normal avoids a division by 0.
  const Vec2 normal = length > 1e-5f ? Vec2(-line.y, line.x) / length : Vec2();
  const float side = (start.x < end.x) != data.FlipArcDirection ? -1 : 1;
  return start + line * data.ArcWeight - width * side * normal;
}

void ArcAnchorSequencerCommand::Init() {
  InitVector(data.SetOnSequenceStart, [this] { return GetArcLine(data.MoveFromValues, data.MoveToValues).first; });
}

void ArcAnchorSequencerCommand::Execute(Vec2 from, Vec2 to, Done done) {
  Run(std::move(done), data.Ease, [&](Node& node) {
    const auto [start, end] = GetArcLine(from, to);
    const Vec2 control = CalculateControlPoint(start, end);
    const float way = glm::distance(start, control) + glm::distance(control, end);
    // Set at once, so that the node waits out the delay at its start. A later Init with
    // `SetOnSequenceStart` also uses this start.
    node.position = start_ = start;
    const auto place = [&node, start, control, end](float t) {
      // Two nested lerps make a quadratic Bezier curve. With the points (0, 0), (300, 80) and
      // (600, 0), t = 0.5 gives (300, 40): the arc reaches only half as far out as its control
      // point.
      node.position = Lerp(LerpUnclamped(start, control, t), LerpUnclamped(control, end, t), t);
    };
    // Those same points are about 621 apart along the two lines, which takes about 0.41 s at a
    // speed of 1500. The lower bound of 1 avoids a division by 0.
    const float seconds = data.UseSpeedInsteadOfDuration ? way / std::max(data.Speed, 1) : data.Duration;
    return Tweens::Value(node, 0.f, 1, seconds, place).SetDelay(data.Delay);
  });
}

Vec2 MoveAnchorSequencerCommand::Start(Vec2 from) const {
  return EndPoint(from, data_.moveFromCurrent, target_->position, data_.fromIsRelative, target_->position);
}

void MoveAnchorSequencerCommand::Init() {
  InitVector(data_.setOnSequenceStart, [this] { return Start(data_.moveFromValues); });
}

void MoveAnchorSequencerCommand::Execute(Vec2 from, Vec2 to, Done done) {
  // Restores before reporting, so whoever waited finds the node back in place. This also runs when
  // the target is gone, where Restore does nothing.
  const auto arrive = [this, done] {
    if (data_.restoreOnComplete) Restore();
    Finish(done);
  };
  Run(arrive, data_.ease, [&](Node& node) {
    const Vec2 end = EndPoint(to, data_.moveToCurrent, node.position, data_.toIsRelative, Start(data_.moveFromValues));
    return Tweens::Move(node, end, data_.duration).From(Start(from));
  });
}

void PunchAnchorSequencerCommand::Execute(Done done) {
  Run(std::move(done), data_.ease, [&](Node& node) {
    // Takes its base from the position at the time of Execute; this command has no Init that would
    // note one.
    return Tweens::Punch(node, node.position, data_.punch, data_.duration, {data_.vibrato, data_.elasticity})
        .SetSnapping(data_.snapping);
  });
}

void ShakeAnchorSequencerCommand::Execute(Done done) {
  Run(std::move(done), data_.ease, [&](Node& node) {
    return Tweens::Shake(node, node.position, data_.strength, data_.duration,
                         {data_.vibrato, data_.randomness, data_.randomnessMode, data_.fadeOut})
        .SetSnapping(data_.snapping);
  });
}

Vec2 ScaleSequencerCommand::Start(Vec2 from) const {
  return EndPoint(from, data_.scaleFromCurrent, target_->scale, data_.fromIsRelative, target_->scale);
}

void ScaleSequencerCommand::Init() {
  InitVector(data_.setOnSequenceStart, [this] { return Start(data_.scaleFromValues); });
}

void ScaleSequencerCommand::Execute(Vec2 from, Vec2 to, Done done) {
  Run(std::move(done), data_.ease, [&](Node& node) {
    // Init may already have replaced the scale by the start value. A node found at 1 and set to 0
    // by Init must still grow to 1 when the end is "current".
    const Vec2 current = data_.setOnSequenceStart ? initial_.value_or(node.scale) : node.scale;
    const Vec2 end = EndPoint(to, data_.scaleToCurrent, current, data_.toIsRelative, Start(data_.scaleFromValues));
    return Tweens::Scale(node, end, data_.duration).From(Start(from));
  });
}

void PulseScaleSequencerCommand::Init() {
  if (target_ && data_.setOnSequenceStart) target_->scale = Vec2(data_.scaleFrom);
}

void PulseScaleSequencerCommand::Execute(Done done) {
  Run(std::move(done), data_.ease, [&](Node& node) {
    return Tweens::Scale(node, data_.scaleTo, data_.duration)
        .From(data_.scaleFrom)
        .SetLoops(PulseLoops(data_.pulseCount), LoopType::Yoyo);
  });
}

void RotateSequencerCommand::SetWorldRotation(float degrees) const {
  // Turns the local rotation by the difference in world rotation, so the parents' share is kept.
  // With a parent at 20 and a local 10, asking for 90 adds 60 and gives a local 70.
  if (target_) target_->rotation += degrees - target_->WorldRotation();
}

void RotateSequencerCommand::Init() {
  if (!target_) return;
  if (!initial_) initial_ = target_->WorldRotation();
  SetWorldRotation(data.SetOnSequenceStart ? data.RotateFromValues : *initial_);
}

void RotateSequencerCommand::Execute(float from, float to, Done done) {
  Run(std::move(done), data.Ease, [&](Node& node) {
    // Read before the node is turned, as both ends are worked out from it.
    const float current = node.WorldRotation();
    const auto start = [&](float value) {
      return EndPoint(value, data.RotateFromCurrent, current, data.FromIsRelative, current);
    };
    node.rotation = start(from);
    const float end = EndPoint(to, data.RotateToCurrent, current, data.ToIsRelative, start(data.RotateFromValues));
    return Tweens::RotateShortestWay(node, end, data.Duration).SetDelay(data.Delay);
  });
}

void RotateSequencerCommand::Restore() {
  if (initial_) SetWorldRotation(*initial_);
}

void FadeCanvasGroupSequencerCommand::Init() {
  if (!target_) return;
  // Noted before the alpha is overwritten, so a group found at 1 and set to 0 here can still fade
  // back to 1 with `fadeToCurrent`.
  startingOpacity_ = target_->alpha;
  if (data_.setOnCommandInit && !data_.fadeFromCurrent) target_->alpha = data_.fadeFromOpacity;
}

void FadeCanvasGroupSequencerCommand::Execute(Done done) {
  Run(std::move(done), data_.ease, [&](Group& group) {
    return Tweens::Fade(group, data_.fadeToCurrent ? startingOpacity_ : data_.fadeToOpacity, data_.duration)
        .From(data_.fadeFromCurrent ? startingOpacity_ : data_.fadeFromOpacity);
  });
}

void FadeTmpTextSequencerCommand::Init() {
  if (target_ && data_.setOnSequenceStart && !data_.fadeFromCurrent) target_->color.a = data_.fadeFromOpacity;
}

void FadeTmpTextSequencerCommand::Execute(Done done) {
  Run(std::move(done), data_.ease, [&](Text& text) {
    // Init notes no opacity for a text, so "current" is the alpha at the time of Execute.
    return Tweens::Fade(text, data_.fadeToCurrent ? text.color.a : data_.fadeToOpacity, data_.duration)
        .From(data_.fadeFromCurrent ? text.color.a : data_.fadeFromOpacity);
  });
}

void PulseFadeCanvasGroupSequencerCommand::Init() {
  if (!target_) return;
  // Kept from the first call, so a repeated Init does not mistake a value set here or by a pulse
  // for the original.
  if (!initial_) initial_ = target_->alpha;
  target_->alpha = data.SetOnSequenceStart && !data.FadeFromCurrent ? data.FadeFromOpacity : *initial_;
}

void PulseFadeCanvasGroupSequencerCommand::Execute(Done done) {
  Run(std::move(done), data.Ease, [&](Group& group) {
    return Tweens::Fade(group, data.FadeToCurrent ? group.alpha : data.FadeToOpacity, data.Duration)
        .From(data.FadeFromCurrent ? group.alpha : data.FadeFromOpacity)
        .SetLoops(PulseLoops(data.PulseCount), LoopType::Yoyo)
        .SetDelay(data.Delay);
  });
}

void PulseFadeCanvasGroupSequencerCommand::Restore() {
  // An endless pulse would go on writing the alpha and undo the restored value.
  if (data.PulseCount < 0) Disable();
  if (target_ && initial_) target_->alpha = *initial_;
}

void InstantiateSequencerCommand::Execute(Done done) {
  if (template_) {
    // A target that is gone, or that has no parent, puts the copy under the root of the active
    // scene.
    Node* parent = target_ ? target_->Parent() : nullptr;
    Instantiate(parent ? *parent : Scenes::Get().Active()->Root(), [&](Node& under) -> Node& {
      Node& copy = template_(under);
      copy.SetWorldPosition(target_ ? target_->WorldPosition() : Vec2());
      // Cancels the rotation inherited from the parents, so the copy stands upright: under a
      // parent turned by 30, a local 0 becomes -30.
      copy.rotation -= copy.WorldRotation();
      return copy;
    });
  }
  Finish(done);
}

PlayParticleSystemSequencerCommand::PlayParticleSystemSequencerCommand(const Handle<Node>& target, Data data)
    : particles_(TargetOn<ParticleSystem>(target)), data_(data) {}

void PlayParticleSystemSequencerCommand::Execute(Done done) {
  using enum ParticleSystem::Scope;
  if (particles_) particles_->Play(data_.alsoPlayChildren ? WithChildren : Alone);
  // Reports right after the start, so the next step does not wait for the particles; its own
  // `commandExecutionDelay` can make room for them.
  Finish(done);
}

void PlayParticleSystemSequencerCommand::Disable() {
  if (!particles_) return;
  particles_->Stop();
  particles_->Clear();
}

PlayUiParticleSystemSequencerCommand::PlayUiParticleSystemSequencerCommand(const Handle<Node>& target, Data)
    : effect_(TargetOn<UiParticle>(target)) {}

void PlayUiParticleSystemSequencerCommand::Execute(Done done) {
  if (effect_) effect_->Play();
  Finish(done);
}

SetAnimatorTriggerSequencerCommand::SetAnimatorTriggerSequencerCommand(const Handle<Node>& target,
                                                                       Data animatorTriggerKey)
    : animator_(TargetOn<ClipPlayer>(target)), animatorTriggerKey_(std::move(animatorTriggerKey)) {}

void SetAnimatorTriggerSequencerCommand::Execute(Done done) {
  if (animator_) animator_->Play(animatorTriggerKey_);
  Finish(done);
}

void SetAnimatorTriggerSequencerCommand::Disable() {
  if (animator_) animator_->Stop();
}

PlaySequenceSequencerCommand::PlaySequenceSequencerCommand(const Handle<Node>& target, Data)
    : sequencer_(TargetOn<SequencerCtrl>(target)) {}

void PlaySequenceSequencerCommand::Execute(Done done) {
  // The inner sequence gets no callback and runs on its own. This command has no Disable, so
  // stopping the outer sequence does not stop the inner one through it.
  if (sequencer_) sequencer_->Play();
  Finish(done);
}

}  // namespace Kestrel
