// The layered board logic never touches the screen: everything it decides leaves it as a message, sent in order into
// the runtime's funnel and played over the following frames by the visual layer. A message is a value and never changes
// after sending; the arrays it carries are rented from the message arena and are readable until the end of the frame
// that sent it (for the whole recording while a replay is kept). The same messages, as JSON, form the replay.
//
// The set is closed: `Message` holds one of eighteen records, and its index is the record's number "t" in JSON.
// It offers each record's JSON form; a replay writes the drop targets and the movement power-up's records by their
// arrays' length only, so this game never writes those two.
#pragma once

#include "gameplay/logic/layered/array_arena.h"
#include "gameplay/logic/layered/board_types.h"
#include "shared/data/enums.h"

namespace Kestrel::Layered {

enum class TileEntryType { Normal, FlyIntoBoard, SpawnFromOtherTile };
enum class PlacementIntentType { CannotPlace, CanPlace, WillPlace };
enum class SequenceTag { PowerupComplete };  // The runtime reports the end of a sequence so tagged.
enum class StreakChange { None, Reset, Missed, Increased };

// What a tile's visual is busy with.
enum class TileStateFlags {
  Idle = 0,
  Entering = 1,
  Exiting = 2,
  SpawningFromOtherTile = 4,
  Flying = 8,
  Dropping = 16,
  Wandering = 1 << 20,
  AboutToFly = 1 << 21,
  Gliding = 1 << 22,
  FinishedSpawningFromOtherTile = 1 << 23,
  LaunchingIntoAir = 1 << 24,
};
ENUM_FLAGS(TileStateFlags)

struct TileInitData {
  TileId Id;
  MechanicBlockTypes Type = MechanicBlockTypes::None;
  TileVariant Variant;
  TileSize Size;
  TileHp Hp;
  TileShield Shield;

  bool operator==(const TileInitData&) const = default;
  void Members(JsonMembers& m);
};

struct HpChange {
  TileHp NewHp;
  int Difference = 0;  // Hit points taken.

  bool operator==(const HpChange&) const = default;
  void Members(JsonMembers& m);
};

// A row or column that would clear.
struct ClearPreviewData {
  int Index = 0;  // Its origin.
  ClearType Type = ClearType::Horizontal;

  bool operator==(const ClearPreviewData&) const = default;
  void Members(JsonMembers& m);
};

struct ScoringData {
  int ScoredPoints = 0, DisplayPoints = 0, OldScore = 0, NewScore = 0, Streak = 0;

  bool operator==(const ScoringData&) const = default;
  void Members(JsonMembers& m);
};

struct TileMovementData {
  Layered::TileId TileId;
  CellPosition CurrentPosition, NewPosition;

  bool operator==(const TileMovementData&) const = default;
  void Members(JsonMembers& m);
};

struct TileDropTarget {
  Layered::TileId TileId;
  CellPosition CurrentCell, TargetCell;
  bool DroppedToBottom = false;

  bool operator==(const TileDropTarget&) const = default;
  void Members(JsonMembers& m);
};

// A placed cell that an absorber takes, with its colour. A pair in the replay: "Item1" and "Item2".
struct TileToAbsorb {
  CellPosition Position;
  TileVariant Variant;

