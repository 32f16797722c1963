// How flowers and vines are shown. Each view stands on its tile and goes when the rules clear the tile; nothing here
// changes the board or the goals. A vine planted during play is revealed, and a flower grown during play sprouts, a
// little after the one before it; what the board holds when it loads is shown at once. A collected flower flies to
// its row, throwing seeds as it leaves, and each seed shows where a new vine went.
#pragma once

#include "gameplay/mechanics/goal_display.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/visuals/tiles/tile_movement_settings.h"
#include "prelude.h"
#include "shared/data/goals.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class FlowerSpawnCtrl;
class GridTileUiCtrl;
class CurtainCtrl;

struct FlowerLutEntry {
  int cellValue = 0;
  Sprite sprite;
  // Given to a view's pieces by index, so their order is the order of the view's piece images.
  std::vector<Sprite> animPieces, vfxPieces;
};

// The sprites of each vine (200 up) and flower (210 up) value in use.
struct FlowerLutDataModel {
  std::vector<FlowerLutEntry> flowers;

  // Empty for a value without an entry.
  Sprite GetSpriteForCellValue(int value) const;
  std::vector<Sprite> GetAnimationPieceSpritesForCellValue(int value) const;
  std::vector<Sprite> GetVfxPieceSpritesForCellValue(int value) const;

 private:
  const FlowerLutEntry* Find(int value) const;
};

// How long a seed that far from its cell flies.
float SeedFlightSeconds(float distance, const FlowerAnimationConfigDataModel& config);

// Gives a vine value's sprites to an image, its piece images and the frames of its leaf particles.
void ApplyVineSprites(const FlowerLutDataModel& lut, int value, Image* image, const std::vector<Handle<Image>>& pieces,
                      const std::vector<Handle<ParticleSystem>>& leaves);

class FlowerMechanicBaseViewCtrl : public Component {
 public:
  Handle<GridTileUiCtrl> tile;
  Handle<FlowerSpawnCtrl> spawner;
  int spawnIdx = 0;

  virtual void Init(GridTileUiCtrl& onTile, FlowerSpawnCtrl& by, bool firstMoveMade, int index);

 protected:
  void OnDisable() override;
  virtual void OnMechanicCleared(MechanicBlockTypes mechanic) = 0;

 private:
  Handle<GridTileUiCtrl> listened_;
};

class FlowerViewCtrl : public FlowerMechanicBaseViewCtrl {
 public:
  Handle<Image> image;
  Handle<Node> animationRoot;
  Handle<ParticleSystem> leafBurst, flowerSpawned;
  std::vector<Handle<Image>> animPieces;
  std::shared_ptr<const FlowerLutDataModel> lut;
  std::shared_ptr<const FlowerAnimationConfigDataModel> animationConfig;

  void Init(GridTileUiCtrl& onTile, FlowerSpawnCtrl& by, bool firstMoveMade, int index) override;
  bool IsGrowing() const { return growing_; }

 private:
  void OnMechanicCleared(MechanicBlockTypes mechanic) override;
  Routine Grow(float delay);
  void Grown();

  Routine growth_;
  bool growing_ = false;
};

class VineViewCtrl : public FlowerMechanicBaseViewCtrl {
 public:
  Handle<Image> image;
  Handle<Node> animationRoot;
  Handle<ParticleSystem> seedLanded, reveal, flowerSpawned;
  std::vector<Handle<Image>> animPieces;
  std::vector<Handle<ParticleSystem>> leafSystems;
  std::shared_ptr<const FlowerLutDataModel> lut;

  void Init(GridTileUiCtrl& onTile, FlowerSpawnCtrl& by, bool firstMoveMade, int index) override;

 protected:
  void OnDisable() override;

 private:
  void OnMechanicCleared(MechanicBlockTypes mechanic) override;
  void OnCurtainRowCleared(CurtainCtrl& curtain, int row);
  void Revealed();

  bool waitingForCurtain_ = false;
};

// Flies from a collected flower to the cell where it planted a vine, swelling on the way as if it flew in an arc.
class SeedViewCtrl : public Component {
 public:
  Handle<Image> image;
  Handle<Node> scaleRoot;
  std::shared_ptr<const FlowerAnimationConfigDataModel> animationConfig;
  Handle<Node> parentContainer;  // Its own parent unless set.

  void Init(GridTileUiCtrl& target, int index, std::function<void()> landing);

 protected:
  void OnDisable() override;

 private:
  Routine Fly(Vec2 to, float delay);
  void Land();

  std::function<void()> landing_;
  bool flying_ = false;
};

// The look of a vine tile in the layered engine.
class VineThemer : public Component {
 public:
  Handle<Image> image;
  std::shared_ptr<const FlowerLutDataModel> lut;
  std::vector<Handle<Image>> animPieces;
  std::vector<Handle<ParticleSystem>> leafSystems;

  void ApplyTheme(int variant);
};

class FlowerProgressIndicatorCtrl : public ArcMoveProgressIndicatorCtrl {
 public:
  using ArcMoveProgressIndicatorCtrl::Spawn;
  void Spawn(Vec2 from, std::shared_ptr<FlowerTargetRTO> target, const Node& container, Cell cell);
  void MoveCompleted() override;

 private:
  Routine ThrowSeedsOnTakeOff();
  void ThrowSeeds();

  std::shared_ptr<FlowerTargetRTO> target_;
  Cell cell_;
  bool seedsThrown_ = true, landed_ = true;
};

class FlowerIndicatorSpawnableItem : public GameMechanicIndicatorSpawnableItem {
 public:
  std::shared_ptr<FlowerTargetRTO> flowerTarget;

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

// What a collected flower's flight does when it leaves and lands, also for one that never flew.
void LandFlower(const std::shared_ptr<FlowerTargetRTO>& target, const Cell& cell);

// The picture of a flower kind: its icon, else the shipped art of that name.
Sprite FlowerPicture(const FlowerDataModel& flower);

class FlowerHudItemViewCtrl : public CollectableHudItemViewCtrl<FlowerTargetRTO> {
 protected:
  void OnDataSet() override;
  void SetTargetDataModel() override;
};

}  // namespace Kestrel
