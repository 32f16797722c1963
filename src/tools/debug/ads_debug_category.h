// The developer menu's page of the ads module: its own debug screen, the mediation's debugger and its debug logs.
#pragma once

#include "tools/debug/debug_category.h"

namespace Kestrel {

class AdsDebugCategory : public BaseDebugCategory {
 public:
  using BaseDebugCategory::BaseDebugCategory;
  explicit AdsDebugCategory(Container& container) : BaseDebugCategory(container.Resolve<IDebugConfig>()) {}

  std::string ScreenName() const override { return "Ads"; }
  std::vector<DebugItem> GetCategoryItems() override;
};

}  // namespace Kestrel
