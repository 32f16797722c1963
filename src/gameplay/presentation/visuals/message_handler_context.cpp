/*
 * Opens and closes the sequences of a batch and hands out their track ids. Closing one moves its
 * tracks and killed tiles into the output queue and restarts the ids at 0.
 */
#include "gameplay/presentation/visuals/message_handler_context.h"

namespace Kestrel::Visuals {

void MessageHandlerContext::BeginSequence() {
  Builder.Clear();
  trackIdLookup.clear();
  trackIdLookupByColor.clear();
  tilesToKill.clear();
  inSequence = true;
}

void MessageHandlerContext::EndSequence(float exitTime, std::optional<Layered::StateCheck> stateCheck,
                                        std::optional<Layered::SequenceTag> tag) {
  Builder.SetExitTime(exitTime);
  // The exchanges leave both containers empty, so nothing of this sequence leaks into the next.
  pendingSequencesOutput.push_back({sequenceIndex, Builder.Build(), std::exchange(trackIdLookup, {}),
                                    std::exchange(tilesToKill, {}), std::move(stateCheck), tag});
  Builder.Clear();
  nextTrackId = 0;
  inSequence = false;
  trackIdLookupByColor.clear();
  ++sequenceIndex;
}

// Tiles, colours and one-off tracks draw on one counter. A repeated tile gets its first id back
// and uses up no number.
TrackId MessageHandlerContext::GetTrackIdOrNew(TileId tile) {
  const auto [found, added] = trackIdLookup.try_emplace(tile, nextTrackId);
  if (added) ++nextTrackId;
  return found->second;
}

TrackId MessageHandlerContext::GetTrackIdOrNew(ShapeColor color) {
  const auto [found, added] = trackIdLookupByColor.try_emplace(color, nextTrackId);
  if (added) ++nextTrackId;
  return found->second;
}

}  // namespace Kestrel::Visuals
