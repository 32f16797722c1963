// How balloons are shown: a bunch tied to each balloon cell, which lets one balloon go for each one popped there; the
// balloon that rises from the cell, sways and pops at the goal display, after a while or when tapped, and only then
// counts on the goal's row; and that row. The rules count a balloon at the clear; these views only show it.
// The list of balloon targets is for a level screen to build; no screen of this game builds one yet.
#pragma once

#include "engine/ui/input.h"
#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/goal_lists.h"
#include "gameplay/presentation/goal_indicators.h"
#include "prelude.h"

namespace Kestrel {

class BalloonGroupSpawnCtrl;
class SequencerCtrl;
struct BalloonDataModel;
struct BalloonTargetDataModel;

struct BalloonLutDataModel {
  struct Entry {
    std::shared_ptr<BalloonDataModel> balloon;
    Template balloonTemplate;
  };
  std::map<int, Entry> BalloonEntries;  // By kind: 100, 110...

  const Entry* GetBalloonForIndex(int kind) const;
  const Entry* GetBalloonForCellValue(int value) const { return GetBalloonForIndex(value % 1000 / 10 * 10); }
};

// One balloon of a bunch, which sways on its string.
class BalloonCtrl : public Component {
 public:
  bool enableAutomatically = false, bobBalloons = true;
  Handle<Node> balloonBobTarget;
  float bobDurationMin = 2, bobDurationMax = 3, bobStrengthMin = 10, bobStrengthMax = 15;

  void Init();
  void Hide();

 private:
  void OnEnable() override;
  void OnDisable() override { sway_.Kill(); }

  Tween sway_;
};

class BalloonGroupCtrl : public Component {
 public:
  std::vector<Handle<BalloonCtrl>> balloonReleaseOrder;  // The last goes first.
  Handle<Group> canvasGroup;

  void Init(GridTileUiCtrl& tile, BalloonGroupSpawnCtrl& spawner);
  void SetNewCell(GridTileUiCtrl& tile);
  void ReleaseBalloon();
  int RowIdx() const { return rowIndex_; }
  int ColumnIdx() const { return columnIndex_; }
  int Shown() const { return std::ssize(stack_); }

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override { Leave(); }
  void OnDestroy() override { Leave(); }
  void Leave();

  std::vector<Handle<BalloonCtrl>> stack_;
  Handle<BalloonGroupSpawnCtrl> spawner_;
  Handle<GridTileUiCtrl> tile_;
  int rowIndex_ = -1, columnIndex_ = -1, cellValue_ = 0;
};

class BalloonGroupSpawnCtrl : public BaseSpecialMechanicSpawnCtrl {
 public:
  BalloonGroupSpawnCtrl() { MechanicTypes = {MechanicBlockTypes::Balloon}; }

  std::shared_ptr<const BalloonLutDataModel> balloonLutDataModel;

  bool CheckEnabled() const override;
  void Init(Node& parentContainer) override;
  void Spawn(GridTileUiCtrl& tile) override;
  void OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) override;
  void ReparentMechanic(GridTileUiMovementCtrl* movement, int row, int col) override;
  void DeregisterBalloonGroup(const BalloonGroupCtrl& group);
  const std::vector<Handle<BalloonGroupCtrl>>& Groups() const { return _spawnedBalloonGroups; }

 private:
  std::vector<Handle<BalloonGroupCtrl>> _spawnedBalloonGroups;
};

class BalloonClickEventCtrl : public Component, public IPointerHandler {
 public:
  Event<> OnClick;

  void OnPointerClick(const Pointer&) override { OnClick.Raise(); }
};

class BalloonProgressIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  static constexpr float kSpeedScale = 200;

  Handle<Node> balloonRotation;
  Handle<Image> balloonImage;
  Handle<BalloonClickEventCtrl> balloonClickCtrl;
  Handle<ParticleSystem> particlesToTint;
  float rotationStartAngleVariance = 45, straightenRotationDuration = 2;
  Ease straightenRotationEase = Ease::OutElastic;
  float blendSpeed = 0.5f, amplitude = 128, amplitudeVariance = 32, frequency = 2, frequencyVariance = 0.5f;
  float acceleration = 1, accelerationVariance = 0.5f, maxSpeed = 0, timeoutToPop = 2;
  Event<> onSpawned, onPopped;

  BaseIndicatorCtrl* Spawn(Vec2, Vec2, IndicatorCallback) override { return nullptr; }
  // The goal's rectangle, when there is one, is as high as it rises.
  BaseIndicatorCtrl* Spawn(Vec2 from, std::shared_ptr<BalloonTargetDataModel> target, const Node* goal);
  void Pop();

 private:
  void OnDisable() override;
  Routine Rise();

  std::shared_ptr<BalloonTargetDataModel> target_;
  Tween straighten_;
  float maxY_ = std::numeric_limits<float>::infinity();
  bool popped_ = true;
};

// Counts a popped balloon on its target, and keeps the tap from showing the screen's tap feedback.
class BalloonPopCtrl : public Component {
 private:
  void OnEnable() override;
};

class BalloonIndicatorSpawnableItem : public GameMechanicIndicatorSpawnableItem {
 public:
  std::shared_ptr<BalloonTargetDataModel> balloonTarget;

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

class BalloonHudItemViewCtrl : public CollectableHudItemViewCtrl<BalloonTargetDataModel> {
 protected:
  void OnDataSet() override;
  void SetTargetDataModel() override;
};

// One balloon target in a level screen's list: its balloon, what is still missing, and a tick once met.
class BalloonItemViewCtrl : public TargetGoalListItemCtrl<BalloonTargetDataModel> {
 public:
  // Transparent until then.
  void Reveal(float extraDelay = 0);

 protected:
  Sprite Picture(const BalloonTargetDataModel& target) const override;
  std::shared_ptr<BalloonTargetDataModel> FindTarget(std::string_view goalType) const override;

 private:
  void OnCreate() override;
  Routine RevealAfter(float seconds);

  Handle<Group> opacity_;
};

// Lists the current balloon targets, each appearing a little after the one before.
class BalloonGeneratorCtrl : public Component {
 public:
  Handle<Node> balloonsContainer;
  Template balloonItemTemplate;
  float balloonSpawnDelay = 0.08f, drawBalloonsDelay = 0;
  bool spawnImmediately = true;
  Event<> onBalloonDrawCompleted;

  void DrawBalloons() { Draw(false); }
  void DrawEndGameBalloons() { Draw(true); }

 private:
  void OnStart() override;
  Routine Draw(bool endGame);

  std::deque<Handle<BalloonItemViewCtrl>> waiting_;
};

// The balloon's shipped picture when its record has none loaded.
Sprite BalloonPicture(const BalloonDataModel& balloon);

// What rises from a popped bunch to its goal.
Node& BuildRisingBalloon(Node& parent);

}  // namespace Kestrel
