// Lets a developer draw a symbol on the screen. A stroke is read as a sequence of compass directions, and when the
// finger lifts, the first registered symbol with exactly that sequence is reported.
// The kit offers this to games; this game opens the developer menu with it.
#pragma once

#include "kit/core/extras.h"
#include "prelude.h"

namespace Corvane {

enum class GestureDirection { Right, UpRight, Up, UpLeft, Left, DownLeft, Down, DownRight };

struct DebugGestureSymbol {
  std::string Name;
  std::vector<GestureDirection> Gestures;
};

class DebugGesturesDetector : public PersistentComponentSingleton<DebugGesturesDetector> {
 public:
  bool DetectGestures = false;
  float BaseGestureThreshold = 5;  // One step of a stroke is the screen's shorter side divided by this.
  // How fast the start of a step follows smaller movements, so that a slow drift never adds up to one.
  float MousePositionDriftCoefficient = 5;
  Event<const std::string&> GestureSymbolDetected;

  void AddGestureSymbol(DebugGestureSymbol symbol) { symbols_.push_back(std::move(symbol)); }

 private:
  void Update() override;
  void Follow(Vec2 pointer);

  std::vector<DebugGestureSymbol> symbols_;
  std::vector<GestureDirection> stroke_;
  Vec2 anchor_{};
};

}  // namespace Corvane
