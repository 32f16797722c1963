// The visual layer's player: finished sequences wait in a queue and play one at a time. Each frame runs playback
// cycles until one settles (nothing advanced, no clip started), at least two and at most 33; every cycle ticks the
// sequencer with the whole frame's duration, so sequencer time runs at least twice as fast as the frame clock.
//
// Requests to move a track on come from tiles, routines and landed indicators; a request of an earlier sequence is
// dropped, and one whose active clip cannot execute yet is retried every cycle. A routine that fails is logged and
// still moves its track on, so a sequence never waits for ever.
#pragma once

#include "gameplay/logic/layered/messages.h"
#include "gameplay/presentation/visuals/clip_behaviour.h"
#include "gameplay/presentation/visuals/sequencer.h"

namespace Kestrel::Visuals {

// A finished sequence, with what the visual layer needs to play it.
struct SequenceData {
  int SequenceIndex = 0;
  Visuals::Sequence Sequence;
  std::unordered_map<TileId, TrackId> TrackLookupQueue;  // the track of every tile that got one
  std::vector<TileId> TilesToKill;
  std::optional<Layered::StateCheck> StateCheck;
  std::optional<Layered::SequenceTag> SequenceTag;
};

// Writes to the visual layer's log, after the number of the frame.
void LogVisualLayer(std::string_view text, bool error = false);

using SequenceCompletedCallbacks = std::map<Layered::SequenceTag, std::function<void()>>;

class Playback {
 public:
  struct Hooks {
    std::function<void(TileId)> killTile;
    // After each cycle's clips and routines: lets the goal indicators that landed finish their work.
    std::function<void(PlaybackContext&)> afterClips;
  };

  static constexpr int kMaxExtraCycles = 32;

  // Throws for a clip kind without a behaviour.
  Playback(ClipBehaviours behaviours, Hooks hooks);

  std::deque<SequenceData>& Queue() { return sequenceDataQueue; }
  // For a new board: the queue, the active sequence and every pending request are dropped.
  void Reset();
  // One frame of playback on the layer's clock.
  void RunFrame(float time, float deltaTime, VisualBoardFacade* facade, bool verboseLogging,
                const SequenceCompletedCallbacks& callbacks);
  bool AreAnimationsPlaying() const { return animationsPlaying; }

  void AdvanceTrack(TrackRef track);
  // A tile's ready signal, accepted only while the tile was last addressed by the active sequence: it moves the
  // named track on, or else the tile's own.
  void OnTileReadyToAdvance(TileId tile, int tileSequenceIndex, std::optional<TrackId> track);
  // Kills each listed tile once.
  void CleanUp(std::span<const TileId> tilesToKill);

 private:
  struct State {
    int SequenceIndex = -1;
    std::unordered_map<TileId, TrackId> TrackIdLookup;
    std::vector<TrackRef> TracksReadyToAdvance;
    std::vector<TileId> TilesToKill;
    std::deque<TrackRef> TracksToRetry;
    bool CleanUpAfterCompletion = false;
    std::optional<Layered::StateCheck> ExpectedStateAtEnd;
    std::optional<Layered::SequenceTag> SequenceTag;
  };

  bool SimulatePlayback(float time, float deltaTime, VisualBoardFacade* facade, bool verboseLogging,
                        const SequenceCompletedCallbacks& callbacks);
  void StartRoutineTrack(TrackRef track, TimedRoutine routine);
  const IClipBehaviour& BehaviourOf(const IClip& clip) const { return *behaviours[int(clip.Kind())]; }
  void LogVerbose(std::string_view text) const;

  ClipBehaviours behaviours;
  Hooks hooks;
  std::deque<SequenceData> sequenceDataQueue;
  Sequencer sequencer;
  State state;
  std::vector<StartedClip> elementsToExecuteCache;
  std::vector<TrackId> tracksToAdvance;
  std::deque<PendingRoutine> pendingRoutinesCache;
  bool animationsPlaying = false;
  bool verbose = false;
  std::shared_ptr<int> alive = std::make_shared<int>();  // routines that end after this is gone do nothing
};

}  // namespace Kestrel::Visuals
