// The commands of a SequencerCtrl. A view may also make one itself, call Init once, and Execute it as often as it
// likes.
//
// Where a command has from- and to-values, "current" takes the target's present value instead, a relative start is
// added to the present value, and a relative end is added to the start.
// The shell offers every command to screens; this game's sequences use only some of them.
#pragma once

#include "shared/shell/sequencer.h"

namespace Engine {
class ClipPlayer;
class ParticleSystem;
class UiParticle;
}  // namespace Engine

namespace Kestrel {

// A command that runs one tween at a time, on a node or on one of its components.
template <class Target>
class TweenCommand : public Object, public ISequencerCommand {
 public:
  void Disable() override { tween_.Kill(); }

 protected:
  explicit TweenCommand(const Handle<Node>& node);
  // Replaces the running tween by what `make` gives for the target.
  void Run(Done done, std::optional<Ease> ease, const std::function<Tween(Target&)>& make);

  Handle<Target> target_;

 private:
  Tween tween_;
};

// A tween command on the node's position or scale. Init keeps the value that it first finds, which Restore sets back.
class NodeVectorCommand : public TweenCommand<Node> {
 public:
  void Restore() override;

 protected:
  NodeVectorCommand(const Handle<Node>& target, Vec2 Node::* vector) : TweenCommand(target), vector_(vector) {}
  // Sets the value to the command's start with `toStart`, or else back to the one first found. The start is what
  // `start` gives at the first call.
  void InitVector(bool toStart, const std::function<Vec2()>& start);

  std::optional<Vec2> initial_;
  Vec2 start_{};

 private:
  Vec2 Node::* vector_;
};

struct ArcAnchorSequencerCommandData {
  float Delay = 0, Duration = 0.5f;
  Engine::Ease Ease = Ease::InOutCubic;
  bool UseSpeedInsteadOfDuration = true;
  int Speed = 1500;  // Along the two lines to and from the control point.
  bool SetOnSequenceStart = false, FromIsRelative = false, MoveFromCurrent = false;
  Vec2 MoveFromValues{};
  bool MoveToCurrent = false, ToIsRelative = false;
  Vec2 MoveToValues{};
  float ArcWidth = 500, ArcWeight = 0.5f;
  // Moves that are nearly level or upright, and short ones, get flatter arcs.
  bool ScaleArcWidthAsAxesAlign = true;
  float AxisAlignDampeningFactor = 0.8f, AxisAlignDampeningThreshold = 500;
  bool ScaleArcWidthWithDistance = true;
  float DistanceThreshold = 750;
  bool FlipArcDirection = false;
};

class ArcAnchorSequencerCommand : public NodeVectorCommand {
 public:
  using Data = ArcAnchorSequencerCommandData;
  ArcAnchorSequencerCommand(const Handle<Node>& target, Data data)
      : NodeVectorCommand(target, &Node::position), data(data) {}

  void Init() override;
  void Execute(Done done) override { Execute(data.MoveFromValues, data.MoveToValues, std::move(done)); }
  void Execute(Vec2 from, Vec2 to, Done done);
  Vec2 CalculateControlPoint(Vec2 start, Vec2 end) const;

  Data data;

 private:
  std::pair<Vec2, Vec2> GetArcLine(Vec2 from, Vec2 to) const;
};

struct MoveAnchorSequencerCommandData {
  float duration = 0.5f;
  std::optional<Ease> ease;
  bool setOnSequenceStart = false, moveFromCurrent = false;
  Vec2 moveFromValues{};
  bool fromIsRelative = false, moveToCurrent = false;
  Vec2 moveToValues{};
  bool toIsRelative = false, restoreOnComplete = false;
};

class MoveAnchorSequencerCommand : public NodeVectorCommand {
 public:
  using Data = MoveAnchorSequencerCommandData;
  MoveAnchorSequencerCommand(const Handle<Node>& target, Data data)
      : NodeVectorCommand(target, &Node::position), data_(data) {}

