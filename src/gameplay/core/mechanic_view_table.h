// What a mechanic looks and sounds like, described once beside its rules: each mechanic's folder fills in its
// `MechanicViews`, and the board, the screens that build the board, the goals and the sound walk the mechanics and
// call what each has. A part that a mechanic lacks is null. The mechanics' folders fill the table in
// (gameplay/mechanics/mechanic_table.cpp) from the pieces in gameplay/mechanics/mechanic_views.h.
#pragma once

#include "gameplay/core/mechanic.h"
#include "prelude.h"

namespace Kestrel {

class AudioManager;
class BaseSpecialMechanicSpawnCtrl;
class BlockCtrl;
class GoalHudGeneratorCtrl;
class GridCtrl;
class GridTileUiCtrl;
class GridTileUiPreviewCtrl;
class IndicatorSpawnCtrl;
struct CellPositionChangedDataModel;
struct ShapeImageLutDataModel;

// None is 2, not 0.
enum class IndicatorType {
  None = 2,
  Score = 4,
  Multiplier = 8,
  Gem = 16,
  Balloon = 32,
  Firework = 64,
  Box = 128,
  Flower = 256,
  PuzzlePiece = 512,
  GrandPrizePuzzlePiece = 1024,
  Apple = 2048,
  CurtainBlock = 4096,
  Butterfly = 8192,
};
ENUM_NAMES(IndicatorType, None, Score, Multiplier, Gem, Balloon, Firework, Box, Flower, PuzzlePiece,
           GrandPrizePuzzlePiece, Apple, CurtainBlock, Butterfly)
ENUM_FLAGS(IndicatorType)

// A board cell, on the screen.
inline constexpr float kCellSize = 128;
// The plain blocks' colours, in the order of their cell values from 1.
inline constexpr std::array<std::string_view, 8> kBlockColours{"blue",   "green",  "violet", "yellow",
                                                               "orange", "indigo", "red",    "gold"};

// The board's views are added layer by layer, each layer for every mechanic in turn, so that what comes later is
// drawn over what came before.
enum class BoardLayer {
  Spawners,  // The controllers that put its views on the board, and the containers that belong to them alone.
  OverBlocks,
  Covers,   // Over what lies on the blocks.
  OverAll,  // Over the covers.
};

struct BoardParts {
  Node& board;      // As large as the grid, and around it.
  Node& mechanics;  // Where the special mechanics' spawners put their views.
  GridCtrl& grid;
  std::vector<Handle<BaseSpecialMechanicSpawnCtrl>>& spawners;  // The board's special mechanics, in their order.
};

// Where what flies to the goals lives: the container of the flights and the node of the pools.
struct IndicatorParts {
  Node& container;
  Node& pools;
};

struct MechanicViews {
  // Its part of one layer of the board.
  void (*addToBoard)(BoardParts& board, BoardLayer layer) = nullptr;
  // How it shows on a block of a drawn shape as the block is made, and on a tile that previews a shape.
  void (*dressBlock)(BlockCtrl& block) = nullptr;
  void (*dressTilePreview)(GridTileUiPreviewCtrl& preview) = nullptr;
  // How it shows on that tile while a shape hovers with a block of `value` over it, after the block's picture and
  // the x2 overlay; `underlying` is the block under the value's box and x2.
  void (*previewHover)(GridTileUiPreviewCtrl& preview, int value, int underlying, float alpha) = nullptr;
  // Puts its view over a board tile that holds its cell (the tile's `boxView`), and gives the container where that
  // view goes back to once the tile has moved; null where it has none.
  void (*viewOnTile)(GridTileUiCtrl& tile) = nullptr;
  Node* (*tileViewsContainer)() = nullptr;
  // Follows a tile of its layer that a power-up moves across the board to `target`; null where its view moves with
  // the tile.
  void (*followTileMove)(const CellPositionChangedDataModel& positions, GridTileUiCtrl& target) = nullptr;
  // Its pictures among those of the cells' values (BlockImages), by value.
  void (*addBlockPictures)(std::vector<Sprite>& pictures) = nullptr;
  // Its tiles on the layered engine are its kinds' TileViews (tile_views.h).

  // Its part of the HUD of a level's goals, over the frame and under the rows of items.
  void (*addToGoalHud)(Node& hud, Node& frame) = nullptr;
  // The generator of its goal items under the holder: in the HUD, the start pop-up and the end screens.
  GoalHudGeneratorCtrl& (*addGoalItems)(Node& holder) = nullptr;
  // The start pop-up's line that names a level of its one goal: its term under "Goals/" and the panel's slot.
  std::string_view goalKindTerm;
  Handle<Node> LevelGoalBaseCtrl::* goalKindSlot = nullptr;

  // What flies from the board to its goals, pooled beside the other mechanics' for their shared spawner: as many as
  // one move can send at once.
  IndicatorType indicator = IndicatorType::None;
  Node& (*indicatorItem)(Node& parent) = nullptr;
  int mostIndicators = 16;
  // Its own spawners and listeners of what flies, added after the shared pools.
  void (*addIndicators)(IndicatorParts& parts) = nullptr;

  void (*fillCues)(AudioManager& audio) = nullptr;  // Its slots of the scene's audio manager.

  // Puts the shared spawner on its collected events, each turned into a flight, or (`on` false) takes it off them.
  void (*watchCollected)(IndicatorSpawnCtrl& spawner, bool on) = nullptr;
  // Watched in every journey level; a level whose board holds its layer needs the spawner whatever its goals.
  bool watchedInEveryLevel = false;
  // A level of its one goal, without a list of goals, keeps the spawner on though it sends nothing through it.
  bool keepsSpawnerOn = false;

  // Its events on which the screen shakes at full strength, and on which the board stops for a moment as a hit lands.
  Event<>& (*fullShake)() = nullptr;
  Event<>& (*hitStop)() = nullptr;
};

// In the order in which their goal items are generated, and their flights pooled.
MechanicList MechanicsInViewOrder();
// In the order in which their views are added to each layer of the board.
MechanicList MechanicsOnBoard();
// For each mechanic in that order that has views.
void ForEachViews(MechanicList mechanics, const std::function<void(const MechanicViews&)>& each);

// The pictures of the cells' values: the blocks, and what the board draws in their place.
std::shared_ptr<const ShapeImageLutDataModel> BlockImages();

}  // namespace Kestrel
