// The settings of the movements that the board's tiles play: a drop, as the apples fall, and a flight out of another
// tile, as a flower's seeds fly. The apples' and the flowers' views read them too.
#pragma once

#include "engine/anim/curve.h"
#include "engine/anim/ease.h"
#include "prelude.h"

namespace Kestrel {

struct AppleAnimationConfigDataModel {
  float timeBetweenMoves = 0.1f;  // Start delay per place in the fall order.
  float gridMovementSpeed = 1000;
  float accelerationDuration = 1;
  Curve accelerationCurve = Curve::Smooth(0, 1);  // Speed factor by the share of the acceleration time.
  float bounceAmount = 32, bounceDuration = 1;
  int bounceVibrato = 3;
  std::optional<Ease> bounceEase;
  float trailFrameRate = 1 / 60.f, trailLengthMultiplier = 2;
};

struct FlowerAnimationConfigDataModel {
  float timeBetweenFlowerSpawns = 0.1f, timeBetweenSeedSpawns = 0.1f;
  float speedInPixelsPerSecond = 1000;
  float seedHeightInPixels = 500;  // Added to every seed's travel: the least it flies.
  float seedScaleAtTopOfArc = 2;
  Ease seedMoveEase = Ease::InOutSine, seedScaleUpEase = Ease::OutQuad, seedScaleDownEase = Ease::InQuad,
       seedRotationEase = Ease::Linear;
  float seedNumRotations = 1;
};

}  // namespace Kestrel
