/*
 * Drives the developer menu from a stack of pages and one view. ShowMainMenu loads the view if
 * there is none, turns the registered categories into the main page's buttons and pushes that
 * page. A button, or a page's own open action, comes back through SetNewScreen, and the view's
 * close event pops. Pages subscribe when pushed and unsubscribe when popped or when the screen
 * closes.
 */
#include "tools/debug/debug_screen_presenter.h"

#include "engine/di/lifetime_scope.h"
#include "kit/ui/asset_source.h"
#include "tools/debug/debug_screen_view.h"
#include "tools/debug/main_debug_category.h"

namespace Kestrel {

using Corvane::Ui::AssetScope;

DebugScreenPresenter::DebugScreenPresenter(Container& container)
    : appViewSources(container.Resolve<IAppViewSources>()),
      debugCategories(container.ResolveAll<IDebugCategory>()),
      mainDebugCategory(container.Resolve<DebugMenu::MainDebugCategory>()) {}

std::shared_ptr<DebugScreenPresenter> DebugScreenPresenter::GetDebugScreenPresenter() {
  return LifetimeScope::Root().Resolve<DebugScreenPresenter>();
}

Task<> DebugScreenPresenter::ShowMainMenu() {
  // The presenter may be gone when the load ends; the handle then tests false, and no member may
  // be touched.
  const Handle self(*this);
  if (!view) {
    const Handle<DebugScreenView> made = co_await appViewSources->DebugScreen->GetInstanceAsync(AssetScope::Transient);
    if (!self || !made) co_return;
    made->GetNode().KeepAcrossScenes();
    view = made;
    // Once for each screen: a second handler would take one press back two pages.
    view->CloseButtonClicked.Subscribe(*this, &DebugScreenPresenter::ViewOnCloseButtonClicked);
  }
  // The main page is kept between openings, so its buttons are rebuilt here instead of piling up.
  mainDebugCategory->CategoriesItems.clear();
  for (const std::shared_ptr<IDebugCategory>& category : debugCategories)
    mainDebugCategory->CategoriesItems.push_back(
        DebugItem::Action(category->GetCategoryInfo().ScreenName, [this, category] { SetNewScreen(category); }, false));
  SetNewScreen(mainDebugCategory);
}

void DebugScreenPresenter::SetNewScreen(std::shared_ptr<IDebugCategory> category) {
  category->Subscribe();
  category->SetOpenNewScreenAction([this](std::shared_ptr<IDebugCategory> page) { SetNewScreen(std::move(page)); });
  debugCategoriesStack.push_back(category);
  Show(*category);
}

void DebugScreenPresenter::ViewOnCloseButtonClicked() {
  if (debugCategoriesStack.size() < 2) {
    CloseScreen();
    return;
  }
  // Moved out before the pop, so that the page is still held while it unsubscribes.
  const std::shared_ptr<IDebugCategory> left = std::move(debugCategoriesStack.back());
  debugCategoriesStack.pop_back();
  left->Unsubscribe();
  // ShowMainMenu over an open menu puts the main page on the stack twice, as one object.
  // Unsubscribing the upper entry silences the lower one too, so the page now on top subscribes
  // again, and only after that.
  debugCategoriesStack.back()->Subscribe();
  Show(*debugCategoriesStack.back());
}

void DebugScreenPresenter::CloseScreen() {
  for (auto page = debugCategoriesStack.rbegin(); page != debugCategoriesStack.rend(); ++page) (*page)->Unsubscribe();
  debugCategoriesStack.clear();
  if (view) view->CloseButtonClicked.Unsubscribe(*this);
  ReleaseView();
}

void DebugScreenPresenter::ReleaseView() {
  if (!view) return;
  appViewSources->DebugScreen->DestroyInstance(view.Get());
  view = {};
}

void DebugScreenPresenter::Show(IDebugCategory& category) {
  DebugCategoryInfo info = category.GetCategoryInfo();
  if (!view) return;
  Log::Info("Developer page: {}", info.ScreenName);
  view->RefreshNew(info.ScreenName, std::move(info.CategoryItems));
}

}  // namespace Kestrel
