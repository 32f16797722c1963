// A move of the layered engine, as the view plays it: tracks that play side by side, each an ordered list of slots
// that play one after another. Usually a track belongs to one tile, so everything a tile does in a move happens in
// order while different tiles animate at once.
//
// The rule that holds it together: track ids are handed out 0, 1, 2 … per sequence, and each id gets its first slot
// before the next id is handed out, so the n-th track to get a slot is track n and `Ranges` is indexed by the id.
#pragma once

#include "prelude.h"

namespace Kestrel::Visuals {

using TrackId = int;

// A track of one sequence; requests to move a track on carry the sequence, so stale ones can be told apart.
struct TrackRef {
  int SequenceIndex = -1;
  TrackId Track = -1;

  bool operator==(const TrackRef&) const = default;
};

enum class ClipKind : std::uint8_t {
  PostFigurePlacement,
  SequenceClearEffect,
  UpdateStreak,
  SequenceClearSound,
  EnterTile,
  ExitTile,
  ChangeTileStateFlags,
  FlyTile,
  DropTile,
  CollectTile,
  SetTileShield,
  SpawnTileFromTile,
  AbsorbTiles,
  ShowPowerupIntro,
  ScreenEffect,
  SetTileCullState,
};
ENUM_NAMES(ClipKind, PostFigurePlacement, SequenceClearEffect, UpdateStreak, SequenceClearSound, EnterTile, ExitTile,
           ChangeTileStateFlags, FlyTile, DropTile, CollectTile, SetTileShield, SpawnTileFromTile, AbsorbTiles,
           ShowPowerupIntro, ScreenEffect, SetTileCullState)
inline constexpr int kClipKindCount = 16;

// What a slot does when it starts; the records live in clips.h, their behaviours in clip_behaviours.h.
class IClip {
 public:
  ClipKind Kind() const { return kind; }

 protected:
  explicit IClip(ClipKind kind) : kind(kind) {}

 private:
  ClipKind kind;
};

// The base of a clip record of one kind.
template <ClipKind K>
struct ClipOfKind : IClip {
  static constexpr ClipKind kKind = K;
  ClipOfKind() : IClip(K) {}
};
using ClipPtr = std::shared_ptr<const IClip>;

// One slot of a track. Without a clip the slot is a pure wait. Without a duration it ends only by advance
// requests (`CallCount` of them); with one it ends when that much sequencer time has passed (0: the next tick).
struct ClipData {
  ClipPtr Element;
  std::optional<float> Duration;
  int CallCount = 1;
};

struct IndexRange {
  int Start = 0;  // inclusive
  int End = 0;    // exclusive

  int Length() const { return End - Start; }
  bool operator==(const IndexRange&) const = default;
};

// A built sequence: every track's slots, track after track, in three flat arrays. Immutable once built.
struct Sequence {
  std::vector<TrackId> TrackIds;   // in the order each track got its first slot
  std::vector<IndexRange> Ranges;  // by track id: the stretch of `Clips` that holds its slots
  std::vector<ClipData> Clips;
  float ExitTime = 0;  // how long the sequence lingers after its last track finished, in seconds

  // Empty for a track the sequence does not have.
  IndexRange GetElementRangeForTrack(TrackId track) const;
  std::span<const ClipData> GetClips(TrackId track) const;
  // The slot at that position of the track; null past its end.
  const ClipData* TryGetClipData(TrackId track, int position) const;
};

// Gathers the slots of one logic sequence, track by track, for message handlers.
class SequenceBuilder {
 public:
  // A slot with no duration: it ends by one advance request.
  void Append(TrackId track, ClipPtr clip) { AppendToTrack(track, {std::move(clip), std::nullopt, 1}); }
  // A wait of `delay` first, when above 0; then the slot.
  void Append(TrackId track, ClipPtr clip, std::optional<float> duration, float delay, int callCount);
  // A slot that passes at the next tick.
  void AppendNonBlocking(TrackId track, ClipPtr clip) { AppendToTrack(track, {std::move(clip), 0.0f, 1}); }
  void AppendWithDuration(TrackId track, float duration, ClipPtr clip) {
    AppendToTrack(track, {std::move(clip), duration, 1});
  }
  // A wait of `delay` (only when above 0), then a slot that ends by one advance request.
  void AppendWithDelay(TrackId track, float delay, ClipPtr clip) { Append(track, std::move(clip), {}, delay, 1); }
  void AppendWithCallRequirement(TrackId track, int callCount, ClipPtr clip) {
    AppendToTrack(track, {std::move(clip), std::nullopt, callCount});
  }
  void AppendToTrack(TrackId track, ClipData slot);

  void SetExitTime(float time) { exitTime = time; }
  void Clear();
  // A sequence that shares nothing with the builder, which may be cleared at once.
  Sequence Build() const;

  bool Empty() const { return clipDataLookup.empty(); }

 private:
  OrderedMap<TrackId, std::vector<ClipData>> clipDataLookup;
  float exitTime = 0;
};

}  // namespace Kestrel::Visuals
