// A small picture puzzle for the image tests: a 6 x 6 grid cut into three pieces, with its art in a bundle.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "engine/render/bitmap.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "shared/content/visual_data_bundles.h"
#include "tests/support/app_test.h"

namespace Testing {

using namespace Kestrel;

// "Kite_A" is the L of cells 0, 1 and 6; "kite_b" the 2 x 4 block to its right; "kite_c" the bottom four rows.
inline IQPuzzleDataModel Kite(std::string id = "kite") {
  IQPuzzleDataModel puzzle;
  puzzle.id = id;
  puzzle.rarity = "common";
  puzzle.assetBundleId = "puzzle-" + id;
  puzzle.gridSize = {6, 6};
  puzzle.grid.assign(36, "aa");
  for (int cell = 12; cell < 36; ++cell) puzzle.grid[cell] = cell % 2 ? "ab" : "ac";
  puzzle.pieces = {{{"Kite_A"}, {0, 1, 6}}, {{"kite_b"}, {2, 3, 4, 5, 8, 9, 10, 11}}, {{"kite_c"}, {}}};
  for (int cell = 12; cell < 36; ++cell) puzzle.pieces[2].cells.push_back(cell);
  puzzle.completionRewardAmount = 2;
  return puzzle;
}

// The outline: opaque, but for the grid's top-left cell, at `cell` pixels a cell.
inline Bitmap KiteMask(int cell = 16) {
  Bitmap mask({6 * cell, 6 * cell}, kWhite);
  for (int y = 5 * cell; y < 6 * cell; ++y)
    for (int x = 0; x < cell; ++x) mask.Set({x, y}, kClear);
  return mask;
}

class PuzzleTest : public AppTest {
 protected:
  // The kite, and a grand prize of four pieces.
  std::shared_ptr<IQPuzzleConfigDataModel> Configure(std::vector<IQPuzzleDataModel> puzzles = {Kite()}) {
    auto config = std::make_shared<IQPuzzleConfigDataModel>();
    config->enabled = true;
    config->puzzleConfigDataModel = std::make_shared<IQPuzzlePuzzleConfigDataModel>();
    config->puzzleConfigDataModel->puzzles = std::move(puzzles);
    IQPuzzleDataModel castle;
    castle.id = "castle";
    castle.rarity = "grand_prize";
    castle.gridSize = {2, 2};
    castle.pieces = {{{"c1"}, {0}}, {{"c2"}, {1}}, {{"c3"}, {2}}, {{"c4"}, {3}}};
    config->puzzleConfigDataModel->grandPrizePuzzles = {castle};
    config->breadcrumbConfigDataModel = std::make_shared<IQPuzzleBreadcrumbConfigDataModel>();
    config->gachaConfigDataModel = std::make_shared<IQPuzzleGachaConfigDataModel>();
    SetIQPuzzleConfigCmd::Execute(config);
    return config;
  }

  // Registers the puzzle's bundle, which loads its art on the next frame.
  static void AddArt(const IQPuzzleDataModel& puzzle, const Bitmap& mask = KiteMask()) {
    const std::string png = mask.EncodePng();
    auto bundle = AssetBundle::Open(
        AssetBundle::Pack(puzzle.assetBundleId, {{"puzzle-image.png", png}, {"puzzle-reveal-image.png", png}}));
    VisualDataAssetBundleState::AddBundle(puzzle.assetBundleId, bundle);
  }

  static PuzzlePtr Puzzle(std::string_view id) { return GetPuzzleQry::Execute(id); }
};

}  // namespace Testing
