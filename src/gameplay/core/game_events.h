// The hub through which the parts of a game talk to each other.
#pragma once

#include "kit/analytics/game_end_reason.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

class DraggableShapeCtrl;
class GridTileUiCtrl;
struct IData;

struct GameEvents : StaticState<GameEvents> {
  using Tiles = std::vector<Handle<GridTileUiCtrl>>;

  Event<> GameModeChanged;

  Event<> GameFailedTriggeredPreDelay;
  Event<> ReviveConfirmationPending;
  Event<> Revived;
  Event<> DidNotRevive;
  Event<> NoMoreRevives;
  // Developer events: the game in play counts as won, or as lost.
  Event<> ForceGameSuccess;
  Event<> ForceGameFail;
  // Before the end is reported, so that what the end earns is kept by then; GameFinished follows the report.
  Event<Corvane::GameEndReason> GameEnding;
  Event<GameModes, Corvane::GameEndReason> GameFinished;

  Event<> TriggerSaveGame;
  Event<> TriggerForceSaveGame;
  Event<> TriggerClearSave;

  Event<IData&, Node&> ShapeSpawnedInBank;
  Event<> OnShapesGenerated;
  Event<> OnShapeBankChanged;
  Event<> OnShapesStateChanged;
  Event<> RemainingShapesCantBePlaced;
  Event<DraggableShapeCtrl&, int> OnShapePickedUp;  // With its slot.
  Event<DraggableShapeCtrl&, int> OnShapeDropped;   // Back into that slot.
  Event<DraggableShapeCtrl&, int> OnShapePlaced;    // With how many of the bank are now placed.

  Event<> OnGridDataInitialised;
  Event<> OnGridDataModified;
  Event<IData*> PostGridEval;
  Event<int> OnCellValueUpdated;
  Event<Vec2i, Vec2i> OnCellChange;  // A cell's position and the size of its tile.
  Event<const std::vector<CellPositionChangedDataModel>&, const std::vector<MechanicBlockTypes>&> OnRepositionMechanics;
  Event<> OnDynamicGridElementAdded;
  Event<> OnDynamicGridElementRemoved;
  Event<const Tiles&, ShapeColor> RowCleared;
  Event<const Tiles&, ShapeColor> ColumnCleared;

  // A journey level's goals have moved on.
  Event<> OnGoalProgressUpdated;

  // What a game asks of the journey, which answers them (JourneyGameListener): a journey game starts without a saved
  // game of its level, and may take up a newer levels file kept for it; the player goes into the journey, whose
  // current level is to be played; the level played was won, and the journey moves on.
  Event<> NewJourneyGameStarts;
  Event<> JourneyLevelChosen;
  Event<> JourneyLevelWon;
};

}  // namespace Kestrel
