// The handlers that a tile's template carries for its transitions other than movement: its state animations, entry,
// exit, collection, health and shield. Which ones a kind carries is its template's choice.
// It offers the state evaluator's PushEvent for the animations' events; no clip of this game carries one.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Engine {
class ClipPlayer;
}

namespace Kestrel {
class SequencerCtrl;
}

namespace Kestrel::Visuals {

// The animations of a set of state flags; the first entry that shares a flag with the tile's wins.
struct TileStatesProfile {
  struct StateData {
    Layered::TileStateFlags Flags = Layered::TileStateFlags::Idle;
    std::vector<std::string> AnimationNames;
  };
  StateData IdleState;
  std::vector<StateData> States;

  // Null where nothing matches, so that the playing animation goes on.
  const StateData* Choose(Layered::TileStateFlags flags) const;
};

class TileStateEvaluator : public AbstractTileStateEvaluator {
 public:
  struct EventData {
    std::string Id;
    Handle<SequencerCtrl> Sequencer;  // Optional.
  };
  std::shared_ptr<const TileStatesProfile> tileStatesProfile;
  std::vector<EventData> events;
  Handle<ClipPlayer> animator;

  void Evaluate(Layered::TileStateFlags flags) override;
  float GetNormalizedTime() const override;
  // An event of the tile's animations: plays the sequencer of every entry of that id, in order.
  void PushEvent(std::string_view id) const;

 private:
  Layered::TileStateFlags stateFlags_ = Layered::TileStateFlags::Idle;
};

// Gives its images the picture of the tile's variant, which a mechanic's look tells.
class TilePictureThemer : public Component, public ITileThemer {
 public:
  std::function<Sprite(int variant)> picture;
  std::vector<Handle<Image>> images;

  void ApplyTheme(Layered::TileVariant variant) override;
};

class TileEnterHandler : public Component, public ITileEnterHandler {
 public:
  float enterTime = 0.5f;

  void OnEnterInstant() override { GetNode().scale = Vec2(1); }
  Routine OnEnter() override;
};

// With `instantlyDisappear` and no duration, the tile leaves as a cleared block leaves the classic board: at once,
// while the line's effect plays.
class TileExitHandler : public Component, public ITileExitHandler {
 public:
  bool instantlyDisappear = false;
  float duration = 0.5f;
  Template feedback;  // Optional.

  Routine OnExit(std::shared_ptr<TileContext> context) override;
};

// Shrinks the tile away over its duration, or at once without one.
class DebugTileExitHandler : public Component, public ITileExitHandler {
 public:
  float duration = 0.25f;

  Routine OnExit(std::shared_ptr<TileContext> context) override;
};

class TileCollectHandler : public Component, public ITileCollectHandler {
 public:
  bool instantlyDisappearIfFullyCollected = false;
  bool waitForGoalItemSpawn = true;
  bool forceCollectionIndicatorToSpawn = false;
  Handle<SequencerCtrl> sequencer;
  Handle<HealthHandler> healthHandler;

  void OnCollectInstant(const TileCollectData& data, const SpawnIndicator& spawnIndicator) override;
  Routine OnCollect(TileCollectData data, SpawnIndicator spawnIndicator) override;

 private:
  void Play(int collectionTimes, const std::optional<Layered::HpChange>& change, const SpawnIndicator& spawnIndicator);
  Routine PlayLater(TileCollectData data, SpawnIndicator spawnIndicator);
};

// Shows the first objects, one for each hit point (LessThanOrEqualTo), or only the object of the current one (EqualTo).
class ActivationHealthHandler : public HealthHandler {
 public:
  enum class BehaviourType { LessThanOrEqualTo, EqualTo };
  BehaviourType behaviourType = BehaviourType::LessThanOrEqualTo;
  std::vector<Handle<Node>> healthObjects;
  Handle<SequencerCtrl> sequenceOnDecrease;

  void Initialize(Layered::TileHp value) override { Show(value); }
  void Set(Layered::TileHp value, int difference) override;

 private:
  void Show(Layered::TileHp value);
};

// Shield object i shows while i is below the shield.
class ActivationShieldHandler : public ShieldHandler {
 public:
  std::vector<Handle<Node>> shieldObjects;
  Handle<SequencerCtrl> sequenceOnDepleted;
  Template feedbackOnDepleted;

  void InitializeShield(TileContext& context, Layered::TileShield value) override;
  void ChangeShield(TileContext& context, Layered::TileShield value) override;
};

}  // namespace Kestrel::Visuals
