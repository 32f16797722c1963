// The visual tiles of each kind, made ahead of play and reused, never destroyed. Warming fills each pool to its kind's
// capacity a few copies a frame, within a time budget; a pool that runs dry in play grows by one copy.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel::Visuals {

class TilePool {
 public:
  struct Pool {
    std::vector<const Tile*> Active;     // Only compared, never followed; kept without allocating in play.
    std::vector<Handle<Tile>> Inactive;  // Taken from the back.
    int Count = 0;                       // Ever made, free or in use.
    int TargetCapacity = 0;
  };
  // A monotonic clock, in 100-nanosecond ticks.
  using Clock = std::function<std::int64_t()>;

  // `tileConfigs` by the number of the kind.
  TilePool(std::vector<TileConfig> tileConfigs, Node& inactiveT, int defaultInitialCapacity, Clock clock = {});

  void WarmPool(float maxMs, std::span<const MechanicBlockTypes> types);
  // Once a frame: copies templates into the cold pools until the budget is spent.
  void Tick();
  Tile& Pop(MechanicBlockTypes type);
  // Throws for a tile that is not in use.
  void Push(MechanicBlockTypes type, Tile& tile);
  Pool& GetPool(MechanicBlockTypes type);
  bool IsPoolCold(const Pool& pool) const { return pool.Count < pool.TargetCapacity; }
  const TileConfig& GetConfig(MechanicBlockTypes type) const;

 private:
  void Add(MechanicBlockTypes type, Pool& pool);

  std::vector<TileConfig> tileConfigs_;
  TileConfig none_;  // Of a kind without a tile.
  Handle<Node> inactiveT_;
  std::map<MechanicBlockTypes, Pool> poolLookup_;
  std::deque<MechanicBlockTypes> coldPools_;
  int defaultInitialCapacity_;
  std::int64_t maxTicksPerFrame_ = 0;
  Clock clock_;
};

}  // namespace Kestrel::Visuals
