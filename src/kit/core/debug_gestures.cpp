/*
 * Turns pointer movement into a stroke of eight-way directions, each step measured from an anchor
 * that then jumps to the pointer, and looks the stroke up on release.
 */
#include "kit/core/debug_gestures.h"

namespace Corvane {
namespace {

// The 22.5 centres each sector on its direction and the 360 keeps the sum positive: 90 degrees
// gives 472.5 / 45, truncated to 10, and 10 % 8 is 2, Up.
GestureDirection DirectionOf(Vec2 movement) {
  const float degrees = std::atan2(movement.y, movement.x) / kDegreesToRadians;
  return static_cast<GestureDirection>(TruncateToInt((degrees + 360 + 22.5f) / 45) % 8);
}

}  // namespace

void DebugGesturesDetector::Update() {
  if (!DetectGestures) return;
  const Input& input = Input::Get();
  if (input.pointerPressed) anchor_ = input.pointer.position;
  if (input.pointerHeld) Follow(input.pointer.position);
  if (!input.pointerReleased) return;

  const auto symbol = std::ranges::find(symbols_, std::exchange(stroke_, {}), &DebugGestureSymbol::Gestures);
  if (symbol != symbols_.end()) GestureSymbolDetected.Raise(std::string(symbol->Name));
}

void DebugGesturesDetector::Follow(Vec2 pointer) {
  if (glm::distance(anchor_, pointer) < std::min(kScreenSize.x, kScreenSize.y) / BaseGestureThreshold) {
    anchor_ = Lerp(anchor_, pointer, Time::Get().delta * MousePositionDriftCoefficient);
    return;
  }
  // Repeats collapse, so one long line is a single direction.
  const GestureDirection direction = DirectionOf(pointer - std::exchange(anchor_, pointer));
  if (stroke_.empty() || stroke_.back() != direction) stroke_.push_back(direction);
}

}  // namespace Corvane
