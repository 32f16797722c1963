/*
 * Fills the list with a page's entries, lays it out and, late in each frame, lifts a newly opened
 * drop-down into sight.
 */
#include "tools/debug/debug_screen_view.h"

#include "engine/ui/layout.h"

namespace Kestrel {

void DebugScreenView::RefreshNew(const std::string& screenName, std::vector<DebugItem> items) {
  const bool newPage = !headerText || headerText->text != screenName;
  if (headerText) headerText->text = screenName;
  list.SetItems(std::move(items));
  if (container) {
    Layout::UpdateAll();
    bool grew = false;
    for (const Handle<DebugInfoCell>& cell : list.Cells) grew |= cell && cell->FitReadout();
    if (grew) Layout::UpdateAll();
  }
  if (scroll && newPage) scroll->SetVerticalPosition(1);
}

// A drop-down opened near the list's bottom is scrolled up until its last option shows; then the list scrolls freely.
void DebugScreenView::LateUpdate() {
  Handle<Dropdown> open;
  for (const Handle<DebugInfoCell>& cell : list.Cells)
    if (cell && cell->DropDownOptions && cell->DropDownOptions->list && cell->DropDownOptions->list->IsActive())
      open = cell->DropDownOptions;
  // The exchange runs even when nothing is open, so closing a drop-down and opening it again in a
  // later frame counts as new.
  if (std::exchange(opened_, open) == open || !open || !scroll || !scroll->content) return;
  Layout::UpdateAll();
  const Node& viewport = scroll->GetNode();
  // Both edges are in world units, the content's position in scaled ones: with the viewport's
  // bottom at 100, the options' at 40 and a scale of 2, the hidden 60 become a lift of 30.
  const float hidden = viewport.WorldRect().min.y - open->list->WorldRect().min.y;
  if (hidden > 0) scroll->content->position.y += hidden / viewport.WorldScale().y;
}

void DebugScreenView::OnCreate() {
  if (closeButton) closeButton->OnClicked.Subscribe(*this, [this] { CloseButtonClicked.Raise(); });
}

}  // namespace Kestrel