  void Init() override;
  void Execute(Done done) override { Execute(data_.moveFromValues, data_.moveToValues, std::move(done)); }
  void Execute(Vec2 from, Vec2 to, Done done);

 private:
  Vec2 Start(Vec2 from) const;

  Data data_;
};

struct PunchAnchorSequencerCommandData {
  float duration = 0.5f;
  std::optional<Ease> ease;
  Vec2 punch{25, 0};
  int vibrato = 20;
  float elasticity = 1;
  bool snapping = false;
};

class PunchAnchorSequencerCommand : public TweenCommand<Node> {
 public:
  using Data = PunchAnchorSequencerCommandData;
  PunchAnchorSequencerCommand(const Handle<Node>& target, Data data) : TweenCommand(target), data_(data) {}
  void Execute(Done done) override;

 private:
  Data data_;
};

struct ShakeAnchorSequencerCommandData {
  float duration = 0.5f;
  std::optional<Ease> ease;
  float strength = 20;
  int vibrato = 20;
  float randomness = 45;
  bool snapping = false, fadeOut = true;
  ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Harmonic;
};

class ShakeAnchorSequencerCommand : public TweenCommand<Node> {
 public:
  using Data = ShakeAnchorSequencerCommandData;
  ShakeAnchorSequencerCommand(const Handle<Node>& target, Data data) : TweenCommand(target), data_(data) {}
  void Execute(Done done) override;

 private:
  Data data_;
};

struct ScaleSequencerCommandData {
  float duration = 0.5f;
  std::optional<Ease> ease;
  bool setOnSequenceStart = false, scaleFromCurrent = false;
  Vec2 scaleFromValues{};
  bool fromIsRelative = false;
  bool scaleToCurrent = false;  // With `setOnSequenceStart`, to the scale that Init found.
  Vec2 scaleToValues{1, 1};
  bool toIsRelative = false;
};

class ScaleSequencerCommand : public NodeVectorCommand {
 public:
  using Data = ScaleSequencerCommandData;
  ScaleSequencerCommand(const Handle<Node>& target, Data data) : NodeVectorCommand(target, &Node::scale), data_(data) {}

  void Init() override;
  void Execute(Done done) override { Execute(data_.scaleFromValues, data_.scaleToValues, std::move(done)); }
  void Execute(Vec2 from, Vec2 to, Done done);

 private:
  Vec2 Start(Vec2 from) const;

  Data data_;
};

struct PulseScaleSequencerCommandData {
  float duration = 0.5f;
  std::optional<Ease> ease;
  int pulseCount = 3;  // -1 never completes.
  bool setOnSequenceStart = false;
  float scaleFrom = 1, scaleTo = 1.15f;
};

class PulseScaleSequencerCommand : public TweenCommand<Node> {
 public:
  using Data = PulseScaleSequencerCommandData;
  PulseScaleSequencerCommand(const Handle<Node>& target, Data data) : TweenCommand(target), data_(data) {}
  void Init() override;
  void Execute(Done done) override;

 private:
  Data data_;
};

struct RotateSequencerCommandData {
  float Delay = 0, Duration = 0.5f;
  Engine::Ease Ease = Ease::InOutCubic;
  bool SetOnSequenceStart = false, FromIsRelative = false, RotateFromCurrent = false;
  float RotateFromValues = 0;
  bool RotateToCurrent = false, ToIsRelative = false;
  float RotateToValues = 0;
};

// Turns by the shortest way.
class RotateSequencerCommand : public TweenCommand<Node> {
 public:
  using Data = RotateSequencerCommandData;
  RotateSequencerCommand(const Handle<Node>& target, Data data) : TweenCommand(target), data(data) {}

  void Init() override;
  void Execute(Done done) override { Execute(data.RotateFromValues, data.RotateToValues, std::move(done)); }
  void Execute(float from, float to, Done done);
  void Restore() override;

  Data data;

 private:
  void SetWorldRotation(float degrees) const;

