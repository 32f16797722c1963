/*
 * Converts the board's messages to and from JSON for replays. Each Members function lists the
 * fields of one record, and that single list serves both directions. WriteMessage adds the
 * record's position in the Message variant as "t"; ReadMessage checks that number and ReadAs uses
 * it to choose which record type to parse.
 */
#include "gameplay/logic/layered/messages.h"

namespace Kestrel::Layered {

void TileSize::Members(JsonMembers& m) { JSON_FIELDS(m, Width, Height); }
void TileInitData::Members(JsonMembers& m) { JSON_FIELDS(m, Id, Type, Variant, Size, Hp, Shield); }
void HpChange::Members(JsonMembers& m) { JSON_FIELDS(m, NewHp, Difference); }
void ClearPreviewData::Members(JsonMembers& m) { JSON_FIELDS(m, Index, Type); }
void ScoringData::Members(JsonMembers& m) { JSON_FIELDS(m, ScoredPoints, DisplayPoints, OldScore, NewScore, Streak); }
void TileMovementData::Members(JsonMembers& m) { JSON_FIELDS(m, TileId, CurrentPosition, NewPosition); }
void TileDropTarget::Members(JsonMembers& m) { JSON_FIELDS(m, TileId, CurrentCell, TargetCell, DroppedToBottom); }
// The keys are spelled out because they differ from the member names, so renaming a member here
// does not alter the replay format.
void TileToAbsorb::Members(JsonMembers& m) {
  m("Item1", Position);
  m("Item2", Variant);
}

namespace Messages {

void Initialize::Members(JsonMembers& m) {
  JSON_FIELDS(m, Width, Height, ShowTargetScorePoints, CurrentScore, CurrentStreak, NonClearPlacementsUntilStreakReset,
              PossibleMechanics);
}
// A sequence end read back from JSON therefore has an empty StateCheck.
void EndSequence::Members(JsonMembers& m) { JSON_FIELDS(m, ExitTime, SequenceTag); }  // Never the state check.
void PostClearEffects::Members(JsonMembers& m) {
  JSON_FIELDS(m, StreakChange, NonClearPlacementUntilStreakReset, StreakCount, Shake, HitStop);
}
void SequenceClear::Members(JsonMembers& m) {
  JSON_FIELDS(m, Origin, Type, Color, StreakCount, StartPosition, EndPosition);
}
void CreateTile::Members(JsonMembers& m) {
  JSON_FIELDS(m, TileInitData, Position, EntryType, OriginTile, SkipEntranceAnimation, Timing);
}
void ChangeTileStateFlags::Members(JsonMembers& m) { JSON_FIELDS(m, TileId, Enable, TileStateFlags); }
void FlyTileToTarget::Members(JsonMembers& m) { JSON_FIELDS(m, TileId, TargetCell); }
void DropTiles::Members(JsonMembers& m) { JSON_FIELDS(m, DropTargets, ClearsWillHappen); }
void CollectTile::Members(JsonMembers& m) {
  JSON_FIELDS(m, TileId, Collections, GoalCollections, GoalCollectionTiming, HpChange, ShouldClear);
}
void SetTileShield::Members(JsonMembers& m) { JSON_FIELDS(m, TileId, NewValue); }
void AbsorbTiles::Members(JsonMembers& m) {
  JSON_FIELDS(m, MainAbsorberTileId, ShouldClear, TilesToAbsorb, EntryColor, RelatedAbsorberIds);
}
void SetFigure::Members(JsonMembers& m) { JSON_FIELDS(m, FigureId, Width, Height, BlockMap, Color); }
void RemoveFigure::Members(JsonMembers& m) { JSON_FIELDS(m, FigureId); }
void FigurePlacementIntentChanged::Members(JsonMembers& m) {
  JSON_FIELDS(m, Type, FigureId, Position, ClearColor, ClearPreviews);
}
void PostFigurePlacement::Members(JsonMembers& m) {
  JSON_FIELDS(m, ScoringData, LinesClearedCount, WasBoardCleared, ClearColor, Origin);
}
void UseMovementPowerup::Members(JsonMembers& m) { JSON_FIELDS(m, Shuffle, Movements); }
void SetTileCullState::Members(JsonMembers& m) { JSON_FIELDS(m, TileId, IsCullEnabled); }

}  // namespace Messages

namespace {

template <std::size_t... I>
std::optional<Message> ReadAs(std::size_t index, const Json& json, std::index_sequence<I...>) {
  std::optional<Message> message;
  ((I == index ? (message.emplace(std::in_place_index<I>, FromJson<std::variant_alternative_t<I, Message>>(json)), 0)
               : 0),
   ...);
  return message;
}

}  // namespace

// BeginSequence has no fields and becomes just "t": 1, while DropTiles gets 8. Reordering the
// variant's alternatives, or inserting one before the end, changes the meaning of replays already
// written.
Json WriteMessage(const Message& message) {
  Json json = std::visit([](const auto& record) { return ToJson(record); }, message);
  json.Set("t", static_cast<int>(message.index()));
  return json;
}

std::optional<Message> ReadMessage(const Json& json) {
  const Json* t = json.Find("t");
  if (!t || !t->IsInteger()) return std::nullopt;
  const auto index = t->As<std::int64_t>();
  // The range is checked while the number is still signed, before the cast to size_t could wrap a
  // negative one. With eighteen records, 17 is accepted, and -1 and 18 give none.
  if (index < 0 || index >= std::int64_t{std::variant_size_v<Message>}) return std::nullopt;
  return ReadAs(static_cast<std::size_t>(index), json, std::make_index_sequence<std::variant_size_v<Message>>());
}

}  // namespace Kestrel::Layered
