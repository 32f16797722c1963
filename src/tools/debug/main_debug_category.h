// The developer menu's first page: a button for each registered page.
#pragma once

#include "shared/debug/debug_options.h"
#include "tools/debug/debug_category.h"

namespace Kestrel::DebugMenu {

class MainDebugCategory : public BaseDebugCategory, public Kestrel::MainDebugCategory {
 public:
  explicit MainDebugCategory(Container& container);

  // Filled by the presenter before the page is shown.
  std::vector<DebugItem> CategoriesItems;

  std::string ScreenName() const override { return "Main"; }
  std::vector<DebugItem> GetCategoryItems() override;
};

}  // namespace Kestrel::DebugMenu
