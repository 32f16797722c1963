#include "tools/debug/main_debug_category.h"

namespace Kestrel::DebugMenu {

MainDebugCategory::MainDebugCategory(Container& container) : BaseDebugCategory(container.Resolve<IDebugConfig>()) {}

std::vector<DebugItem> MainDebugCategory::GetCategoryItems() { return CategoriesItems; }

}  // namespace Kestrel::DebugMenu
