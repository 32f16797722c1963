// Canvases are stacked by named layers, so that no screen needs to know another's sort order.
//
//   Node& hud = AddCanvas(root, "Hud", CanvasLayer::GameHud);
#pragma once

#include "prelude.h"

namespace Engine {
class Canvas;
}

namespace Palefern {

enum class CanvasLayer {
  Background,
  Loading,
  LobbyMain,
  LobbyVfx,
  LobbyAwards,
  LobbyTrophies,
  IqCollectionBg,
  IqCollection,
  IqCollectionInfo,
  IqGame,
  IqImageReveal,
  GachaResults,
  GameBoard,
  GameHud,
  GameBank,
  GameSpecialMechanics,
  GameVfx,
  GameStreaks,
  GameBoardClear,
  GameIndicators,
  GameGoals,
  GameNoSpaceLeft,
  GameResults,
  GameRevived,
  TutorialUi,
  Ftue,
  Popups,
  InputBlockers,
  ScreenTap,
  Debug,
  GlobalInputBlockers,
  FirstLevelReveal,
  PowerupsUi,
  PowerupsGameBoard,
  LobbyNag,
};
ENUM_NAMES(CanvasLayer, Background, Loading, LobbyMain, LobbyVfx, LobbyAwards, LobbyTrophies, IqCollectionBg,
           IqCollection, IqCollectionInfo, IqGame, IqImageReveal, GachaResults, GameBoard, GameHud, GameBank,
           GameSpecialMechanics, GameVfx, GameStreaks, GameBoardClear, GameIndicators, GameGoals, GameNoSpaceLeft,
           GameResults, GameRevived, TutorialUi, Ftue, Popups, InputBlockers, ScreenTap, Debug, GlobalInputBlockers,
           FirstLevelReveal, PowerupsUi, PowerupsGameBoard, LobbyNag)

class CanvasSortOrderData {
 public:
  int sortingStep = 10;
  std::vector<CanvasLayer> canvasLayers;  // From the back to the front.

  // The stack that the game's screens share.
  static std::shared_ptr<CanvasSortOrderData> Standard();

  // 0, with a warning, for a layer that is not listed.
  int GetBaseSortOrder(CanvasLayer layer) const;
};

class CanvasSortOrderApplierCtrl : public Component {
 public:
  Handle<Canvas> canvas;
  CanvasLayer assignedLayer = CanvasLayer::Background;
  int sortOrderTweak = 0;
  std::shared_ptr<CanvasSortOrderData> canvasSortOrderData;

 protected:
  void OnEnable() override;
};

// Puts the node's subtree on that layer of the standard stack.
Node& SetCanvasLayer(Node& node, CanvasLayer layer, int tweak = 0);
// The same for a new child that fills its parent.
Node& AddCanvas(Node& parent, std::string name, CanvasLayer layer, int tweak = 0);

}  // namespace Palefern
