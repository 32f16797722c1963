/*
 * Turns a layer into a sort order: its place in a back-to-front list times the step, plus a tweak.
 * SetCanvasLayer gives the node an applier with its fields filled in, and the applier writes the
 * number to the canvas when it is enabled. Changing the layer or the tweak later does nothing
 * until the next enabling.
 */
#include "shared/palefern/canvas_layers.h"

#include "engine/ui/group.h"

namespace Palefern {

std::shared_ptr<CanvasSortOrderData> CanvasSortOrderData::Standard() {
  using enum CanvasLayer;
  // This order, not the enum's, decides the stack: LobbyNag ends the enum but lies below the game
  // layers here. With a step of 10, Background gets 0 and Loading 10, so a tweak of 10 already
  // reaches the next layer.
  auto data = std::make_shared<CanvasSortOrderData>();
  // clang-format off
  data->canvasLayers = {
      Background, Loading,
      LobbyMain, LobbyVfx, LobbyAwards, LobbyTrophies, LobbyNag,
      IqCollectionBg, IqCollection, IqCollectionInfo, IqGame, IqImageReveal, GachaResults,
      GameBoard, GameHud, GameBank, PowerupsUi, PowerupsGameBoard, GameSpecialMechanics, GameVfx, GameStreaks,
      GameBoardClear, GameIndicators, GameGoals, GameNoSpaceLeft, GameResults, GameRevived, FirstLevelReveal,
      TutorialUi, Ftue, Popups, InputBlockers, ScreenTap, Debug, GlobalInputBlockers};
  // clang-format on
  return data;
}

int CanvasSortOrderData::GetBaseSortOrder(CanvasLayer layer) const {
  // Searched from the front, so a layer listed twice gets its higher place.
  for (int i = static_cast<int>(canvasLayers.size()) - 1; i >= 0; --i)
    if (canvasLayers[i] == layer) return sortingStep * i;
  Log::Warning("Canvas Layer '{}' not found in CanvasSortOrderData", layer);
  return 0;
}

void CanvasSortOrderApplierCtrl::OnEnable() {
  // The fallback list is empty, so the order becomes the tweak alone, with a warning.
  if (!canvasSortOrderData) canvasSortOrderData = std::make_shared<CanvasSortOrderData>();
  canvas->sortOrder = canvasSortOrderData->GetBaseSortOrder(assignedLayer) + sortOrderTweak;
}

Node& SetCanvasLayer(Node& node, CanvasLayer layer, int tweak) {
  // Through Instantiate, so that on a live node too the fields are set before the applier is enabled.
  Instantiate(node, [&](Node&) -> Node& {
    auto& applier = node.Add<CanvasSortOrderApplierCtrl>();
    applier.canvas = node.GetOrAdd<Canvas>();
    applier.assignedLayer = layer;
    applier.sortOrderTweak = tweak;
    applier.canvasSortOrderData = CanvasSortOrderData::Standard();
    return node;
  });
  return node;
}

Node& AddCanvas(Node& parent, std::string name, CanvasLayer layer, int tweak) {
  return SetCanvasLayer(parent.AddChild(std::move(name)).Stretch(), layer, tweak);
}

}  // namespace Palefern
