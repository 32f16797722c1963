/*
 * Launches indicators at once or when their time comes, and turns each landing into a completion
 * that Tick hands out. A request with a time waits in the deferred queue, and both paths meet in
 * SpawnNow, which records what the indicator was for. The landing callback finds that record
 * again, removes it and queues the completion.
 */
#include "gameplay/presentation/visuals/indicator_spawner.h"

namespace Kestrel {

// Having a time is what defers a request, not its value: a time of 0 still waits for the next
// Tick, while an absent one launches inside this call.
void IndicatorSpawner::SpawnIndicator(std::optional<float> timeToFire, std::shared_ptr<IndicatorSpawnableItem> item,
                                      std::optional<TrackIdRef> trackToAdvance, TileId targetTile,
                                      std::vector<TileId> relatedTiles) {
  DeferredSpawn spawn{std::move(item), timeToFire.value_or(0), trackToAdvance, targetTile, std::move(relatedTiles)};
  if (timeToFire)
    deferredQueue_.push_back(std::move(spawn));
  else
    SpawnNow(std::move(spawn));
}

void IndicatorSpawner::Tick(float currentTime, std::deque<IndicatorCompletionState>& completed) {
  // From the last request to the first, as the clips expect when several fall due at once.
  for (auto due = deferredQueue_.size(); due-- > 0;) {
    // With requests due at 1, 5 and 2 and the clock at 3, the third is launched, then the first,
    // and the second stays queued.
    if (deferredQueue_[due].TimeToFire > currentTime) continue;
    DeferredSpawn spawn = std::move(deferredQueue_[due]);
    // Going backwards by index keeps this erase from shifting entries still to be visited. The
    // request leaves the queue before it launches, so the queue is consistent if the launch adds
    // to it.
    deferredQueue_.erase(deferredQueue_.begin() + static_cast<std::ptrdiff_t>(due));
    SpawnNow(std::move(spawn));
  }
  // Draining after the launches lets a deferred request that yields no indicator report in this
  // same call.
  while (!pendingIndicatorCompletions_.empty()) {
    completed.push_back(std::move(pendingIndicatorCompletions_.front()));
    pendingIndicatorCompletions_.pop_front();
  }
}

void IndicatorSpawner::Clear() {
  for (const Handle<IndicatorPoolCtrl>& pool : indicatorPools)
    if (pool) pool->ResetSpawned();
}

void IndicatorSpawner::SpawnNow(DeferredSpawn spawn) {
  if (!spawn.Item) return;
  // The item needs its pool before SpawnOrSettle. The callback holds a handle and checks it, since
  // an indicator may land after the spawner is gone.
  spawn.Item->PoolCtrl = GetPool(spawn.Item->Type());
  // One that cannot take off settles at once, as its landing would.
  BaseIndicatorCtrl* indicator = spawn.Item->SpawnOrSettle([self = Handle<IndicatorSpawner>(this)](const auto& data) {
    if (self) self->OnIndicatorCompleted(data);
  });
  if (!indicator) {
    // Nothing flies, so nothing will land: the track that waits for the landing moves on at the next tick.
    if (spawn.TrackToAdvance)
      pendingIndicatorCompletions_.push_back(
          {spawn.Item->Type(), {}, spawn.TargetTile, std::move(spawn.RelatedTiles), spawn.TrackToAdvance});
    return;
  }
  // Recorded only after SpawnOrSettle returns, so a completion raised during that call finds no
  // entry and is ignored.
  indicatorMetaLookup_.emplace_back(*indicator, IndicatorMeta{spawn.Item->Type(), spawn.TrackToAdvance,
                                                              spawn.TargetTile, std::move(spawn.RelatedTiles)});
}

void IndicatorSpawner::OnIndicatorCompleted(const IndicatorCompletedData& data) {
  const auto entry = std::ranges::find_if(indicatorMetaLookup_, [&](const auto& recorded) {
    return recorded.first && data.Instance && recorded.first.Get() == data.Instance.Get();
  });
  if (entry == indicatorMetaLookup_.end()) return;
  // Moved out first because the erase destroys the entry. A second completion of the same instance
  // then finds nothing and adds no landing.
  IndicatorMeta meta = std::move(entry->second);
  indicatorMetaLookup_.erase(entry);
  pendingIndicatorCompletions_.push_back(
      {meta.IndicatorType, data.Velocity, meta.TargetTile, std::move(meta.RelatedTiles), meta.TrackToAdvance});
}

}  // namespace Kestrel
