// The player's ways to give up a saved game, and the button that offers to continue one.
#pragma once

#include "prelude.h"

namespace Kestrel {

class ClearSessionDataCtrl : public Component {
 public:
  // Deletes the current mode's saved game, and keeps it from being saved again before the next game scene.
  static void OnlyClear();
  // The retry and new-game buttons' hooks, for a scene to wire; no scene of this game does.
  static void RetryGameClicked() { OnlyClear(); }
  static void NewGameClicked() { OnlyClear(); }
  // With an interstitial, unless a restart has shown its own.
  void Clear() const;
  // In the game scene: reports the game as abandoned, and calls back after an interstitial.
  void ClearAndSetGameStartTypeToRestart(std::function<void()> onAdCompleted);

 private:
  bool wasCalledFromRestart_ = false;
};

}  // namespace Kestrel
