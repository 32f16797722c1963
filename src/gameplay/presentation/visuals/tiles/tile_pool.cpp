/*
 * Lends out tiles by kind and takes them back, moving each between its pool's Inactive and Active
 * lists. WarmPool sets the budget and queues the kinds that are short, and Tick works through that
 * queue from the front. Count rises only in Add, so tiles in use also count towards a pool's
 * capacity.
 */
#include "gameplay/presentation/visuals/tiles/tile_pool.h"

#include "shared/services/logger.h"

namespace Kestrel::Visuals {

namespace {

// In the clock's ticks, a budget of 2 ms is 20,000.
constexpr std::int64_t kTicksPerMs = 10'000;

std::int64_t SteadyTicks() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TilePool::TilePool(std::vector<TileConfig> tileConfigs, Node& inactiveT, int defaultInitialCapacity, Clock clock)
    : tileConfigs_(std::move(tileConfigs)),
      inactiveT_(inactiveT),
      defaultInitialCapacity_(defaultInitialCapacity),
      clock_(clock ? std::move(clock) : Clock(SteadyTicks)) {}

const TileConfig& TilePool::GetConfig(MechanicBlockTypes type) const {
  const auto index = static_cast<std::size_t>(type);
  return index < tileConfigs_.size() ? tileConfigs_[index] : none_;
}

// Makes the pool on first use, so a kind can be popped without being warmed. std::map keeps its
// elements in place, so the reference survives the adding of other kinds.
TilePool::Pool& TilePool::GetPool(MechanicBlockTypes type) {
  auto [found, added] = poolLookup_.try_emplace(type);
  if (added) {
    found->second.TargetCapacity = defaultInitialCapacity_;
    found->second.Inactive.reserve(defaultInitialCapacity_);
    found->second.Active.reserve(defaultInitialCapacity_);
  }
  return found->second;
}

void TilePool::WarmPool(float maxMs, std::span<const MechanicBlockTypes> types) {
  maxTicksPerFrame_ = static_cast<std::int64_t>(maxMs * kTicksPerMs);
  for (const MechanicBlockTypes type : types) {
    Pool& pool = GetPool(type);
    pool.TargetCapacity = GetConfig(type).InitialPoolCapacity;
    pool.Inactive.reserve(pool.TargetCapacity);
    pool.Active.reserve(pool.TargetCapacity);
    // A kind listed twice is queued twice; the second entry finds the pool full and is simply
    // dropped.
    if (IsPoolCold(pool)) coldPools_.push_back(type);
  }
}

void TilePool::Tick() {
  if (maxTicksPerFrame_ < 1) return;
  std::int64_t spent = 0;
  while (!coldPools_.empty()) {
    const MechanicBlockTypes type = coldPools_.front();
    // Taken off the queue, or it would hold up the kinds behind it.
    if (!GetConfig(type).Template) {
      Log::Error("The tile template of {} is missing", type);
      coldPools_.pop_front();
      continue;
    }
    Pool& pool = GetPool(type);
    // The budget is checked before a copy and not during it, so the last one may overrun: with
    // 20,000 ticks and copies of 15,000, two are made and 30,000 spent. What is left after filling
    // one pool goes to the next.
    while (spent < maxTicksPerFrame_ && IsPoolCold(pool)) {
      const std::int64_t start = clock_();
      Add(type, pool);
      spent += clock_() - start;
    }
    if (!IsPoolCold(pool)) {
      coldPools_.pop_front();
      Log::Info("{} pool is filled.", type);
    }
    if (spent >= maxTicksPerFrame_) return;
  }
}

void TilePool::Add(MechanicBlockTypes type, Pool& pool) {
  Node& node = Instantiate(*inactiveT_, GetConfig(type).Template);
  Tile* tile = node.Find<Tile>(Search::IncludeInactive);
  if (!tile) throw std::logic_error(fmt::format("The tile template of {} makes no tile", type));
  pool.Inactive.emplace_back(tile);
  ++pool.Count;
}

// Hands out the tile returned last. Its node is still under the inactive parent, and placing it
// elsewhere is the caller's task.
Tile& TilePool::Pop(MechanicBlockTypes type) {
  Pool& pool = GetPool(type);
  if (pool.Inactive.empty()) Add(type, pool);
  Tile& tile = *pool.Inactive.back();
  pool.Inactive.pop_back();
  pool.Active.push_back(&tile);
  return tile;
}

void TilePool::Push(MechanicBlockTypes type, Tile& tile) {
  Pool& pool = GetPool(type);
  // Looked up in the pool of the given kind, so a tile returned twice or under another kind is not
  // found and throws.
  const auto found = std::ranges::find(pool.Active, &tile);
  if (found == pool.Active.end())
    throw std::logic_error(fmt::format("Double free on pooled element {}", tile.GetNode().name));
  *found = pool.Active.back();
  // The last entry has replaced the freed one, which avoids shifting the rest: [a, b, c] without a
  // becomes [c, b].
  pool.Active.pop_back();
  pool.Inactive.emplace_back(tile);
  tile.GetNode().SetParent(*inactiveT_);
}

}  // namespace Kestrel::Visuals
