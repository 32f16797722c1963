/*
 * Steps each track of the active sequence through its slots. Requests and expired timers both
 * become counts per track, which `AdvanceTracks` then spends to end slots and start the next ones.
 * When no track is left running, the exit time runs down and the sequence is dropped.
 */
#include "gameplay/presentation/visuals/sequencer.h"

namespace Kestrel::Visuals {

void Sequencer::Initialize() {
  trackPositions.clear();
  tracksRunning = 0;
  trackDurations.clear();
  advanceCounts.clear();
  advanceOrder.clear();
}

void Sequencer::SetSequence(Sequence sequence) {
  activeSequence = std::move(sequence);
  exitTime = activeSequence->ExitTime;
  trackDurations.clear();
  advanceOrder.clear();
  const std::size_t tracks = activeSequence->Ranges.size();
  // Ids without slots stay finished, so `AddCount` ignores them.
  trackPositions.assign(tracks, TrackPosition{.Finished = true});
  advanceCounts.assign(tracks, 0);
  tracksRunning = 0;
  for (const TrackId track : activeSequence->TrackIds) {
    trackPositions[track] = {};
    ++tracksRunning;
    AddCount(track, kForceAdvanceCallCount, true);
  }
}

void Sequencer::AddCount(TrackId track, int count, bool replace) {
  if (!IsRunning(track)) return;
  int& collected = advanceCounts[track];
  // A zero count means the track is not listed yet, which keeps it to one entry, and so one step,
  // per tick.
  if (collected == 0) advanceOrder.push_back(track);
  collected = replace ? count : collected + count;
}

SequencerResult Sequencer::Tick(float deltaTime, std::span<const TrackId> incomingTracksToAdvance,
                                std::vector<StartedClip>& output) {
  if (!activeSequence) return SequencerResult::NothingPlaying;
  for (const TrackId track : incomingTracksToAdvance) AddCount(track, 1, false);
  for (TrackDuration& timer : trackDurations)
    if ((timer.Duration -= deltaTime) <= 0) AddCount(timer.Track, kForceAdvanceCallCount, true);
  // Expired timers go before `AdvanceTracks` adds new ones; otherwise a new slot of duration 0
  // would lose its timer here and never be forced on.
  std::erase_if(trackDurations, [](const TrackDuration& timer) { return timer.Duration <= 0; });
  AdvanceTracks(output);
  // The exit time is touched only once no track runs, starting in the tick that ends the last one.
  // With 0.5 left and ticks of 0.25, the following tick finishes the sequence.
  if (tracksRunning > 0 || (exitTime -= deltaTime) > 0) return SequencerResult::Running;
  activeSequence.reset();
  return SequencerResult::Finished;
}

void Sequencer::AdvanceTracks(std::vector<StartedClip>& output) {
  for (const TrackId track : advanceOrder) {
    const int count = std::exchange(advanceCounts[track], 0);
    TrackPosition& position = trackPositions[track];
    // A slot needing 3 requests that gets 2 has 1 left and stays; 2 more make it -1 and the next
    // slot starts.
    if (position.Finished || (position.CallsLeft -= count) > 0) continue;
    const ClipData* slot = activeSequence->TryGetClipData(track, position.Index);
    if (!slot) {
      position.Finished = true;
      --tracksRunning;
      continue;
    }
    if (slot->Element) output.push_back({track, slot->Element});
    if (slot->Duration) trackDurations.push_back({track, *slot->Duration});
    ++position.Index;
    position.CallsLeft = slot->CallCount;
  }
  advanceOrder.clear();
}

const IClip* Sequencer::GetActiveClip(TrackId track) const {
  if (!activeSequence || track < 0 || track >= std::ssize(trackPositions)) return nullptr;
  // `Index` is already past the current slot; before the first tick this gives -1, which the
  // lookup answers with null.
  const ClipData* slot = activeSequence->TryGetClipData(track, trackPositions[track].Index - 1);
  return slot ? slot->Element.get() : nullptr;
}

}  // namespace Kestrel::Visuals
