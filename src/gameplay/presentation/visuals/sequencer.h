// Plays one sequence: when each slot starts, what ends it, and when the whole sequence is over.
//
// The sequencer has no clock: each tick takes the time it is given off every running slot timer and the exit time.
// The visual layer ticks it several times per frame with the whole frame's duration, so sequencer time runs at
// least twice as fast as the frame clock.
//
// A tick: requests add to their track's count; a timer that runs out forces its track on (replacing the requests);
// then each track with a count that ends its current slot starts its next one, at most one per tick. A surplus of
// requests is dropped, not carried to the next slot. Requests for a finished track, or one the sequence does not
// have, are ignored.
#pragma once

#include "gameplay/presentation/visuals/sequence.h"

namespace Kestrel::Visuals {

enum class SequencerResult : std::uint8_t { NothingPlaying, Running, Finished };

// A slot that started in a tick, and its track.
struct StartedClip {
  TrackId Track = -1;
  ClipPtr Clip;
};

class Sequencer {
 public:
  // An advance count that ends any slot at once.
  static constexpr int kForceAdvanceCallCount = 10000;

  // For a new board: forgets every track and timer; the next `SetSequence` replaces the active sequence.
  void Initialize();
  // Every track starts its first slot at the next tick.
  void SetSequence(Sequence sequence);
  // Appends the slots that start to `output`. `Finished` drops the sequence.
  SequencerResult Tick(float deltaTime, std::span<const TrackId> incomingTracksToAdvance,
                       std::vector<StartedClip>& output);
  // The clip of the slot the track started last (for a finished track, its last slot); null for a wait.
  const IClip* GetActiveClip(TrackId track) const;

  bool IsPlaying() const { return activeSequence.has_value(); }
  const Sequence* ActiveSequence() const { return activeSequence ? &*activeSequence : nullptr; }

 private:
  struct TrackPosition {
    int Index = 0;      // the next slot to start
    int CallsLeft = 0;  // requests still needed to end the current slot
    bool Finished = false;
  };
  struct TrackDuration {
    TrackId Track;
    float Duration;
  };

  bool IsRunning(TrackId track) const {
    return track >= 0 && track < std::ssize(trackPositions) && !trackPositions[track].Finished;
  }
  void AddCount(TrackId track, int count, bool replace);
  void AdvanceTracks(std::vector<StartedClip>& output);

  std::optional<Sequence> activeSequence;
  std::vector<TrackPosition> trackPositions;  // by track id
  int tracksRunning = 0;
  std::vector<TrackDuration> trackDurations;  // in start order
  std::vector<int> advanceCounts;             // by track id, for the current tick
  std::vector<TrackId> advanceOrder;          // the tracks of `advanceCounts`, in the order first counted
  float exitTime = 0;
};

}  // namespace Kestrel::Visuals
