#include "engine/anim/body2d.h"

#include "engine/core/time.h"
#include "engine/scene/node.h"

namespace Engine {

void Body2D::AddTorque(float impulse) { angularVelocity += impulse / kDegreesToRadians; }

// Semi-implicit Euler: the velocities change first and the step moves by the new ones.
void Body2D::FixedUpdate() {
  constexpr float step = Time::kFixedStep;
  velocity = (velocity + kGravity * gravityScale * step) / (1 + step * linearDamping);
  angularVelocity /= 1 + step * angularDamping;
  Node& node = GetNode();
  node.position += velocity * step;
  node.rotation += angularVelocity * step;
}

}  // namespace Engine
