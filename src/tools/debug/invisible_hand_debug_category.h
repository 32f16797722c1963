// The developer menu's page of shape selection, opened from "GamePlay" while a game runs: the switches of the
// on-screen debug texts, what selection has worked out for the game so far, and a button for every shape of the
// catalogue that opens what it has worked out for that shape. The texts hold the values of the moment the page, or
// the shape's page, was built.
#pragma once

#include "shared/debug/debug_options.h"
#include "tools/debug/debug_category.h"

namespace Kestrel {
struct ShapeData;
}

namespace Kestrel::DebugMenu {

// Carries its options.
class InvisibleHandDebugCategory : public BaseDebugCategory, public Kestrel::InvisibleHandDebugCategory {
 public:
  explicit InvisibleHandDebugCategory(Container& container);

  std::string ScreenName() const override { return "Invisible Hand"; }
  std::vector<DebugItem> GetCategoryItems() override;

  // One line for each value of the game's state, each line ending in a line break.
  static std::string DisplayInfo();
};

// What selection has worked out for one shape, a line for each value.
std::string DisplayShapeInfo(const ShapeData& shape);

}  // namespace Kestrel::DebugMenu
