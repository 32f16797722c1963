#include "tools/debug/debug_screen_view.h"

#include "engine/ui/layout.h"

namespace Kestrel {

void DebugScreenView::RefreshNew(const std::string& screenName, std::vector<DebugItem> items) {
  if (headerText) headerText->text = screenName;
  list.SetItems(std::move(items));
  if (container) Layout::UpdateAll();
}

void DebugScreenView::OnCreate() {
  if (closeButton) closeButton->OnClicked.Subscribe(*this, [this] { CloseButtonClicked.Raise(); });
}

}  // namespace Kestrel
