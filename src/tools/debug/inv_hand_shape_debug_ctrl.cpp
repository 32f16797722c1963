/*
 * Writes a shape's values, name and use into widgets reached through handles, and leaves out
 * whatever handle is not set.
 */
#include "tools/debug/inv_hand_shape_debug_ctrl.h"

#include "tools/debug/invisible_hand_debug_category.h"

namespace Kestrel::DebugMenu {

void InvHandShapeDebugCtrl::Update() {
  // Without a shape the label keeps its last text.
  if (_shapeData && txtShapeInfo) txtShapeInfo->text = DisplayShapeInfo(*_shapeData);
}

void InvHandShapeBtnDebugCtrl::SetIsUsed(bool isUsed) {
  if (img) img->color = isUsed ? selectedColor : normalColor;
}

void InvHandShapeBtnDebugCtrl::SetNameText(const std::string& name) {
  if (txtShapeName) txtShapeName->text = name;
}

}  // namespace Kestrel::DebugMenu
