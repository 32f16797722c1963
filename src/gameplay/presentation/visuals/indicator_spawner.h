// The layered engine's way of sending indicators to the goals. Its clips ask for an indicator now or at a time on the
// visual layer's clock, naming the tile it is for; the layer ticks the spawner with its clock, and learns from the
// completions which indicators have landed, in the order in which they landed. One that cannot take off settles at
// once.
#pragma once

#include "gameplay/logic/layered/board_types.h"
#include "gameplay/presentation/goal_indicators.h"
#include "prelude.h"

namespace Kestrel {

struct IndicatorCompletionState {
  IndicatorType IndicatorType = IndicatorType::None;
  Vec2 Velocity{};
  TileId TargetTile;
  std::vector<TileId> RelatedTiles;
  std::optional<TrackIdRef> TrackToAdvance;
};

class IndicatorSpawner : public Component {
 public:
  struct DeferredSpawn {
    std::shared_ptr<IndicatorSpawnableItem> Item;
    float TimeToFire = 0;
    std::optional<TrackIdRef> TrackToAdvance;
    TileId TargetTile;
    std::vector<TileId> RelatedTiles;
  };
  struct IndicatorMeta {
    IndicatorType IndicatorType = IndicatorType::None;
    std::optional<TrackIdRef> TrackToAdvance;
    TileId TargetTile;
    std::vector<TileId> RelatedTiles;
  };

  std::vector<Handle<IndicatorPoolCtrl>> indicatorPools;

  // Without a time it takes off at once; with one, at the first tick at or after it.
  void SpawnIndicator(std::optional<float> timeToFire, std::shared_ptr<IndicatorSpawnableItem> item,
                      std::optional<TrackIdRef> trackToAdvance, TileId targetTile, std::vector<TileId> relatedTiles);
  // Spawns what is due, then hands over the landings since the last tick, oldest first.
  void Tick(float currentTime, std::deque<IndicatorCompletionState>& completed);
  // Every spawned indicator goes back to its pool.
  void Clear();
  IndicatorPoolCtrl* GetPool(IndicatorType type) const { return FindIndicatorPool(indicatorPools, type); }
  std::size_t DeferredCount() const { return deferredQueue_.size(); }

 private:
  void SpawnNow(DeferredSpawn spawn);
  void OnIndicatorCompleted(const IndicatorCompletedData& data);

  std::vector<DeferredSpawn> deferredQueue_;
  std::vector<std::pair<Handle<BaseIndicatorCtrl>, IndicatorMeta>> indicatorMetaLookup_;
  std::deque<IndicatorCompletionState> pendingIndicatorCompletions_;
};

}  // namespace Kestrel
