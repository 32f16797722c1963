/*
 * Translates board events for the rest of the game: a removed tile becomes a grid coordinate on
 * the game's event, and a collected plain tile becomes a count under its colour name.
 */
#include "gameplay/logic/layered/systems/telemetry.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/league_providers.h"
#include "shared/data/board.h"
#include "shared/shell/ui_helpers.h"

namespace Kestrel::Layered {

// Cell 19 is raised as column 3, row 2.
void DebugTelemetryReceiver::OnCellChanged(CellPosition position, TileSize size) {
  // The board is the classic one, 8 wide.
  GameEvents::Get().OnCellChange.Raise(Vec2i(position.value % kBoardSize, position.value / kBoardSize),
                                       Vec2i(size.Width, size.Height));
}

LeaderboardsTelemetryReceiver::LeaderboardsTelemetryReceiver(Container& container)
    : scoreCalculator_(container.TryResolve<ILeaderboardGameScoreCalculator>()) {}

void LeaderboardsTelemetryReceiver::OnCellCollected(ShapeColor shapeColor, MechanicBlockTypes blockType) {
  // The classic engine counts its own clears.
  if (!IGameplayCompatibility::NewGameplay()) return;
  // The colour is the one the clear was made with, as TileClearingSystem passes it. One without a
  // name is dropped here, so nothing is counted under an empty key.
  const std::string name = ConvertToName(shapeColor);
  if (blockType != MechanicBlockTypes::Normal || name.empty()) return;
  ++GameStates::Get().CollectedTilesByColor[name];
  if (scoreCalculator_) scoreCalculator_->TryAddScoreToAnimate(name, -1);
}

}  // namespace Kestrel::Layered
