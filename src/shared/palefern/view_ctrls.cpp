/*
 * Switches and wires a button, fits a rectangle to the safe area and hides a node on creation. The
 * safe area is checked on creation and then on every update, but anchors are rewritten only when
 * it has changed.
 */
#include "shared/palefern/view_ctrls.h"

#include "engine/ui/button.h"
#include "platform/system.h"

namespace Palefern {

void BaseBtnCtrl::SetInteractable(bool isInteractable) {
  if (button) button->interactable = isInteractable;
}

void BaseBtnCtrl::OnEnable() {
  if (button) Listen(this, button->OnClicked, &BaseBtnCtrl::OnBtnClicked);
}

void SafeAreaViewCtrl::OnCreate() {
  if (!targetUiRect) targetUiRect = GetNode();
  Refresh();
}

void SafeAreaViewCtrl::Refresh() {
  const Rect area = Platform::Display::Get().safeArea;
  if (area == std::exchange(lastSafeAreaRect_, area) || !targetUiRect) return;
  // Anchors are fractions of the screen: an area ending at 950 of 1000 gives 0.95.
  const Vec2 min = area.min / kScreenSize, max = area.max / kScreenSize;
  targetUiRect->anchorMin = {shouldConformX ? min.x : 0, shouldConformY ? min.y : 0};
  targetUiRect->anchorMax = {shouldConformX ? max.x : 1, shouldConformY ? max.y : 1};
}

void OnlyShowInEditorCtrl::OnCreate() {
  if (targetObject) targetObject->SetActive(false);
}

}  // namespace Palefern
