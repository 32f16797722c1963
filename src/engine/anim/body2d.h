// A 2-D body moves its node under gravity and its own momentum, and touches nothing: enough for pieces that an effect
// throws apart. It moves only in the fixed step, so its path is the same at any frame rate, and it has unit mass and
// unit moment of inertia, so an impulse is the change of velocity it causes.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace Engine {

class Body2D final : public Component {
 public:
  // The world's gravity in units a second squared; each body feels it times its gravityScale.
  static constexpr Vec2 kGravity{0, -9.81f};

  float gravityScale = 1;
  // Each step divides the velocities by 1 + step × damping.
  float linearDamping = 0;
  float angularDamping = 0;
  Vec2 velocity{};            // Units a second, in the parent's space.
  float angularVelocity = 0;  // Degrees a second, counter-clockwise.

  void AddForce(Vec2 impulse) { velocity += impulse; }
  // The impulse is in radians a second, as torques are usually given; the node turns in degrees.
  void AddTorque(float impulse);

 protected:
  void FixedUpdate() override;
};

}  // namespace Engine
