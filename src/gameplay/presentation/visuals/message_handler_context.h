// What the message handlers of one frame's batch share: the sequence being built, its track ids and the tiles it
// takes off the board. Track ids start at 0 in every sequence and each new id gets its first slot before the next is
// handed out, so a sequence can index its tracks by id.
#pragma once

#include "gameplay/presentation/visuals/playback.h"
#include "gameplay/presentation/visuals/visual_layer_config.h"

namespace Kestrel::Visuals {

class VisualBoardFacade;

// Made for each frame's batch of messages.
class MessageHandlerContext {
 public:
  MessageHandlerContext(VisualLayerSettings settings, VisualBoardFacade* boardFacade, SequenceBuilder& builder,
                        int sequenceIndex, std::deque<SequenceData>& output)
      : Settings(settings),
        BoardFacade(boardFacade),
        Builder(builder),
        sequenceIndex(sequenceIndex),
        pendingSequencesOutput(output) {}

  const VisualLayerSettings Settings;
  VisualBoardFacade* BoardFacade;  // the board view
  SequenceBuilder& Builder;

  int SequenceIndex() const { return sequenceIndex; }
  bool InSequence() const { return inSequence; }
  void BeginSequence();
  void EndSequence(float exitTime, std::optional<Layered::StateCheck> stateCheck,
                   std::optional<Layered::SequenceTag> tag);
  // One track per tile, and one per block colour, in a sequence.
  TrackId GetTrackIdOrNew(TileId tile);
  TrackId GetTrackIdOrNew(ShapeColor color);
  TrackId GetNextTrackId() { return nextTrackId++; }
  void MarkTileAsKilled(TileId tile) { tilesToKill.push_back(tile); }

 private:
  int sequenceIndex;
  bool inSequence = false;
  TrackId nextTrackId = 0;
  std::unordered_map<TileId, TrackId> trackIdLookup;
  std::map<ShapeColor, TrackId> trackIdLookupByColor;
  std::vector<TileId> tilesToKill;
  std::deque<SequenceData>& pendingSequencesOutput;
};

}  // namespace Kestrel::Visuals