  bool operator==(const TileToAbsorb&) const = default;
  void Members(JsonMembers& m);
};

// The tiles expected on the board once a sequence has played, for the visual layer's own check. Never in the replay.
struct StateCheck {
  std::vector<TileId> TileIds;
};

template <>
inline constexpr bool kReplayWritesItems<ClearPreviewData> = true;
template <>
inline constexpr bool kReplayWritesItems<TileToAbsorb> = true;

namespace Messages {

// Starts a fresh view of the board.
struct Initialize {
  int Width = 0, Height = 0;
  bool ShowTargetScorePoints = false;  // A journey level with a score goal.
  int CurrentScore = 0, CurrentStreak = 0, NonClearPlacementsUntilStreakReset = 0;
  RentedArray<MechanicBlockTypes> PossibleMechanics;  // Lowest layer first.
  void Members(JsonMembers& m);
};

// Brackets with EndSequence the messages that play together.
struct BeginSequence {
  void Members(JsonMembers&) {}
};

struct EndSequence {
  float ExitTime = 0;
  std::optional<Layered::SequenceTag> SequenceTag;
  std::optional<Layered::StateCheck> StateCheck;
  void Members(JsonMembers& m);
};

struct PostClearEffects {
  Layered::StreakChange StreakChange = Layered::StreakChange::None;
  int NonClearPlacementUntilStreakReset = 0, StreakCount = 0;
  bool Shake = false, HitStop = false;
  void Members(JsonMembers& m);
};

// One cleared row or column.
struct SequenceClear {
  int Origin = 0;
  ClearType Type = ClearType::Horizontal;
  ShapeColor Color = ShapeColor::None;
  int StreakCount = 0;
  CellPosition StartPosition, EndPosition;
  void Members(JsonMembers& m);
};

struct CreateTile {
  Layered::TileInitData TileInitData;
  CellPosition Position;
  TileEntryType EntryType = TileEntryType::Normal;
  std::optional<TileId> OriginTile;  // What it spawned from.
  bool SkipEntranceAnimation = false;
  int Timing = 0;  // Its place among the tiles created together, to stagger them.
  void Members(JsonMembers& m);
};

struct ChangeTileStateFlags {
  Layered::TileId TileId;
  bool Enable = false;
  Layered::TileStateFlags TileStateFlags = Layered::TileStateFlags::Idle;
  void Members(JsonMembers& m);
};

struct FlyTileToTarget {
  Layered::TileId TileId;
  CellPosition TargetCell;
  void Members(JsonMembers& m);
};

// The falling tiles of one step.
struct DropTiles {
  RentedArray<TileDropTarget> DropTargets;
  bool ClearsWillHappen = false;
  void Members(JsonMembers& m);
};

struct CollectTile {
  Layered::TileId TileId;
  int Collections = 0, GoalCollections = 0;
  int GoalCollectionTiming = 0;  // 0 for an instant one, else its place among the clear's other collections.
  std::optional<Layered::HpChange> HpChange;
  bool ShouldClear = false;  // It leaves the board.
  void Members(JsonMembers& m);
};

struct SetTileShield {
  Layered::TileId TileId;
  TileShield NewValue;
  void Members(JsonMembers& m);
};

struct AbsorbTiles {
  TileId MainAbsorberTileId;
  bool ShouldClear = false;
  RentedArray<TileToAbsorb> TilesToAbsorb;
  ShapeColor EntryColor = ShapeColor::None;
  RentedArray<TileId> RelatedAbsorberIds;  // The others that accepted the same colour.
  void Members(JsonMembers& m);
};

struct SetFigure {
  Layered::FigureId FigureId;
  int Width = 0, Height = 0;
  std::int64_t BlockMap = 0;  // Bit i (mod 64) for each filled cell i, row by row.
  ShapeColor Color = ShapeColor::None;
  void Members(JsonMembers& m);
};

struct RemoveFigure {
  Layered::FigureId FigureId;
  void Members(JsonMembers& m);
};

struct FigurePlacementIntentChanged {
  PlacementIntentType Type = PlacementIntentType::CannotPlace;
  Layered::FigureId FigureId;
  CellPosition Position;
  ShapeColor ClearColor = ShapeColor::None;
  RentedArray<ClearPreviewData> ClearPreviews;
  void Members(JsonMembers& m);
};

struct PostFigurePlacement {
  Layered::ScoringData ScoringData;
  int LinesClearedCount = 0;
  bool WasBoardCleared = false;
  ShapeColor ClearColor = ShapeColor::None;
  CellPosition Origin;
  void Members(JsonMembers& m);
};

struct UseMovementPowerup {
  bool Shuffle = false;  // The shuffle, else the magnet.
  RentedArray<TileMovementData> Movements;
  void Members(JsonMembers& m);
};

struct SetTileCullState {
  Layered::TileId TileId;
  bool IsCullEnabled = false;
  void Members(JsonMembers& m);
};

using Message =
    std::variant<Initialize, BeginSequence, EndSequence, PostClearEffects, SequenceClear, CreateTile,
                 ChangeTileStateFlags, FlyTileToTarget, DropTiles, CollectTile, SetTileShield, AbsorbTiles, SetFigure,
                 RemoveFigure, FigurePlacementIntentChanged, PostFigurePlacement, UseMovementPowerup, SetTileCullState>;

}  // namespace Messages

using Messages::Message;

// A message as JSON: its fields and "t", its index.
Json WriteMessage(const Message& message);
// None for an object without "t" or with one out of range; throws for one that is not that message.
std::optional<Message> ReadMessage(const Json& json);

// Any record that holds messages (an optional `Message` reads and writes through the codec below), as JSON text.
namespace MessageSerializer {

std::string SerializeObjectWithMessages(const auto& value) { return ToJsonText(value); }
template <class T>
T DeserializeObjectWithMessages(std::string_view json) {
  return ParseJson<T>(json);
}

}  // namespace MessageSerializer

}  // namespace Kestrel::Layered

// So that records holding messages (a replay) read and write them; an unknown one reads as empty.
template <>
struct Engine::JsonCodec<std::optional<Kestrel::Layered::Message>> {
  static void Read(const Json& json, std::optional<Kestrel::Layered::Message>& value, const JsonContext&) {
    value = Kestrel::Layered::ReadMessage(json);
  }
  static Json Write(const std::optional<Kestrel::Layered::Message>& value, const JsonContext&) {
    return value ? Kestrel::Layered::WriteMessage(*value) : Json();
  }
};
