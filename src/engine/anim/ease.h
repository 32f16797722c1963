// The standard easing curves: each turns steady progress from 0 to 1 into a movement that speeds up or slows down.
#pragma once

namespace Engine {

// The numbers are stored in data. Each family has its In, Out and InOut in that order.
// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// `t` is not clamped, the Expo and Elastic curves miss their ends by a thousandth, and an unknown ease is linear.
float Eased(Ease ease, float t);

}  // namespace Engine
