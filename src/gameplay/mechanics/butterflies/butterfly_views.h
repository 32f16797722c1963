// How butterfly goals are shown, beside the butterflies on the board: the goal row of each butterfly target, the list
// of targets on level screens, the butterfly that the layered engine flies from a cleared cell to its row, the shadow
// that falls farther as a butterfly rises, the marker on the cell a butterfly flies to, and the tint of each kind.
// They only read the goal state; a row counts a butterfly when it arrives, after the rules counted it.
// The list of targets is for a level screen to build, the flight, marker and tint for the layered engine: no code of
// this game calls them yet.
#pragma once

#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/goal_lists.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/visuals/tiles/target_indicator.h"
#include "prelude.h"

namespace Engine {
class ClipPlayer;
}

namespace Kestrel {

class ButterflyLutDataModel;
class SequencerCtrl;
struct ButterflyConfigDataModel;
struct ButterflyTargetDataModel;

// The picture of a butterfly: its icon from the shared bundle, else the shipped art of that name.
Sprite ButterflyIcon(const ButterflyDataModel& butterfly);
// Where a butterfly heading for the goal display makes for, in that container: its guid's row, else (0, 700).
Vec2 ButterflyGoalPosition(const ButterflyTargetDataModel* target, const Node& container);
// The angle of travel less 90 degrees, so that the picture's top points the way; upright for no distance to speak of.
float ButterflyHeading(Vec2 from, Vec2 to);

// The kind's wings from the shipped art; none for a kind it has no wings of.
Sprite ButterflyWings(const ButterflyLutDataModel& lut, int lutIndex);
// The main picture takes the kind's shift colour, the others and the effects its particle colour.
void TintButterfly(const ButterflyLutDataModel& lut, int variant, Image* image,
                   const std::vector<Handle<Image>>& imagesToTint,
                   const std::vector<Handle<ParticleSystem>>& particlesToTint);

class ButterflyHudItemViewCtrl : public CollectableHudItemViewCtrl<ButterflyTargetDataModel> {
 protected:
  void SetTargetDataModel() override;
};

class ButterflyHudGeneratorCtrl : public GoalHudGeneratorCtrl {};

// A butterfly target on a level screen: its picture, the count still missing, and a tick once it is met.
class ButterflyItemViewCtrl : public TargetGoalListItemCtrl<ButterflyTargetDataModel> {
 public:
  void SetTransparent(float delay);
  // At once, or after the item's delay.
  Routine Reveal(bool immediately);

 protected:
  Sprite Picture(const ButterflyTargetDataModel& target) const override;
  std::shared_ptr<ButterflyTargetDataModel> FindTarget(std::string_view goalType) const override;

 private:
  Handle<Group> group_;
};

// Makes one item a butterfly target of the level.
class ButterflyGeneratorCtrl : public Component {
 public:
  Handle<Node> butterfliesContainer;
  Template butterflyItemTemplate;
  float butterflySpawnDelay = 0.08f;
  bool spawnImmediately = true;
  float drawButterfliesDelay = 0;
  bool addButterfliesToHudDictionary = false;
  Event<> onButterflyDrawCompleted;

  void DrawButterflies() { Draw(false); }
  void DrawEndGameButterflies() { Draw(true); }

 protected:
  void OnStart() override;

 private:
  Routine Draw(bool endGame);

  std::deque<Handle<ButterflyItemViewCtrl>> waiting_;
};

// A shadow whose offset keeps its direction on the screen however its butterfly turns, and lengthens from the
// editor's offset at rest (height 1) to `maxShadowDistance` times it at the largest flight scale.
class ButterflyShadowCtrl : public Component {
 public:
  Handle<Node> scaleTweenRoot;
  Handle<Node> shadow;  // Its position is the offset.

  void Init(float maxShadowDistance, float maxFlightScale);
  void SetPosition(float parentRotation, float height);
  // From the scale root's height and the object's own turn.
  void UpdatePosition();

 protected:
  void OnCreate() override;
  void LateUpdate() override { UpdatePosition(); }

 private:
  Vec2 initialOffset_{};
  float maxFlightScale_ = 1, maxShadowDistance_ = 1;
};

// The marker on the cell a butterfly is flying to, drawn under the other markers.
class ButterflyTargetIndicatorCtrl : public Component, public ISelfPlacedTargetIndicator {
 public:
  Handle<Image> targetIndicatorImage;

  void SetTargetIndicator(Vec2 worldPosition);
  void SetTargetIndicatorAnchored(Vec2 anchoredPosition) override;  // On the layered engine's board.
  void ShowTargetIndicator() { GetNode().SetActive(true); }
  void HideTargetIndicator() { GetNode().SetActive(false); }
  void ResetDrawOrder() { GetNode().SetSiblingIndex(0); }
};

// Dresses a butterfly as its kind: the main picture and its shadow wear the kind's wings, the main picture takes the
// kind's shift colour and the rest its particle colour. The layered engine's butterfly tiles take their look from it.
class ButterflyThemer : public Component {
 public:
  std::shared_ptr<const ButterflyLutDataModel> butterflyLutDataModel;
  Handle<Image> image, shadow;
  std::vector<Handle<Image>> imagesToTint;
  std::vector<Handle<ParticleSystem>> particlesToTint;

  void ApplyTheme(int variant);
};

// The layered engine's collected butterfly: it pops, turns and flies to its row, which counts it as it lands, and goes
// back to its pool once its trail has faded.
class ButterflyProgressIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  std::shared_ptr<ButterflyConfigDataModel> config;
  Handle<ClipPlayer> animator;
  Handle<ButterflyThemer> themer;
  Handle<ButterflyShadowCtrl> shadowCtrl;
  Handle<Node> scaleTweenRoot;
  Handle<ParticleSystem> trailParticle, despawnUiParticle;

  BaseIndicatorCtrl* Spawn(Vec2, Vec2, IndicatorCallback) override { return nullptr; }
  BaseIndicatorCtrl* Spawn(Vec2 from, std::shared_ptr<ButterflyTargetDataModel> butterflyTarget,
                           const Node& indicatorContainer, int variant);

 protected:
  void OnDisable() override;

 private:
  Routine Fly(Vec2 from);
  Routine Land();

  std::shared_ptr<ButterflyTargetDataModel> target_;
  Tween move_, turn_;
};

// A request for one collected butterfly of that kind, from the cell it was collected on.
class ButterflyIndicatorSpawnableItem : public GameMechanicIndicatorSpawnableItem {
 public:
  std::shared_ptr<ButterflyTargetDataModel> butterflyTarget;
  int variant = 0;

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

}  // namespace Kestrel
