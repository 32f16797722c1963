#include "tools/debug/ads_debug_category.h"

#include "kit/ads/ads.h"
#include "kit/core/sdk.h"

namespace Kestrel {

std::vector<DebugItem> AdsDebugCategory::GetCategoryItems() {
  using Corvane::Ads::IAdManager;
  // The manager of the moment the page is built, which SDK::Ads() makes when there is none.
  Corvane::SDK::Ads();
  const auto ads = Corvane::SDKCore::GetModule<IAdManager>();
  return {
      DebugItem::Action("Show Ads Debug Screen", [ads] { ads->ShowDebugScreen(); }),
      DebugItem::Action("Show Mediation Debugger", [ads] { ads->ShowMediationDebugger(); }),
      DebugItem::Toggle("Show SDK debug logs", &IAdManager::DebugLogsEnabled, &IAdManager::SetDebugLogsEnabled),
  };
}

}  // namespace Kestrel
