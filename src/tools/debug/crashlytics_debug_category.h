// The developer menu's page that tests the reporting of crashes: errors that escape, errors reported without a
// crash, a real crash, and the metadata that goes with a report. The app always passes for an Android phone, which
// has no "not responding" to test, so the page offers none.
#pragma once

#include "tools/debug/debug_category.h"

namespace Kestrel {

class CrashlyticsDebugCategory : public BaseDebugCategory {
 public:
  using BaseDebugCategory::BaseDebugCategory;
  explicit CrashlyticsDebugCategory(Container& container) : BaseDebugCategory(container.Resolve<IDebugConfig>()) {}

  std::string ScreenName() const override { return "Crashlytics"; }
  std::vector<DebugItem> GetCategoryItems() override;

 private:
  // Presses of "Set Metadata" in this run.
  int debugMataClicked = 0;
  // Never set: using it is the page's missing-reference error.
  Handle<Node> debugGo;
};

}  // namespace Kestrel