  std::optional<float> initial_;
};

struct FadeSequencerCommandData {
  float duration = 0.5f;
  std::optional<Ease> ease;
  bool fadeFromCurrent = false;
  float fadeFromOpacity = 0;
  bool setOnSequenceStart = false;
  bool setOnCommandInit = true;  // For a group only.
  bool fadeToCurrent = false;
  float fadeToOpacity = 0;
};

// Its "current" opacity is the one that Init found.
class FadeCanvasGroupSequencerCommand : public TweenCommand<Group> {
 public:
  using Data = FadeSequencerCommandData;
  FadeCanvasGroupSequencerCommand(const Handle<Node>& target, Data data) : TweenCommand(target), data_(data) {}
  void Init() override;
  void Execute(Done done) override;

 private:
  Data data_;
  float startingOpacity_ = 1;
};

class FadeTmpTextSequencerCommand : public TweenCommand<Text> {
 public:
  using Data = FadeSequencerCommandData;
  FadeTmpTextSequencerCommand(const Handle<Node>& target, Data data) : TweenCommand(target), data_(data) {}
  void Init() override;
  void Execute(Done done) override;

 private:
  Data data_;
};

struct PulseFadeCanvasGroupSequencerCommandData {
  float Delay = 0, Duration = 0.5f;
  Engine::Ease Ease = Ease::InOutCubic;
  int PulseCount = 3;  // -1 never completes.
  bool SetOnSequenceStart = false;
  float FadeFromOpacity = 0;
  bool FadeFromCurrent = false;
  float FadeToOpacity = 1;
  bool FadeToCurrent = false;
};

class PulseFadeCanvasGroupSequencerCommand : public TweenCommand<Group> {
 public:
  using Data = PulseFadeCanvasGroupSequencerCommandData;
  PulseFadeCanvasGroupSequencerCommand(const Handle<Node>& target, Data data) : TweenCommand(target), data(data) {}
  void Init() override;
  void Execute(Done done) override;
  void Restore() override;

  Data data;

 private:
  std::optional<float> initial_;
};

// The commands below complete at once.

// Builds the template beside the target, at its place; without a target, at the origin of the scene.
class InstantiateSequencerCommand : public ISequencerCommand {
 public:
  using Data = Template;
  InstantiateSequencerCommand(Handle<Node> target, Data data)
      : target_(std::move(target)), template_(std::move(data)) {}
  void Execute(Done done) override;

 private:
  Handle<Node> target_;
  Template template_;
};

struct PlayParticleSystemSequencerCommandData {
  bool alsoPlayChildren = true;
};

class PlayParticleSystemSequencerCommand : public ISequencerCommand {
 public:
  using Data = PlayParticleSystemSequencerCommandData;
  PlayParticleSystemSequencerCommand(const Handle<Node>& target, Data data);
  void Execute(Done done) override;
  void Disable() override;

 private:
  Handle<ParticleSystem> particles_;
  Data data_;
};

class PlayUiParticleSystemSequencerCommand : public ISequencerCommand {
 public:
  using Data = std::monostate;
  PlayUiParticleSystemSequencerCommand(const Handle<Node>& target, Data);
  void Execute(Done done) override;

 private:
  Handle<UiParticle> effect_;
};

class SetAnimatorTriggerSequencerCommand : public ISequencerCommand {
 public:
  using Data = std::string;  // The name of a clip.
  SetAnimatorTriggerSequencerCommand(const Handle<Node>& target, Data animatorTriggerKey);
  void Execute(Done done) override;
  void Disable() override;

 private:
  Handle<ClipPlayer> animator_;
  std::string animatorTriggerKey_;
};

class PlaySequenceSequencerCommand : public ISequencerCommand {
 public:
  using Data = std::monostate;
  PlaySequenceSequencerCommand(const Handle<Node>& target, Data);
  void Execute(Done done) override;

 private:
  Handle<SequencerCtrl> sequencer_;
};

}  // namespace Kestrel
