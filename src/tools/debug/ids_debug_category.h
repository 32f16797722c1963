// The developer menu's page of the identifiers that the servers and vendors know this install by, read when it opens.
#pragma once

#include "tools/debug/debug_category.h"

namespace Kestrel {

class IdsDebugCategory : public BaseDebugCategory {
 public:
  using BaseDebugCategory::BaseDebugCategory;
  explicit IdsDebugCategory(Container& container) : BaseDebugCategory(container.Resolve<IDebugConfig>()) {}

  std::string ScreenName() const override { return "IDs"; }
  std::vector<DebugItem> GetCategoryItems() override;
};

}  // namespace Kestrel
