// The lobby's bottom row of buttons: the row with the picture puzzles' collection once the feature is revealed, and
// the row of classic play alone before.
#pragma once

#include "prelude.h"

namespace Kestrel {

class MainMenuBottomButtonContainerCtrl : public Component {
 public:
  Handle<Node> classicOnlyButtonContainer, iqPuzzleEnabledButtonContainer;

  void RefreshButtons();
  void DisableAllButtons();

 private:
  void OnEnable() override;
  void OnStart() override { RefreshButtons(); }
};

}  // namespace Kestrel
