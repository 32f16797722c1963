// Some shapes belong to a rarity tier and stay locked until selection offers one that fits the board well. That
// unlocks its whole group for good, at most once a game. The classic configuration holds the rules.
#pragma once

#include "prelude.h"
#include "shared/data/shape.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct ShapeDatabase;
struct SpecialShapesConfigDataModel;

class SpecialShapesState : public StaticState<SpecialShapesState> {
 public:
  SpecialShapesState();

  static bool IsEnabled();
  // A shape below tier 1 always is.
  bool IsShapeUnlocked(const std::string& guid) const;
  void UnlockShape(const std::string& guid, bool invokeShapeUnlocked);
  void SaveIfNeeded();

  void OnSpecialShapesConfigSet();
  // Adds the catalogue's ordinary shapes to the saved progress.
  void RefreshUnlockedByDefaultStatus();
  // Of every shape of the catalogue, or of one.
  void RefreshUnlockedStatus();
  void RefreshUnlockedStatus(ShapeData& shape) const;
  void ResetBeforeGame();
  void ResetAfterGame();

  bool HasUnlockedSpecialShapeThisGame = false;
  std::string ShapeGuidUnlockedThisGame;
  std::shared_ptr<ShapeData> PreviouslyUnlockedShape;  // The one that the pop-up shows.
  std::map<std::string, int, std::less<>> ShapeRarityTiers;
  Event<const std::string&> ShapeUnlocked;

 private:
  Palefern::PersistentJsonService file_{"special-shapes", "special-shapes.json"};
  std::vector<std::string> unlockedShapesGuids_;
  bool saveDirty_ = false;
};

// The app-state context of the pop-up, and its states.
struct SpecialShapeUIStateConstants {
  static constexpr const char *UIState = "special-shapes-popup", *None = "none", *Show = "show", *Hide = "hide";
};

struct GetSpecialShapesConfigQry {
  // Null when there is none.
  static std::shared_ptr<const SpecialShapesConfigDataModel> Execute();
};

struct CanUnlockSpecialShapesQry {
  static bool Execute();
};

// Whether unlocked special shapes join normal generation in this mode.
struct GetSpecialShapesUsageEnabledQry {
  static bool Execute();
};

// -1 for an ordinary shape.
struct GetShapeRarityTierQry {
  static int Execute(const std::string& guid);
};

// The highest tier whose curve reaches one random draw, or -1.
struct RollSpecialShapeRarityTierQry {
  static int Execute();
};

struct GetLockedSpecialShapesForTierRangeQry {
  static ShapeList Execute(int minTier, int maxTier);
};

// For a shape that has just been scored.
struct GetSpecialShapeMeetsUnlockCriteriaQry {
  static bool Execute(const ShapeData& shape);
};

// "Cup_2" gives "Cup".
struct GetShapeIdWithoutSuffixQry {
  static std::string Execute(const std::string& guid);
};

// Unlocks the shape's groups and shows the pop-up.
struct UnlockShapeCmd {
  static void Execute(const std::shared_ptr<ShapeData>& shape);
};

}  // namespace Kestrel
