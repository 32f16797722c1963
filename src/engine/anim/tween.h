// A tween moves one value over time, from where it is when the tween starts. It plays as soon as it is made, takes its
// first step in the frame's animation phase and dies with its target. A callback names its owner, as a subscription
// does, and is dropped with it.
//
//   Tweens::Scale(star, 1, 0.3f).From(0).SetEase(Ease::OutBack).OnComplete(*this, [this] { Sparkle(); });
//   co_await Tweens::Sequence(*this).Append(Tweens::Move(card, slot, 0.4f)).Join(Tweens::Fade(glow, 0, 0.2f));
#pragma once

#include "engine/anim/curve.h"
#include "engine/anim/ease.h"
#include "engine/core/task.h"

namespace Engine {

class Node;
class TweenState;

enum class LoopType { Restart, Yoyo };
inline constexpr int kLoopForever = -1;

// Whatever can be tweened, as four floats. A lone number stands for every component.
struct Tweenable {
  Tweenable(float value) : parts(value) {}
  Tweenable(Vec2 value) : parts(value, 0, 0) {}
  Tweenable(Vec3 value) : parts(value, 0) {}
  Tweenable(Color value) : parts(value.r, value.g, value.b, value.a) {}
  Vec4 parts;
};

// Copies refer to the same tween. One that is empty or dead ignores every call, so `tween_.Kill()` needs no check.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  // Settings belong before the first step, and before the tween is put into a sequence.
  // The default ease is OutQuad; for a sequence, punch or shake it is Linear.
  Tween SetEase(Ease ease) const;
  Tween SetDelay(float seconds) const;
  // Each way of a yoyo counts as one loop, and 0 as 1.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  // Runs on real time. Within a sequence only the sequence's setting counts.
  Tween SetUnscaled(bool unscaled = true) const;
  // What was given as the duration is a speed, in units a second.
  Tween SetSpeedBased() const;
  // The end value is an offset from the start.
  Tween SetRelative() const;
  // Writes whole numbers only.
  Tween SetSnapping(bool snapping = true) const;
  // Starts from this value, which is written at once.
  Tween From(Tweenable start) const;

  // After the delay.
  Tween OnStart(const Object& owner, Callback callback) const;
  Tween OnUpdate(const Object& owner, Callback callback) const;
  // At the end of each loop.
  Tween OnStepComplete(const Object& owner, Callback callback) const;
  Tween OnComplete(const Object& owner, Callback callback) const;
  // When it dies, complete or not.
  Tween OnKill(const Object& owner, Callback callback) const;

  // For a sequence, which takes over the running of the tweens put into it.
  Tween Append(const Tween& tween) const;
  // Starts together with what was last appended.
  Tween Join(const Tween& tween) const;
  Tween Insert(float atSeconds, const Tween& tween) const;
  Tween AppendInterval(float seconds) const;
  Tween AppendCallback(const Object& owner, Callback callback) const;

  Tween Pause() const;
  Tween Play() const;
  // Goes back to the start value and plays again, with the delay.
  void Restart() const;
  // Stops where it is, without completing.
  void Kill() const;

  bool IsActive() const;
  bool IsPlaying() const;

  // Ends with true when the tween completes, and with false when it dies first.
  Task<bool> AsTask() const;
  Task<bool> operator co_await() const { return AsTask(); }

 private:
  std::shared_ptr<TweenState> state_;
};

struct PunchSettings {
  int vibrato = 10;      // Swings a second.
  float elasticity = 1;  // How far it swings to the other side, as a fraction.
};

// The numbers are stored in data. A harmonic shake keeps turning the same way, and so looks calmer.
enum class ShakeRandomnessMode { Full, Harmonic };

struct ShakeSettings {
  int vibrato = 10;       // Jolts a second.
  float randomness = 90;  // Degrees by which a jolt may miss the opposite of the last.
  ShakeRandomnessMode mode = ShakeRandomnessMode::Full;
  bool fadeOut = true;
};

enum class PathType { Linear, CatmullRom };
// Which of a node's positions: `position`, LocalPosition or WorldPosition.
enum class Space { Anchored, Local, World };

namespace Tweens {

// T is float, Vec2, Vec3 or Color. The field must be part of the target, or live as long.
template <class T>
Tween To(const Object& target, T& field, std::type_identity_t<T> end, float seconds);
// Hands each value on the way to `write`.
template <class T>
Tween Value(const Object& target, T start, std::type_identity_t<T> end, float seconds,
            std::type_identity_t<std::function<void(T)>> write);
// Swings about the field's value and comes back to it.
template <class T>
Tween Punch(const Object& target, T& field, std::type_identity_t<T> punch, float seconds, PunchSettings settings = {});
// Jolts about the field's value, by up to `strength`, and comes back to it.
Tween Shake(const Object& target, Vec2& field, float strength, float seconds, ShakeSettings settings = {});

Tween Move(Node& node, Vec2 end, float seconds, Space space = Space::Anchored);
Tween MoveX(Node& node, float end, float seconds);
Tween MoveY(Node& node, float end, float seconds);
// From where the node is through these points, at an even pace before easing.
Tween Path(Node& node, std::vector<Vec2> points, float seconds, PathType type = PathType::CatmullRom,
           Space space = Space::Anchored);
Tween Scale(Node& node, Vec2 end, float seconds);
Tween Scale(Node& node, float end, float seconds);
// To that very number of degrees, however many turns away.
Tween Rotate(Node& node, float end, float seconds);
Tween RotateShortestWay(Node& node, float end, float seconds);
Tween Resize(Node& node, Vec2 end, float seconds);

// For a graphic.
template <class T>
Tween Tint(T& graphic, Color end, float seconds) {
  return To(graphic, graphic.color, end, seconds);
}
// For a graphic or a group.
template <class T>
Tween Fade(T& target, float alpha, float seconds) {
  if constexpr (requires { target.alpha; })
    return To(target, target.alpha, alpha, seconds);
  else
    return To(target, target.color.a, alpha, seconds);
}

Tween Sequence(const Object& target);
// Moves nothing: for its callbacks.
Tween Timer(const Object& target, float seconds);

// These concern the tweens of that very object: a node's do not include those of its components.
void Kill(const Object& target);
void Complete(const Object& target);
bool IsTweening(const Object& target);

}  // namespace Tweens
}  // namespace Engine
