// The developer menu's screen: a header, the list of the shown page's entries, and a close button that the presenter
// listens to.
#pragma once

#include "engine/ui/scroll_view.h"
#include "kit/ui/list_view.h"
#include "tools/debug/debug_info_cell.h"

namespace Kestrel {

using DebugItemsList = Corvane::Ui::SimpleListView<DebugInfoCell>;

class DebugScreenView : public Component {
 public:
  Handle<Text> headerText;
  Event<> CloseButtonClicked;
  DebugItemsList list;
  Handle<Button> closeButton;
  Handle<Node> container;  // Laid out again after each refresh.
  Handle<ScrollView> scroll;

  // One cell for each entry, in order, laid out before this returns. A new page starts at its top.
  void RefreshNew(const std::string& screenName, std::vector<DebugItem> items);

 protected:
  void OnCreate() override;
  void LateUpdate() override;

 private:
  Handle<Dropdown> opened_;  // The drop-down whose options were shown at the last frame's end.
};

}  // namespace Kestrel
