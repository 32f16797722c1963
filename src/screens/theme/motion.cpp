/*
 * Moves nodes by calling a pose function with the seconds since the node was enabled. Motion keeps
 * that time, Animate attaches it, and the other functions only supply poses. A node can carry
 * several: SpringIn adds one for opacity and one for scale.
 */
#include "screens/theme/motion.h"

#include "engine/anim/ease.h"
#include "engine/ui/group.h"

namespace Kestrel::Ui {
namespace {

class Motion : public Component {
 public:
  Motion(std::function<void(Node&, float)> pose, float duration) : pose_(std::move(pose)), duration_(duration) {}

 private:
  void OnEnable() override {
    seconds_ = 0;
    pose_(GetNode(), 0);
  }
  void Update() override {
    // Checked before the step, so the last pose gets a time at or just past the duration: from
    // 0.24 of 0.25 seconds, a 0.016 step shows 0.256. Finite poses therefore clamp their time.
    if (seconds_ >= duration_) return;
    seconds_ += Time::Get().unscaledDelta;
    pose_(GetNode(), static_cast<float>(seconds_));
  }

  std::function<void(Node&, float)> pose_;
  float duration_;
  double seconds_ = 0;
};

}  // namespace

Node& Animate(Node& node, std::function<void(Node&, float)> pose, float duration) {
  node.Add<Motion>(std::move(pose), duration);
  return node;
}

Node& FadeIn(Node& node, float delay, float seconds) {
  const Handle group = node.GetOrAdd<Group>();
  const auto fade = [=](Node&, float now) { group->alpha = Clamp01((now - delay) / seconds); };
  return Animate(node, fade, delay + seconds);
}

Node& SpringIn(Node& node, float delay, float fromScale) {
  constexpr float kSeconds = 0.28f;
  const auto grow = [=](Node& grown, float now) {
    // OutBack passes 1 before it settles, and a clamped blend would cut that off. From 0.7, an
    // eased 1.1 gives a scale of 1.03.
    grown.scale = Vec2(LerpUnclamped(fromScale, 1.f, Eased(Ease::OutBack, Clamp01((now - delay) / kSeconds))));
  };
  return Animate(FadeIn(node, delay, 0.1f), grow, delay + kSeconds);
}

Node& Pulse(Node& node, float amount) {
  // The cosine term runs from 0 to 1 and back, so the scale starts at 1 and never falls below it
  // for a positive amount.
  return Animate(node, [=](Node& pulsed, float now) { pulsed.scale = Vec2(1 + amount * (1 - std::cos(now * 4)) / 2); });
}

Node& Spin(Node& node, float degreesPerSecond) {
  return Animate(node, [=](Node& spun, float now) { spun.rotation = -std::fmod(now * degreesPerSecond, 360.f); });
}

}  // namespace Kestrel::Ui
