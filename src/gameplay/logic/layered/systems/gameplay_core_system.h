// The one system the runtime calls. It offers the operations of a game in progress (the bank's figures, the dragged
// figure and its placement, the movement power-ups, a rebuild of the view, the developers' debug placement) and
// composes the other systems to carry them out; each runs to completion within the call.
//
// One placement sends, in order: the `WillPlace` intent; a sequence with the figure's tiles and its removal from the
// bank; one sequence per step of the simulation; and a last sequence with the flights and the tiles that enter on
// their own, closed by the tiles the view should then hold.
#pragma once

#include "gameplay/logic/layered/systems/culling_and_absorption.h"
#include "gameplay/logic/layered/systems/figure_bank_system.h"
#include "gameplay/logic/layered/systems/figure_dragging_system.h"
#include "gameplay/logic/layered/systems/figure_placing_system.h"
#include "gameplay/logic/layered/systems/gameplay_simulation_system.h"
#include "gameplay/logic/layered/systems/powerup_system.h"
#include "gameplay/logic/layered/systems/tile_spawning_system.h"

namespace Kestrel::Layered {

// What the developers' debug placement hears of in a frame.
struct DebugPlacementInput {
  bool DebugMode = false;        // Without it nothing below counts.
  std::string_view LettersDown;  // Upper case, in order.
  bool LeftShiftHeld = false;    // A whole row.
  std::optional<CellPosition> ClickedCell;
};

class GameplayCoreSystem : public BaseGameplaySystem {
 public:
  GameplayCoreSystem(const GameplayContext& context, PowerupSystem& powerup, FigureBankSystem& bank,
                     FigureDraggingSystem& dragging, FigurePlacingSystem& placing, GameplaySimulationSystem& simulation,
                     CullingSystem& culling);

  // Rebuilds the view of the whole board.
  void SynchronizeView();
  void SetFigureData(FigureId figureId, int width, int rows, ShapeColor color, std::span<const int> cellValues) {
    bank_.SetFigure(figureId, width, rows, color, cellValues);
  }
  void ClearFigures() { bank_.ClearFigures(); }
  void SetActiveFigure(FigureId figureId) { dragging_.SetActiveFigure(figureId); }
  // The view hears that the figure cannot be placed, whether or not it was the active one.
  void UnsetActiveFigure(FigureId figureId);
  void InvalidateFigurePlacementIntent() { dragging_.InvalidateFigurePlacementIntent(); }
  // Whether the figure fits with its top-left cell at coords (x, y); dropped there, the whole move is made.
  bool UpdateFigurePlacementIntent(FigureId figureId, std::pair<int, int> coords, bool wantToPlace);
  void UseShufflePowerup(std::span<const CellPositionChangedDataModel> movedNonEmptyCells);
  void UseMagnetPowerup(std::span<const CellPositionChangedDataModel> movedNonEmptyCells);
  bool IsMechanicPresent(MechanicBlockTypes mechanic) const;
  // Each frame: a letter picks the mechanic of the debug placement, a click puts it down.
  void Tick(const DebugPlacementInput& input);
  // The letter of each mechanic, in the order of their numbers.
  std::vector<std::pair<char, MechanicBlockTypes>> GetDebugKeys() const;

 private:
  ShapeColor PlaceFigure(FigureId figureId, CellPosition target, std::vector<CellPosition>& placed);
  void SimulateBoardAfterPowerup();
  void PlaceDebugShapeToBoard(CellPosition cellTarget, MechanicBlockTypes blockType, bool fullLine);

  PowerupSystem& powerup_;
  FigureBankSystem& bank_;
  FigureDraggingSystem& dragging_;
  FigurePlacingSystem& placing_;
  GameplaySimulationSystem& simulation_;
  CullingSystem& culling_;
  std::vector<std::pair<char, MechanicBlockTypes>> debugLayerSwitchKeyCodes_;
  MechanicBlockTypes debugPlacementLayer_ = MechanicBlockTypes::None;
  std::vector<CellPosition> placed_;  // Reused by every placement.
};

// The systems of one game, made in order over one context; they refer to each other, so they never move.
struct GameplaySystems {
  GameplaySystems(MessageFunnel& funnel, ArrayArena& messageArena, BoardFacade& board, GameState& state,
                  IGameplayTelemetryReceiver& telemetry, Random& flightRandom);
  GameplaySystems(const GameplaySystems&) = delete;
  GameplaySystems& operator=(const GameplaySystems&) = delete;

  GameplayContext Context;
  CullingSystem Culling{Context};
  PowerupSystem Powerup{Context};
  TileAbsorptionSystem Absorption{Context, Culling};
  TileFlyingSystem Flying{Context};
  FigureBankSystem Bank{Context};
  FigureDraggingSystem Dragging{Context};
  TileSpawningSystem Spawning{Context};
  FigurePlacingSystem Placing{Context, Spawning};
  TileClearingSystem Clearing{Context};
  TileDroppingSystem Dropping{Context};
  GameplaySimulationSystem Simulation{Context, Spawning, Dropping, Absorption, Flying, Clearing};
  GameplayCoreSystem Core{Context, Powerup, Bank, Dragging, Placing, Simulation, Culling};
};

}  // namespace Kestrel::Layered
