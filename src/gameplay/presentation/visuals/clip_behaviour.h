// What a clip does when its slot starts, one behaviour per clip kind. A behaviour also says whether a request to move
// its track on may be granted now, which holds a track back while its tile is busy.
#pragma once

#include "gameplay/logic/layered/board_types.h"
#include "gameplay/presentation/visuals/sequence.h"
#include "prelude.h"

namespace Kestrel::Visuals {

class Tile;
class VisualBoardFacade;

using Layered::TileId;

// A routine that a clip runs as its track: the track moves on when it ends.
using TimedRoutine = std::function<Routine()>;
struct PendingRoutine {
  TrackRef Track;
  TimedRoutine Start;
};

struct CheckContext {
  VisualBoardFacade* BoardFacade = nullptr;
};

// One per playback cycle.
struct PlaybackContext {
  VisualBoardFacade* BoardFacade = nullptr;
  bool VerboseLogging = false;
  float Time = 0;  // the visual layer's clock for this cycle
  int SequenceIndex = -1;
  std::deque<PendingRoutine>* pendingRoutines = nullptr;
  std::vector<TrackRef>* tracksReadyToAdvance = nullptr;

  // The tile, marked as addressed by the active sequence so that its ready signal is accepted.
  Tile& GetTile(TileId id) const;
  void RunRoutineTrack(TrackRef track, TimedRoutine routine) const {
    pendingRoutines->push_back({track, std::move(routine)});
  }
  void AdvanceTrack(TrackRef track) const { tracksReadyToAdvance->push_back(track); }
  void LogVerbose(std::string_view message) const;
};

struct IClipBehaviour {
  virtual ~IClipBehaviour() = default;
  virtual ClipKind Kind() const = 0;
  virtual bool CanExecute(const CheckContext& context, const IClip& clip) const = 0;
  virtual void Execute(PlaybackContext& context, TrackRef track, const IClip& clip) const = 0;
};

// The behaviour of the clip record T, which names its kind as `T::kKind`.
template <class T>
struct ClipBehaviour : IClipBehaviour {
  ClipKind Kind() const final { return T::kKind; }
  bool CanExecute(const CheckContext& context, const IClip& clip) const final {
    return CanExecute(context, static_cast<const T&>(clip));
  }
  void Execute(PlaybackContext& context, TrackRef track, const IClip& clip) const final {
    Execute(context, track, static_cast<const T&>(clip));
  }
  virtual bool CanExecute(const CheckContext&, const T&) const { return true; }
  virtual void Execute(PlaybackContext& context, TrackRef track, const T& clip) const = 0;
};

// One behaviour per clip kind, by kind.
using ClipBehaviours = std::array<std::unique_ptr<IClipBehaviour>, kClipKindCount>;

}  // namespace Kestrel::Visuals
