// The developer menu's pages of the game itself: "GamePlay" switches the game's developer options and leads to the
// power-ups, the scores and, while a game runs, the shape selection; "Powerups" and "Scores" change the player's
// stock and bests directly. The engine switches and the tile overlay are read as a game starts, so they act from the
// next game; the other options act at once.
#pragma once

#include "shared/debug/debug_options.h"
#include "tools/debug/debug_category.h"

namespace Kestrel::DebugMenu {

class InvisibleHandDebugCategory;

// One unlock button and one amount to award for each enabled power-up; nothing while none is enabled.
class PowerupsDebugCategory : public BaseDebugCategory {
 public:
  explicit PowerupsDebugCategory(Container& container);

  std::string ScreenName() const override { return "Powerups"; }
  std::vector<DebugItem> GetCategoryItems() override;

  // Above the power-up's maximum if need be; its buttons show the new stock at once.
  static void AwardPowerup(const std::string& powerupID, int amount);
};

// The last score and the best of each period, as they stand when the page is built.
class ScoresDebugCategory : public BaseDebugCategory {
 public:
  explicit ScoresDebugCategory(Container& container);

  std::string ScreenName() const override { return "Scores"; }
  std::vector<DebugItem> GetCategoryItems() override;
};

// Carries its options.
class GameplayDebugCategory : public BaseDebugCategory, public Kestrel::GameplayDebugCategory {
 public:
  explicit GameplayDebugCategory(Container& container);

  std::string ScreenName() const override { return "GamePlay"; }
  std::vector<DebugItem> GetCategoryItems() override;

 private:
  std::shared_ptr<PowerupsDebugCategory> powerupsDebugCategory;
  std::shared_ptr<ScoresDebugCategory> scoresDebugCategory;
  std::shared_ptr<InvisibleHandDebugCategory> invisibleHandDebugCategory;
};

}  // namespace Kestrel::DebugMenu
