// The clip records that message handlers put into track slots; each names its kind, and its behaviour
// (clip_behaviours.h) does its work when the slot starts.
#pragma once

#include "gameplay/logic/layered/messages.h"
#include "gameplay/presentation/visuals/sequence.h"
#include "gameplay/presentation/visuals/tiles/tile.h"

namespace Kestrel::Visuals::Clips {

using namespace Layered;

// Each record is an aggregate whose base is its first element, which is why handlers write {}
// before the fields. The fields are filled by position, so reordering them changes every
// initialiser that lists them.
template <ClipKind K>
using Clip = ClipOfKind<K>;

struct PostFigurePlacement : Clip<ClipKind::PostFigurePlacement> {
  Layered::ScoringData ScoringData;
  int LinesClearedCount = 0;
  bool WasBoardCleared = false;
  ShapeColor ClearColor = ShapeColor::None;
  CellPosition Origin;
  bool ShowTargetScorePoints = false;
};

// The handler has already turned the end cells into canvas centres with z at 0, so the two
// positions are not board cells.
struct SequenceClearEffect : Clip<ClipKind::SequenceClearEffect> {
  int Origin = 0;
  ClearType Type = ClearType::Horizontal;
  ShapeColor Color = ShapeColor::None;
  Vec3 StartPosition{}, EndPosition{};
  int StreakCount = 0;
};

struct UpdateStreak : Clip<ClipKind::UpdateStreak> {
  Layered::StreakChange StreakChange = Layered::StreakChange::None;
  int NewStreak = 0, NonClearPlacementsUntilStreakReset = 0;
};

struct SequenceClearSound : Clip<ClipKind::SequenceClearSound> {
  int StreakCount = 0;
};

struct ShakeSettings {
  int Strength = 0, Vibrato = 0;
  bool operator==(const ShakeSettings&) const = default;
};

// The two parts are independent. With neither set the record is still valid and asks for nothing.
struct ScreenEffect : Clip<ClipKind::ScreenEffect> {
  std::optional<ShakeSettings> Shake;
  std::optional<float> HitStopDuration;
};

// The handler lists each column once, in the order in which the movements first touch it, so the
// list need not be ascending.
struct ShowPowerupIntro : Clip<ClipKind::ShowPowerupIntro> {
  bool Shuffle = false;
  std::vector<int> AffectedVerticalSequences;  // board columns
};

struct EnterTile : Clip<ClipKind::EnterTile> {
  Layered::TileId TileId;
  bool Instant = false;
};

// Set when the clip sits in a track that is not the tile's, as after an absorption, where the
// track belongs to a colour.
struct ExitTile : Clip<ClipKind::ExitTile> {
  Layered::TileId TileId;
  std::optional<TrackId> TrackIdToAdvance;  // none: the tile's own track
};

struct ChangeTileStateFlags : Clip<ClipKind::ChangeTileStateFlags> {
  Layered::TileId TileId;
  bool Enable = false;
  Layered::TileStateFlags TileStateFlags = Layered::TileStateFlags::Idle;
};

// Data holds the target cell, the canvas position of the target and the movement settings, in that
// order.
struct FlyTile : Clip<ClipKind::FlyTile> {
  Layered::TileId TileId;
  TileFlyData Data;
};

struct DropTile : Clip<ClipKind::DropTile> {
  Layered::TileId TileId;
  TileDropData Data;
};

struct CollectTile : Clip<ClipKind::CollectTile> {
  Layered::TileId TileId;
  TileCollectData Data;
};

struct SetTileShield : Clip<ClipKind::SetTileShield> {
  Layered::TileId TileId;
  TileShield NewValue;
};

// The handler puts this into the track of the origin tile, not into that of the new one.
struct SpawnTileFromTile : Clip<ClipKind::SpawnTileFromTile> {
  Layered::TileId OriginTileId, TileId;
  SpawnTileFromTileData Data;
};

struct AbsorbTiles : Clip<ClipKind::AbsorbTiles> {
  Layered::TileId DestinationTileId;
  std::vector<TileToAbsorb> TilesToAbsorb;  // copies: the message's arrays die with its frame
  std::vector<Layered::TileId> RelatedAbsorberIds;
};

struct SetTileCullState : Clip<ClipKind::SetTileCullState> {
  Layered::TileId TileId;
  bool IsCullEnabled = false;
};

// A clip record of kind T, ready for a slot.
template <class T>
ClipPtr Make(T clip) {
  // The record becomes const here, so whoever shares the pointer sees the same values and none can
  // change them through it.
  return std::make_shared<const T>(std::move(clip));
}

}  // namespace Kestrel::Visuals::Clips
