// Shows the developer menu as a stack of pages. The main page is always at the bottom; close goes back one page and
// closes the screen from the main page. A page hears the developer options change while it is on the stack.
#pragma once

#include "shared/data/view_sources.h"
#include "tools/debug/debug_category.h"

namespace Kestrel {

class DebugScreenView;
namespace DebugMenu {
class MainDebugCategory;
}

class DebugScreenPresenter : public Object, public IDisposable {
 public:
  explicit DebugScreenPresenter(Container& container);

  // Loads the screen unless it is open, and shows the main page on top of what is there.
  Task<> ShowMainMenu();
  void SetNewScreen(std::shared_ptr<IDebugCategory> category);
  // The app's presenter.
  static std::shared_ptr<DebugScreenPresenter> GetDebugScreenPresenter();
  void Dispose() override { ReleaseView(); }

 private:
  void ViewOnCloseButtonClicked();
  void CloseScreen();
  void ReleaseView();
  void Show(IDebugCategory& category);

  std::shared_ptr<IAppViewSources> appViewSources;
  Handle<DebugScreenView> view;
  const std::vector<std::shared_ptr<IDebugCategory>> debugCategories;
  std::shared_ptr<DebugMenu::MainDebugCategory> mainDebugCategory;
  std::vector<std::shared_ptr<IDebugCategory>> debugCategoriesStack;
};

}  // namespace Kestrel
