// The small movements that all screens share. They run on real time, so a hit stop does not freeze a menu, and start
// again each time their node is shown. Each function gives its node back.
#pragma once

#include "prelude.h"

namespace Kestrel::Ui {

// How far a pop-up's card springs when it comes and goes, and how long its leaving takes.
inline constexpr float kSpringFrom = 0.7f, kLeaving = 0.2f;

// Grows from `fromScale` with a little overshoot, fading in. It owns the node's scale meanwhile.
Node& SpringIn(Node& node, float delay = 0, float fromScale = kSpringFrom);
Node& FadeIn(Node& node, float delay = 0, float seconds = 0.25f);
// Breathes, to draw the eye. It owns the node's scale.
Node& Pulse(Node& node, float amount = 0.03f);
// Clockwise.
Node& Spin(Node& node, float degreesPerSecond);

// Calls `pose` when the node is shown and then every frame, with the seconds since, until `duration` has been shown.
Node& Animate(Node& node, std::function<void(Node& node, float seconds)> pose,
              float duration = std::numeric_limits<float>::infinity());

}  // namespace Kestrel::Ui
