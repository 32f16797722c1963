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

void DebugScreenView::OnCreate() {
  if (closeButton) closeButton->OnClicked.Subscribe(*this, [this] { CloseButtonClicked.Raise(); });
}

}  // namespace Kestrel
